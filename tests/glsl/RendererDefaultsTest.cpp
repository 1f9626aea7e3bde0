// The defaults of the 3D renderer family as the programs of the shared set
// hold them (read back with glGetUniform), and the records' host copies.
#include "QvGLSLRendererSet.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Creates the shared renderer set before each test and checks the default uniform values in two
// places: the linked programs, read back through GL, and the fields of the renderer records. The
// main test walks the slots, skips uniforms that a program does not have, and sends the rest
// through ReadFloats and Near against the floatDefaults table. The other two tests pin down chosen
// slots, so that a uniform missing from the kinds that need it cannot slip by as skipped.
class RendererSetBuilt : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a display the test counts as skipped and not as failed; the skip also returns
        // from SetUp, so no renderer set is created.
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
        CaptureConsole([] { QvGLSLRendererSetCreate(); });
    }
};

bool Near(float a, float b)
{
    // The tolerance is absolute up to 1 and relative above it: 1e-6 for an expected 0.005, but
    // 8e-5 for an expected 80. A NaN fails the comparison and so is never near.
    return std::fabs(a - b) <= 1e-6f * std::fmax(1.0f, std::fabs(b));
}

// One default as the program holds it: name, components per element, and
// the values of all elements (arrays whole).
struct FloatDefault {
    const char *name;
    // The element count is the number of values divided by this: lightPos has 32 values of 4 per
    // element, so 8 elements.
    int perElement;
    std::vector<float> values;
};

// Writes out an array default whose elements are all alike: four values repeated 8 times give 32.
std::vector<float> Repeat(std::vector<float> one, int times)
{
    std::vector<float> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

// Has to stay above floatDefaults. Objects in one source file are initialised in the order of
// their definitions, and the table copies this vector.
const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The defaults of the table, for whichever kinds declare them.
const FloatDefault floatDefaults[] = {
    {"projection", 16, identity},
    {"modelView", 16, identity},
    {"textureTileTransform", 16, identity},
    {"viewportHei", 1, {320.0f}},
    {"alphaCutOff", 1, {0.005f}},
    {"useTexture", 1, {0.0f}},
    {"textureSampleCoeff", 3, {0, 0, 0}},
    {"billBoardCenter", 3, {0, 0, 0}},
    {"billBoardDimension", 2, {1, 1}},
    {"fogEnabled", 1, {0.0f}},
    {"fogDensity", 1, {1.0f}},
    {"fogColor", 4, {0, 0, 0, 0}},
    {"dimension", 1, {0.5f}},
    {"radius1", 1, {0.2f}},
    {"radius2", 1, {1.0f}},
    {"maxIntensity", 1, {1.1f}},
    {"angleInterval", 1, {1.0471976f}},
    {"angleOffset", 1, {0.5235988f}},
    {"exponent", 1, {4.0f}},
    {"lightEnabled", 1, {1, 0, 0, 0, 0, 0, 0, 0}},
    {"lightPos", 4, Repeat({0, 0, 1, 0}, 8)},
    {"lightColor", 3, Repeat({1, 1, 1}, 8)},
    {"ambientColor", 3, {0, 0, 0}},
    {"specularExponent", 1, {80.0f}},
    {"specularColor", 3, {1, 1, 1}},
    {"zOffset", 1, {0.0f}},
    {"pointSizeIn", 1, {1.0f}},
    {"texCoordRange", 1, {1.0f}},
    {"usePointSizeInPixel", 1, {1.0f}},
    {"usePointSizeIn3D", 1, {0.0f}},
    {"usePointClippingCircle", 1, {0.0f}},
    {"useShadowMap", 1, {0, 0, 0}},
    {"shadowMapTransform", 16, std::vector<float>(48, 0.0f)},
    {"lightDistOffset", 1, {0.001f, 0.001f, 0.001f}},
    {"lightDistScale", 1, {1.01f, 1.01f, 1.01f}},
};

// glGetUniform returns one element per call: arrays are read as name[i].
std::vector<float> ReadFloats(GLuint program, const FloatDefault &d)
{
    // For shadowMapTransform this is 48 / 16 = 3 elements, read as [0] to [2]. A table entry with
    // too few values would leave the remaining elements unread.
    const size_t elements = d.values.size() / d.perElement;
    if (elements == 1)
        return UniformFloats(program, d.name, d.perElement);
    std::vector<float> all;
    for (size_t i = 0; i < elements; ++i) {
        const std::string element = std::string(d.name) + "[" + std::to_string(i) + "]";
        const std::vector<float> v = UniformFloats(program, element.c_str(), d.perElement);
        all.insert(all.end(), v.begin(), v.end());
    }
    return all;
}

TEST_F(RendererSetBuilt, ProgramsHoldTheDefaults)
{
    // Names found in at least one program. Being a set, it counts a uniform shared by several
    // slots once, which lets its size be compared with the table's.
    std::set<std::string> checked;
    // Slots are numbered from 1, and the last one is included.
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        const QvGLSL3DRenderer *r = QvGLSLRendererSet3D(slot);
        // Not every slot need have a 3D record; those that give null are passed over.
        if (!r)
            continue;
        const GLuint program = r->programIdent;
        for (const FloatDefault &d : floatDefaults) {
            // The location is -1 if the program does not declare the uniform or the linker removed
            // it as unused. For an array the bare name finds the first element.
            if (glGetUniformLocation(program, d.name) < 0)
                continue;
            // The marker kinds never locate their alphaCutOff: it keeps 0.
            if (!strcmp(d.name, "alphaCutOff") && r->alphaCutOffPos < 0) {
                // Linking sets uniforms to 0, and without a recorded location the default of 0.005
                // is never uploaded. The name is not added to checked here, so another kind has to
                // hold the real default.
                EXPECT_EQ(UniformFloats(program, d.name, 1)[0], 0.0f) << "slot " << slot;
                continue;
            }
            checked.insert(d.name);
            const std::vector<float> got = ReadFloats(program, d);
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(Near(got[i], d.values[i])) << "slot " << slot << " " << d.name << " value " << i << " = "
                                                       << got[i] << ", expected " << d.values[i];
        }
        // viewportWid is only kept where a shader reads it (the marker kind).
        if (glGetUniformLocation(program, "viewportWid") >= 0) {
            EXPECT_EQ(UniformFloats(program, "viewportWid", 1)[0], 640.0f) << "slot " << slot;
        }

        struct IntDefault {
            const char *name;
            int value;
        };
        // Integer and sampler uniforms, kept apart from the float table because they are read back
        // through the integer query.
        const IntDefault ints[] = {{"markerType", 0},
                                   {"textureType", 0},
                                   {"useNegativeOneToPositiveOneTexCoord", 1},
                                   {"textureIdent", 0},
                                   {"billBoardTransformType", 0},
                                   {"useZOffset", 0}};
        for (const IntDefault &d : ints) {
            if (glGetUniformLocation(program, d.name) >= 0) {
                EXPECT_EQ(UniformInts(program, d.name, 1)[0], d.value) << "slot " << slot << " " << d.name;
            }
        }
        if (glGetUniformLocation(program, "shadowMapTexture") >= 0) {
            for (int i = 0; i < 3; ++i) {
                const std::string element = "shadowMapTexture[" + std::to_string(i) + "]";
                // A sampler's value is its texture unit, so the three shadow maps use units 4, 5
                // and 6.
                EXPECT_EQ(UniformInts(program, element.c_str(), 1)[0], 4 + i) << "slot " << slot;
            }
        }
    }
    // Every default of the table is held by at least one program.
    EXPECT_EQ(checked.size(), sizeof floatDefaults / sizeof floatDefaults[0]);
    // The loop tests viewportWid only where it is located. Naming slot 11 here makes sure that at
    // least one program really is tested for it.
    const GLuint marker = QvGLSLRendererSetProgram(11);
    EXPECT_EQ(UniformFloats(marker, "viewportWid", 1)[0], 640.0f);
    EXPECT_EQ(UniformFloats(marker, "viewportHei", 1)[0], 320.0f);
    // Pins down two slots that rely on the alphaCutOff exception in the loop.
    EXPECT_EQ(QvGLSLRendererSet3D(11)->alphaCutOffPos, -1);
    EXPECT_EQ(QvGLSLRendererSet3D(12)->alphaCutOffPos, -1);
}

TEST_F(RendererSetBuilt, ShadingKindsCarryEveryLightingAndShadowDefault)
{
    // The per-pixel kind of slots 6 and 8 keeps every shadow-map uniform but
    // useShadowTest; the per-vertex kind keeps the eight lights.
    for (int slot : {6, 8}) {
        const GLuint program = QvGLSLRendererSetProgram(slot);
        for (const char *name : {"useShadowMap", "shadowMapTransform", "shadowMapTexture", "lightDistOffset",
                                 "lightDistScale", "lightEnabled"})
            EXPECT_GE(glGetUniformLocation(program, name), 0) << "slot " << slot << " " << name;
        // The linker drops a uniform that does not affect the result, and its location is then -1.
        EXPECT_EQ(glGetUniformLocation(program, "useShadowTest"), -1);
        const QvGLSL3DRenderer *r = QvGLSLRendererSet3D(slot);
        for (int i = 0; i < 3; ++i) {
            // The same defaults as in the programs, this time from the record, so the two copies
            // are known to agree.
            EXPECT_EQ(r->shadowMapTexture[i], 4 + i);
            EXPECT_FLOAT_EQ(r->lightDistOffset[i], 0.001f);
            EXPECT_FLOAT_EQ(r->lightDistScale[i], 1.01f);
        }
    }
    for (int slot : {5, 7}) {
        const GLuint program = QvGLSLRendererSetProgram(slot);
        // The last element is read on purpose: it can be queried only if the linker kept the array
        // at its full length of eight.
        EXPECT_EQ(UniformFloats(program, "lightEnabled[7]", 1)[0], 0.0f);
        EXPECT_EQ(UniformFloats(program, "lightColor[7]", 3), (std::vector<float>{1, 1, 1}));
    }
}

TEST_F(RendererSetBuilt, HostCopiesHoldTheDefaults)
{
    const QvGLSL3DRenderer *r = QvGLSLRendererSet3D(6);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 16; ++i) {
        // Compared exactly, because these are stored constants and not computed values.
        EXPECT_EQ(r->projection[i], identity[i]);
        EXPECT_EQ(r->modelView[i], identity[i]);
    }
    for (int i = 0; i < 8; ++i) {
        // Only the first light is on by default, though all eight have a position and a colour.
        EXPECT_EQ(r->lightEnabled[i], i == 0 ? 1.0f : 0.0f);
        // The row is copied into a vector so that all its components are compared at once and
        // printed together on failure.
        EXPECT_EQ(std::vector<float>(r->lightPos[i], r->lightPos[i] + 4), (std::vector<float>{0, 0, 1, 0}));
        EXPECT_EQ(std::vector<float>(r->lightColor[i], r->lightColor[i] + 3), (std::vector<float>{1, 1, 1}));
    }
    EXPECT_EQ(r->specularExponent, 80.0f);
    EXPECT_EQ(std::vector<float>(r->ambientColor, r->ambientColor + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(r->specularColor, r->specularColor + 3), (std::vector<float>{1, 1, 1}));
}

}  // namespace
