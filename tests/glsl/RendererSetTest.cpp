// The shared renderer set on real Mesa: every slot built in order with its
// console output, nothing rebuilt by a second call, a kind that loses vertex
// location 0 left out, the defaults as the programs hold them, and the
// caller's GL state untouched.
#include "QvGLSLRendererSet.h"

#include "QvGLSL3DShaders.h"
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Attribute lines of the build, in declaration order, for each slot.
const char *const attribLines[QvGLSLRendererSetSlotCount + 1] = {
    nullptr,
    "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\nAttrib Name=texCoord -> 2\n"
    "Attrib Name=viewOffset\n",
    "Attrib Name=vertex -> 0\nAttrib Name=viewOffset\nAttrib Name=colorIn -> 1\n",
    "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\nAttrib Name=pointSizeIn\n",
    "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\nAttrib Name=texCoord -> 2\n",
    "Attrib Name=vertex -> 0\nAttrib Name=normal\nAttrib Name=color -> 1\n"
    "Attrib Name=texCoord -> 2\n",
    "Attrib Name=vertex -> 0\nAttrib Name=normal\nAttrib Name=colorIn -> 1\n"
    "Attrib Name=texCoord -> 2\n",
    "Attrib Name=vertex -> 0\nAttrib Name=normal\nAttrib Name=color -> 1\n"
    "Attrib Name=texCoord -> 2\n",
    "Attrib Name=vertex -> 0\nAttrib Name=normal\nAttrib Name=colorIn -> 1\n"
    "Attrib Name=texCoord -> 2\n",
    "Attrib Name=vertex -> 0\nAttrib Name=texCoordIn\nAttrib Name=colorIn -> 1\n"
    "Attrib Name=pointSizeIn\n",
    "Attrib Name=vertex -> 0\nAttrib Name=offset\nAttrib Name=texCoord -> 1\n",
    "Attrib Name=vertex -> 0\nAttrib Name=pixelOffset\nAttrib Name=colorIn -> 1\n",
    "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\n",
    "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\nAttrib Name=texCoordIn\n"
    "Attrib Name=pointSizeIn\n",
};

// The format must hold a single int conversion. snprintf cuts the text at 127 characters, which
// the short report lines built here stay well below.
std::string Line(const char *format, int value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

// The locations a program built from these sources has, worked out from
// the sources alone as the build and the linker give them: uniforms that a
// shader reads (the linker drops the others, which have -1) are numbered in
// the order the vertex and then the fragment source declare them, each name
// once; the attribute "vertex" is bound to 0, "texCoord", "color" and
// "colorIn" to 1, 2, ... in declaration order, and every other attribute the
// vertex shader reads takes the lowest location still free, in declaration
// order.
struct SourceLocations {
    std::map<std::string, int> uniforms, attributes;
};

// The name a declaration line of `keyword` declares ("uniform HIGHP mat4
// transform;" gives "transform"), or "".
std::string DeclaredName(const std::string &line, const std::string &keyword)
{
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first != keyword)
        return "";
    std::string word, last;
    while (words >> word)
        last = word;
    return last.size() > 1 && last.back() == ';' ? last.substr(0, last.size() - 1) : "";
}

// Whether a line other than the declaration names `name` as a whole word.
bool Reads(const std::vector<std::string> &lines, const std::string &name)
{
    const std::regex word("(^|[^A-Za-z0-9_])" + name + "([^A-Za-z0-9_]|$)");
    for (const std::string &line : lines) {
        if (DeclaredName(line, "uniform").empty() && DeclaredName(line, "attribute").empty() &&
            std::regex_search(line, word))
            return true;
    }
    return false;
}

SourceLocations LocationsFromSources(const char *const *vertex, int vertexCount, const char *const *fragment,
                                     int fragmentCount)
{
    const std::vector<std::string> vs(vertex, vertex + vertexCount), fs(fragment, fragment + fragmentCount);
    SourceLocations found;
    int nextUniform = 0;
    for (const std::vector<std::string> *source : {&vs, &fs}) {
        for (const std::string &line : *source) {
            const std::string name = DeclaredName(line, "uniform");
            if (name.empty() || found.uniforms.count(name))
                continue;
            found.uniforms[name] = Reads(vs, name) || Reads(fs, name) ? nextUniform++ : -1;
        }
    }
    std::vector<std::string> unbound;
    std::set<int> taken;
    int nextBound = 1;
    for (const std::string &line : vs) {
        const std::string name = DeclaredName(line, "attribute");
        if (name.empty())
            continue;
        if (name == "vertex") {
            found.attributes[name] = 0;
            taken.insert(0);
        } else if (name == "texCoord" || name == "color" || name == "colorIn") {
            found.attributes[name] = nextBound;
            taken.insert(nextBound++);
        } else {
            unbound.push_back(name);
        }
    }
    int free = 0;
    for (const std::string &name : unbound) {
        if (!Reads(vs, name)) {
            found.attributes[name] = -1;
            continue;
        }
        while (taken.count(free))
            ++free;
        found.attributes[name] = free;
        taken.insert(free);
    }
    return found;
}

// A location from the sources' map; -1 for a name the sources do not declare.
int At(const std::map<std::string, int> &locations, const std::string &name)
{
    const auto found = locations.find(name);
    return found == locations.end() ? -1 : found->second;
}

// The location report of the Plain 2D renderer.
std::string Plain2DReport()
{
    const SourceLocations l =
        LocationsFromSources(QvGLSLPlain2DRendererVertexShader, QvGLSLPlain2DRendererVertexShaderLineCount,
                             QvGLSLPlain2DRendererFragmentShader, QvGLSLPlain2DRendererFragmentShaderLineCount);
    std::string text = "Verify locations\n";
    text += Line("transformPos: %d\n", At(l.uniforms, "transform"));
    text += Line("useTexturePos: %d\n", At(l.uniforms, "useTexture"));
    text += Line("textureIdentPos: %d\n", At(l.uniforms, "textureIdent"));
    text += Line("vertexPos: %d\n", At(l.attributes, "vertex"));
    text += Line("colorInPos: %d\n", At(l.attributes, "colorIn"));
    text += Line("pointSizePos: %d\n", At(l.attributes, "pointSizeIn"));
    text += Line("texCoordPos: %d\n", At(l.attributes, "texCoordIn"));
    return text;
}

std::string TextureReport(const QvGLSLTextureRenderer *renderer)
{
    const SourceLocations l =
        LocationsFromSources(QvGLSLTextureRendererVertexShader, QvGLSLTextureRendererVertexShaderLineCount,
                             QvGLSLTextureRendererFragmentShader, QvGLSLTextureRendererFragmentShaderLineCount);
    std::string text;
    for (const char *name : {"projection", "modelView", "viewportWid", "viewportHei", "texture", "transformationType",
                             "viewportOrigin", "alphaCutOff"})
        text += Line((std::string(name) + "Pos=%d\n").c_str(), At(l.uniforms, name));
    for (const char *name : {"vertex", "offset", "texCoord"})
        text += Line((std::string(name) + "Pos=%d\n").c_str(), At(l.attributes, name));
    text += Line("Reserve Texture Id=%d\n", (int)renderer->reservedTextureIdent);
    return text;
}

// A name looked up without a counter that the program lacks (Mesa drops
// uniforms no shader reads): reported as possibly normal, never fatal.
std::string PossiblyNormal(const char *step, const char *name)
{
    // The step is the name of the creating function, as the build prints it. Two slots made by the
    // same function therefore give the same text.
    return std::string("Called from ") + step + "\nCannot find uniform location: " + name +
           "\nCould be normal since error check is ignoring this uniform.\n";
}

// Builds the set in this (fresh) process with `build` and compares the
// console with the build output of the thirteen renderers in slot order.
std::string BuildSetAndCompareConsole(const std::function<void()> &build)
{
    if (!PrepareRendererGl())
        return "no display\n";
    const ConsoleText console = CaptureConsole(build);

    std::string failure;
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        if (!QvGLSLRendererSetProgram(slot))
            failure += Line("slot %d is empty\n", slot);
    }
    if (!failure.empty())
        return failure + console.out + console.err;

    std::string expected;
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        expected += attribLines[slot];
        if (slot == QvGLSLRendererSetPlain2DSlot)
            expected += Plain2DReport();
        if (slot == QvGLSLRendererSetTextureSlot)
            expected += TextureReport(QvGLSLRendererSetTexture());
    }
    // The names looked up without a counter, in creation order; a driver
    // that keeps one of them reports nothing for it.
    struct Uncounted {
        int slot;
        const char *step;
        const char *name;
    };
    const Uncounted uncounted[] = {
        {3, "QvGLSLFlashByPointSprite3DRendererCreateProgram", "viewportWid"},
        {6, "QvGLSLVariColorPerPixShading3DRendererCreateProgram", "useShadowTest"},
        {8, "QvGLSLVariColorPerPixShading3DRendererCreateProgram", "useShadowTest"},
        {13, "QvGLSLVariColorPointSprite3DRendererCreateProgram", "viewportWid"},
    };
    std::string expectedErr;
    for (const Uncounted &u : uncounted) {
        if (glGetUniformLocation(QvGLSLRendererSetProgram(u.slot), u.name) < 0)
            expectedErr += PossiblyNormal(u.step, u.name);
    }

    if (console.out != expected)
        failure += "stdout:\n" + console.out + "\nexpected:\n" + expected;
    if (console.err != expectedErr)
        failure += "stderr:\n" + console.err + "\nexpected:\n" + expectedErr;

    // A second call finds every slot filled: nothing is built or printed.
    GLuint programs[QvGLSLRendererSetSlotCount + 1] = {};
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot)
        programs[slot] = QvGLSLRendererSetProgram(slot);
    const ConsoleText again = CaptureConsole([] {
        if (QvGLSLRendererSetCreate() != 1)
            printf("QvGLSLRendererSetCreate did not return 1\n");
    });
    if (!again.out.empty() || !again.err.empty())
        failure += "second call printed:\n" + again.out + again.err;
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        if (QvGLSLRendererSetProgram(slot) != programs[slot])
            failure += Line("slot %d was rebuilt\n", slot);
    }
    return failure;
}

TEST(RendererSet, BuildsAllThirteenInOrderWithTheirConsoleOutput)
{
    // The set belongs to the process and is built once. If another test had filled it earlier,
    // this call would print nothing and the console comparison would fail, so the build needs a
    // process of its own.
    ExpectInFreshProcess([] { return BuildSetAndCompareConsole([] { QvGLSLRendererSetCreate(); }); });
}

TEST(RendererSet, BuiltInTwoStepsGivesTheSameSetAndConsole)
{
    // As the converter does it: the slots up to the Plain 2D renderer before
    // its first frame, the rest after it. Slot numbers beyond 1 to 13 are
    // left out.
    ExpectInFreshProcess([] {
        return BuildSetAndCompareConsole([] {
            // The range starts at -2 on purpose: -2, -1 and 0 are not slots and must be passed
            // over without output or effect.
            QvGLSLRendererSetCreateSlots(-2, QvGLSLRendererSetPlain2DSlot);
            // The loop goes one past both ends, so 0 and 14 must read as empty as well. With the
            // first step done, exactly the slots from 1 to the Plain 2D slot may be filled.
            for (int slot = 0; slot <= QvGLSLRendererSetSlotCount + 1; ++slot) {
                const bool filled = QvGLSLRendererSetProgram(slot) != 0;
                // A mismatch is printed into the console being captured. It appears in no expected
                // text, so BuildSetAndCompareConsole reports it as a stdout difference.
                if (filled != (slot >= 1 && slot <= QvGLSLRendererSetPlain2DSlot))
                    printf("after the first step slot %d is %s\n", slot, filled ? "filled" : "empty");
            }
            // The second range begins right after the first, so no slot is asked for twice, and it
            // ends 5 past the last slot to test the upper limit as well.
            QvGLSLRendererSetCreateSlots(QvGLSLRendererSetPlain2DSlot + 1, QvGLSLRendererSetSlotCount + 5);
        });
    });
}

// A copy of a kind's vertex source in which the build cannot bind vertex to
// location 0 and the linker gives 0 to a wider attribute instead.
std::vector<const char *> VertexMovedOffZero(int lineCount, const char *const source[])
{
    // The result holds pointers to string literals or to the lines of the given source, not copies
    // of the text. Lines are compared whole, with their newline, so a source line worded
    // differently passes through unchanged.
    std::vector<const char *> moved;
    for (const char *line : std::vector<const char *>(source, source + lineCount)) {
        if (!strcmp(line, "attribute HIGHP vec3 vertex;\n")) {
            // Not an attribute line for the build's binding, valid GLSL all the same.
            moved.push_back("HIGHP attribute vec3 vertex;\n");
            // A mat4 attribute takes four consecutive locations. With vertex and colorIn both
            // unbound, the linker is free to put it at 0 to 3 and vertex behind it.
            moved.push_back("attribute HIGHP mat4 widerFirst;\n");
        } else if (!strcmp(line, "attribute LOWP vec4 colorIn;\n")) {
            // Keeps location 1 free so that widerFirst can take 0 to 3.
            moved.push_back("LOWP attribute vec4 colorIn;\n");
        } else if (!strcmp(line, "    color=colorIn;\n")) {
            // The matrix has to be used in the result. An attribute that does not affect the
            // output is not active, gets no location, and would leave 0 free for vertex.
            moved.push_back("    color=widerFirst*colorIn;\n");
        } else {
            moved.push_back(line);
        }
    }
    return moved;
}

// Object creation and deletion seen through the entry-point lookup: each
// event is 'S' (shader created), 'P' (program created), 's' or 'p' (deleted)
// with the object's name.
std::vector<std::pair<char, GLuint>> objectEvents;

// These types carry the platform's calling convention. A function called through a type without it
// could corrupt the stack on platforms where the conventions differ.
typedef GLuint(QVGL_APIENTRY *CreateShaderProc)(GLenum);
typedef GLuint(QVGL_APIENTRY *CreateProgramProc)(void);
typedef void(QVGL_APIENTRY *DeleteProc)(GLuint);

// Asks the platform directly instead of going through the replaced lookup. With RecordingLookup
// installed, the latter would hand back the recorder itself, which would then call itself without
// end.
template <typename Proc>
Proc PlatformProc(const char *name)
{
    return reinterpret_cast<Proc>(QvGLSLPlatformProcAddress(name));
}

GLuint QVGL_APIENTRY RecordCreateShader(GLenum type)
{
    // The real call comes first, because the object's name is known only from its result. The
    // deletions below can be recorded before their real call.
    const GLuint name = PlatformProc<CreateShaderProc>("glCreateShader")(type);
    objectEvents.push_back({'S', name});
    return name;
}

GLuint QVGL_APIENTRY RecordCreateProgram(void)
{
    const GLuint name = PlatformProc<CreateProgramProc>("glCreateProgram")();
    objectEvents.push_back({'P', name});
    return name;
}

void QVGL_APIENTRY RecordDeleteShader(GLuint name)
{
    objectEvents.push_back({'s', name});
    PlatformProc<DeleteProc>("glDeleteShader")(name);
}

void QVGL_APIENTRY RecordDeleteProgram(GLuint name)
{
    objectEvents.push_back({'p', name});
    PlatformProc<DeleteProc>("glDeleteProgram")(name);
}

// Swaps in the recorders for four entry points and passes other names on to the platform, so the
// build runs on real GL while objectEvents fills up in call order.
QvGLSLProcAddress RecordingLookup(const char *name)
{
    if (!strcmp(name, "glCreateShader"))
        return reinterpret_cast<QvGLSLProcAddress>(RecordCreateShader);
    if (!strcmp(name, "glCreateProgram"))
        return reinterpret_cast<QvGLSLProcAddress>(RecordCreateProgram);
    if (!strcmp(name, "glDeleteShader"))
        return reinterpret_cast<QvGLSLProcAddress>(RecordDeleteShader);
    if (!strcmp(name, "glDeleteProgram"))
        return reinterpret_cast<QvGLSLProcAddress>(RecordDeleteProgram);
    return QvGLSLPlatformProcAddress(name);
}

// The objects of the one failed build are deleted, program first, then the
// vertex and the fragment shader; nothing else is deleted.
std::string CheckFailedBuildDeleted()
{
    // Finds the first deletion and takes the three events before it as the failed build's
    // creations. For S7 S8 P9 p9 s7 s8, firstDelete is 3, so v is S7, f is S8 and p is P9, and the
    // deletions must be p9, s7, s8.
    std::vector<std::pair<char, GLuint>> deletes;
    // Starting at the size, one past the last event, stands for no deletion found.
    size_t firstDelete = objectEvents.size();
    for (size_t i = 0; i < objectEvents.size(); ++i) {
        if (objectEvents[i].first == 's' || objectEvents[i].first == 'p') {
            deletes.push_back(objectEvents[i]);
            firstDelete = std::min(firstDelete, i);
        }
    }
    // The lower bound on firstDelete protects the subtractions below: the index is unsigned, so
    // with fewer than three earlier events it would wrap around and read outside the vector.
    if (deletes.size() != 3 || firstDelete < 3)
        return Line("expected 3 deletions after the failed build, saw %d\n", int(deletes.size()));
    const auto &v = objectEvents[firstDelete - 3], &f = objectEvents[firstDelete - 2],
               &p = objectEvents[firstDelete - 1];
    // The build creates both shaders before the program. Anything else here means that the deleted
    // objects were not the ones made last.
    if (v.first != 'S' || f.first != 'S' || p.first != 'P')
        return "the deletions do not follow the failed build's creations\n";
    // Comparing names as well as kinds catches a build that deletes a shader of some other program
    // or swaps the two shaders.
    if (deletes[0] != std::make_pair('p', p.second) || deletes[1] != std::make_pair('s', v.second) ||
        deletes[2] != std::make_pair('s', f.second))
        return "the failed build's program and shaders were not deleted in order\n";
    return "";
}

struct MovedVertexCase {
    const char *name;
    QvGLSL3DRendererKind kind;
    // The count belongs to vertexSource, which is a bare pointer array without an end mark; both
    // have to come from the same shader.
    int vertexLineCount;
    const char *const *vertexSource;
    int slot;
    // Tells whether this kind prints the location of vertex while it is built. The slot must end
    // up empty either way.
    bool printsVerifyLine;
};

// googletest finds this overload by the argument's type and uses it in messages. Without it the
// struct would be shown as raw bytes.
void PrintTo(const MovedVertexCase &c, std::ostream *os)
{
    *os << c.name;
}

const MovedVertexCase movedVertexCases[] = {
    {"Flash", QVGLSL3D_FLASH, QvGLSLFlash3DVertexShaderLineCount, QvGLSLFlash3DVertexShader, 2, true},
    {"Marker", QVGLSL3D_VARI_COLOR_MARKER, QvGLSLVariColorMarker3DVertexShaderLineCount,
     QvGLSLVariColorMarker3DVertexShader, 11, true},
    {"PointSprite", QVGLSL3D_VARI_COLOR_POINT_SPRITE, QvGLSLVariColorPointSprite3DVertexShaderLineCount,
     QvGLSLVariColorPointSprite3DVertexShader, 13, false},
};

class RendererSetMovedVertex : public testing::TestWithParam<MovedVertexCase> {};

TEST_P(RendererSetMovedVertex, LeavesTheSlotEmpty)
{
    const MovedVertexCase c = GetParam();
    ExpectInFreshProcess([c]() -> std::string {
        if (!PrepareRendererGl())
            return "no display\n";
        // Static storage keeps the vector alive after the call that installs it, for as long as
        // the replacement may refer to it.
        static std::vector<const char *> moved;
        moved = VertexMovedOffZero(c.vertexLineCount, c.vertexSource);
        QvGLSL3DRendererReplaceShaderSource(c.kind, &moved, nullptr);
        // The recorders must be in place before the build, so that its shaders and programs are
        // seen. objectEvents is still empty at this point, since nothing but the recorders adds to
        // it.
        QvGLSLSetProcAddressLookup(RecordingLookup);
        const ConsoleText console = CaptureConsole([] { QvGLSLRendererSetCreate(); });

        std::string failure = CheckFailedBuildDeleted();
        if (QvGLSLRendererSetProgram(c.slot) != 0)
            failure += "the slot was filled\n";
        // The failure of one kind must not stop the loop over the slots: those after it have to be
        // filled too, not just those before.
        for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
            if (slot != c.slot && !QvGLSLRendererSetProgram(slot))
                failure += Line("slot %d is empty too\n", slot);
        }
        // The match keeps iterators into console.out, so it can be read only while that string
        // exists. The number may be negative, since GL gives -1 for an attribute it does not find.
        std::smatch match;
        const std::regex verify("Verify Vertex Attrib Location \\(Must be zero\\)=(-?[0-9]+)\n");
        const bool printed = std::regex_search(console.out, match, verify);
        if (printed != c.printsVerifyLine)
            failure += printed ? "verify line printed\n" : "no verify line\n";
        // A printed 0 would mean that the changed source did not move vertex after all, and that
        // the slot stayed empty for another reason.
        if (printed && match[1] == "0")
            failure += "verify line shows location 0\n";
        // Only the vertex rule failed: no counted lookup is missing.
        if (console.err.find("Cannot find attrib location") != std::string::npos)
            failure += "an attribute went missing:\n" + console.err;

        // With the kind's own source back, a second call fills only that slot.
        QvGLSL3DRendererReplaceShaderSource(c.kind, nullptr, nullptr);
        // The failed kind's entry is 0 here and is left out of the comparison below. The others
        // must keep their program names through the retry.
        GLuint before[QvGLSLRendererSetSlotCount + 1] = {};
        for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot)
            before[slot] = QvGLSLRendererSetProgram(slot);
        CaptureConsole([] { QvGLSLRendererSetCreate(); });
        if (!QvGLSLRendererSetProgram(c.slot))
            failure += "the retry left the slot empty\n";
        for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
            if (slot != c.slot && QvGLSLRendererSetProgram(slot) != before[slot])
                failure += Line("the retry rebuilt slot %d\n", slot);
        }
        // The console is added only to a real failure. Appended to an empty text it would itself
        // make the child exit with 1.
        return failure.empty() ? failure : failure + console.out;
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, RendererSetMovedVertex, testing::ValuesIn(movedVertexCases),
                         [](const testing::TestParamInfo<MovedVertexCase> &info) {
                             // The name becomes the last part of the test name, as in
                             // LeavesTheSlotEmpty/Flash. googletest requires these to be unique
                             // and free of spaces.
                             return std::string(info.param.name);
                         });

// A kind built from a fragment source whose line `from` reads `to` instead,
// so that some of its uniforms are no longer used and the driver drops them
// (the texture coordinate stays in use, and with it the texCoord attribute).
struct MissingUniformCase {
    const char *name;
    QvGLSL3DRendererKind kind;
    QvGLSL3DRenderer *(*create)(void);
    int fragmentLineCount;
    const char *const *fragmentSource;
    // Both are whole source lines with indentation and newline, because the search compares
    // complete strings.
    const char *from, *to;
    const char *missing;  // one of the names then reported missing
    // Whether create still returns a renderer. False is for a kind that counts the missing group
    // as an error, and true for one that reports the name and carries on.
    bool created;
};

void PrintTo(const MissingUniformCase &c, std::ostream *os)
{
    *os << c.name;
}

// In the last row a constant lightCoeff leaves shadow0, shadow1 and shadow2 without effect, which
// lets the driver drop the shadow map uniforms.
const MissingUniformCase missingUniformCases[] = {
    // Texturing is a counted group of the plain kind only.
    {"PlainWithoutTexturing", QVGLSL3D_VARI_COLOR, QvGLSLVariColor3DRendererCreate,
     QvGLSLVariColor3DFragmentShaderLineCount, QvGLSLVariColor3DFragmentShader,
     "    LOWP vec4 col=color*QvTextureModulation(texCoordOut);\n", "    LOWP vec4 col=color*vec4(texCoordOut,1.0);\n",
     "useTexture", false},
    {"PerVtxWithoutTexturing", QVGLSL3D_VARI_COLOR_PER_VTX_SHADING, QvGLSLVariColorPerVtxShading3DRendererCreate,
     QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount, QvGLSLVariColorPerVtxShading3DFragmentShader,
     "    LOWP vec4 col=colorOut*QvTextureModulation(texCoordOut);\n",
     "    LOWP vec4 col=colorOut*vec4(texCoordOut,1.0);\n", "useTexture", true},
    {"PerPixWithoutTexturing", QVGLSL3D_VARI_COLOR_PER_PIX_SHADING, QvGLSLVariColorPerPixShading3DRendererCreate,
     QvGLSLVariColorPerPixShading3DFragmentShaderLineCount, QvGLSLVariColorPerPixShading3DFragmentShader,
     "    col*=QvTextureModulation(texCoordOut);\n", "    col*=vec4(texCoordOut,1.0);\n", "useTexture", true},
    {"PerPixWithoutShadowMaps", QVGLSL3D_VARI_COLOR_PER_PIX_SHADING, QvGLSLVariColorPerPixShading3DRendererCreate,
     QvGLSLVariColorPerPixShading3DFragmentShaderLineCount, QvGLSLVariColorPerPixShading3DFragmentShader,
     "    MIDP float lightCoeff=(1.0-shadow0)*(1.0-shadow1)*(1.0-shadow2);\n", "    MIDP float lightCoeff=1.0;\n",
     "useShadowMap", true},
};

class RendererSetMissingUniform : public testing::TestWithParam<MissingUniformCase> {};

TEST_P(RendererSetMissingUniform, DiscardsTheKindOnlyWhenTheGroupCounts)
{
    const MissingUniformCase c = GetParam();
    if (!PrepareRendererGl())
        GTEST_SKIP() << "no X display";
    // The lines are copied so that the swap changes this vector and not the kind's own source,
    // which later builds still need.
    std::vector<const char *> fragment(c.fragmentSource, c.fragmentSource + c.fragmentLineCount);
    int replaced = 0;
    // The loop variable is a reference to the stored pointer. A plain copy would be changed and
    // then lost, leaving the source as it was.
    for (const char *&line : fragment) {
        if (!strcmp(line, c.from)) {
            line = c.to;
            ++replaced;
        }
    }
    // Zero matches would build the unchanged shader and test nothing. The check stands before the
    // replacement is installed, so leaving the test here cannot affect later ones.
    ASSERT_EQ(replaced, 1) << "the source no longer has the line " << c.from;
    QvGLSL3DRendererReplaceShaderSource(c.kind, nullptr, &fragment);
    QvGLSL3DRenderer *renderer = nullptr;
    // The replacement is taken back right after this build. This test shares its process with
    // others, and a changed source left in place would end up in the set they build.
    const ConsoleText console = CaptureConsole([&] { renderer = c.create(); });
    QvGLSL3DRendererReplaceShaderSource(c.kind, nullptr, nullptr);
    // A renderer made outside the shared set belongs to the test.
    const std::unique_ptr<QvGLSL3DRenderer> owned(renderer);

    EXPECT_EQ(renderer != nullptr, c.created);
    // The newline is part of the search text, so a longer name that merely begins with the missing
    // one does not match.
    EXPECT_NE(console.err.find(std::string("Cannot find uniform location: ") + c.missing + "\n"), std::string::npos)
        << console.err;
    // Missing names never say "could be normal" unless looked up without a
    // counter; the group lookups always count.
    EXPECT_EQ(console.err.find(std::string("Cannot find uniform location: ") + c.missing + "\nCould be normal"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RendererSetMissingUniform, testing::ValuesIn(missingUniformCases),
                         [](const testing::TestParamInfo<MissingUniformCase> &info) {
                             return std::string(info.param.name);
                         });

// The remaining tests share the set of this process, built once.
class RendererSetBuilt : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests of this class can
        // rely on a current context.
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
        // The first test to get here builds the set, and for the later ones the call finds the
        // slots filled. The output is captured to keep it out of the test log.
        CaptureConsole([] { QvGLSLRendererSetCreate(); });
    }
};

TEST_F(RendererSetBuilt, SlotsHoldDistinctProgramsAndPlain2DIsSlotNine)
{
    // A set drops duplicates, so two slots sharing one program would leave fewer names than slots.
    std::set<GLuint> programs;
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        const GLuint program = QvGLSLRendererSetProgram(slot);
        EXPECT_NE(program, 0u) << "slot " << slot;
        programs.insert(program);
    }
    EXPECT_EQ(programs.size(), size_t(QvGLSLRendererSetSlotCount));
    // An assertion rather than an expectation, since the next line reads through the pointer.
    ASSERT_NE(QvGLSLRendererSetPlain2D(), nullptr);
    EXPECT_EQ(QvGLSLRendererSetPlain2D()->programIdent, QvGLSLRendererSetProgram(QvGLSLRendererSetPlain2DSlot));
    // The 3D lookup must give null for the two slots holding other renderer types and for numbers
    // outside the range, where 0 and 14 are the nearest ones.
    EXPECT_EQ(QvGLSLRendererSet3D(QvGLSLRendererSetPlain2DSlot), nullptr);
    EXPECT_EQ(QvGLSLRendererSet3D(QvGLSLRendererSetTextureSlot), nullptr);
    EXPECT_EQ(QvGLSLRendererSet3D(0), nullptr);
    EXPECT_EQ(QvGLSLRendererSet3D(14), nullptr);
    EXPECT_EQ(QvGLSLRendererSetProgram(14), 0u);
}

// Every location the record holds is the one the linked program reports.
TEST_F(RendererSetBuilt, RecordsHoldTheProgramsLocations)
{
    struct Name {
        const char *name;
        // A pointer to member lets one table pair a GL name with the record field that should hold
        // its location, and attrib picks the matching GL query.
        int QvGLSL3DRenderer::*field;
        bool attrib;
    };
    typedef QvGLSL3DRenderer R;
    const Name names[] = {
        {"projection", &R::projectionPos, false},
        {"modelView", &R::modelViewPos, false},
        {"viewportHei", &R::viewportHeiPos, false},
        {"markerType", &R::markerTypePos, false},
        {"lightPos", &R::lightPosPos, false},
        {"alphaCutOff", &R::alphaCutOffPos, false},
        {"fogColor", &R::fogColorPos, false},
        {"dimension", &R::dimensionPos, false},
        {"radius2", &R::radius2Pos, false},
        {"textureTileTransform", &R::textureTileTransformPos, false},
        {"shadowMapTexture", &R::shadowMapTexturePos, false},
        {"zOffset", &R::zOffsetPos, false},
        {"vertex", &R::vertexPos, true},
        {"normal", &R::normalPos, true},
        {"viewOffset", &R::viewOffsetPos, true},
        {"pixelOffset", &R::pixelOffsetPos, true},
    };
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot) {
        const QvGLSL3DRenderer *r = QvGLSLRendererSet3D(slot);
        // The Plain 2D and texture slots have no 3D record and are passed over.
        if (!r)
            continue;
        for (const Name &n : names) {
            const int actual =
                n.attrib ? glGetAttribLocation(r->programIdent, n.name) : glGetUniformLocation(r->programIdent, n.name);
            // A kind that does not look a name up keeps -1 for it.
            if (r->*n.field != -1) {
                EXPECT_EQ(r->*n.field, actual) << "slot " << slot << " " << n.name;
            }
        }
        // Checked apart from the table, where a vertexPos of -1 would be skipped as a name not
        // looked up.
        EXPECT_EQ(r->vertexPos, 0) << "slot " << slot;
    }
    // The per-vertex kind keeps its color attribute in the colour field.
    const QvGLSL3DRenderer *perVtx = QvGLSLRendererSet3D(5);
    ASSERT_NE(perVtx, nullptr);
    EXPECT_EQ(perVtx->colorInPos, glGetAttribLocation(perVtx->programIdent, "color"));
    EXPECT_EQ(perVtx->colorInPos, 1);
    const QvGLSL3DRenderer *sprite = QvGLSLRendererSet3D(13);
    ASSERT_NE(sprite, nullptr);
    // In this shader the texture coordinate attribute is called texCoordIn, while the record keeps
    // it in the general texCoordPos field.
    EXPECT_EQ(sprite->texCoordPos, glGetAttribLocation(sprite->programIdent, "texCoordIn"));
    EXPECT_EQ(sprite->pointSizeInAttribPos, glGetAttribLocation(sprite->programIdent, "pointSizeIn"));
}

TEST(RendererSetState, CreatingTheSetKeepsTheCallersProgramAndTextures)
{
    // The set must be built after the caller's state is set up, or creating it would do nothing
    // and the test would prove nothing. A fresh process guarantees an unbuilt set.
    ExpectInFreshProcess([]() -> std::string {
        if (!PrepareRendererGl())
            return "no display\n";
        // A program, a unit and a binding of the caller's own.
        const GLuint callerProgram = glCreateProgram();
        GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
        // Without a version line the text is read as GLSL 1.10, which has gl_Vertex and
        // gl_FragColor built in, so the program needs no attributes or uniforms.
        const char *vsText = "void main(){gl_Position=gl_Vertex;}\n";
        const char *fsText = "void main(){gl_FragColor=vec4(1.0);}\n";
        glShaderSource(vs, 1, &vsText, nullptr);
        glShaderSource(fs, 1, &fsText, nullptr);
        glCompileShader(vs);
        glCompileShader(fs);
        glAttachShader(callerProgram, vs);
        glAttachShader(callerProgram, fs);
        // Linking has to succeed before glUseProgram. An unlinked program is refused with an error
        // and would not become current.
        glLinkProgram(callerProgram);
        glUseProgram(callerProgram);
        GLuint textures[2];
        // Two different textures go on units 0 and 3, and unit 3 stays active. A build that
        // switches to unit 0 or binds its own texture there without restoring it then changes at
        // least one value read back below.
        glGenTextures(2, textures);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, textures[1]);

        CaptureConsole([] { QvGLSLRendererSetCreate(); });

        std::string failure;
        GLint value = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        if (GLuint(value) != callerProgram)
            failure += "current program changed\n";
        // Read before the bindings, because GL_TEXTURE_BINDING_2D refers to whichever unit is
        // active.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
        if (value != GL_TEXTURE3)
            failure += "active texture unit changed\n";
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        if (GLuint(value) != textures[1])
            failure += "unit 3 binding changed\n";
        // This switch is needed to read unit 0 and comes after the active unit has been checked.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        if (GLuint(value) != textures[0])
            failure += "unit 0 binding changed\n";

        const QvGLSLTextureRenderer *texture = QvGLSLRendererSetTexture();
        // The reserved texture must be a real name and neither of the caller's, or later uploads
        // to it would overwrite their images.
        if (!texture || texture->reservedTextureIdent == 0 || texture->reservedTextureIdent == textures[0] ||
            texture->reservedTextureIdent == textures[1])
            failure += "no texture of its own was reserved\n";
        return failure;
    });
}

}  // namespace
