/*
 * Allocates the record that the 3D renderer kinds share, loads a built program with its starting
 * uniform values, and looks up two groups of uniforms that several kinds have in common. The order
 * is allocation, then program build and lookups, then defaults: allocation marks every location
 * -1, the lookups fill in those the program has, and the defaults go to the located ones. The
 * record is the shared state: the light uploads read host copies written moments before, the
 * shadow-map uploads read arrays filled at allocation. The two lookup functions return a count of
 * misses and leave it to the caller whether a miss is an error.
 */
#include "QvGLSL3DRenderer.h"

#include "QvGLSLBuild.h"

#include <new>

QvGLSL3DRenderer *QvGLSL3DRendererAlloc()
{
    QvGLSL3DRenderer *renderer = new (std::nothrow) QvGLSL3DRenderer();  // zero-filled
    if (!renderer)
        return nullptr;

    // Zero-filling is not enough for these fields, because 0 is a valid GL location. A location
    // field added to the record must be added here too, or a kind that never looks it up would
    // seem to have it at 0 and the defaults would overwrite whatever uniform really sits there.
    int *const locations[] = {
        &renderer->projectionPos,
        &renderer->modelViewPos,
        &renderer->viewportWidPos,
        &renderer->viewportHeiPos,
        &renderer->markerTypePos,
        &renderer->lightEnabledPos,
        &renderer->lightPosPos,
        &renderer->lightColorPos,
        &renderer->specularColorPos,
        &renderer->specularExponentPos,
        &renderer->ambientColorPos,
        &renderer->alphaCutOffPos,
        &renderer->fogEnabledPos,
        &renderer->fogDensityPos,
        &renderer->fogColorPos,
        &renderer->dimensionPos,
        &renderer->radius1Pos,
        &renderer->radius2Pos,
        &renderer->maxIntensityPos,
        &renderer->angleIntervalPos,
        &renderer->angleOffsetPos,
        &renderer->exponentPos,
        &renderer->textureTypePos,
        &renderer->useNegativeOneToPositiveOneTexCoordPos,
        &renderer->useTexturePos,
        &renderer->textureSampleCoeffPos,
        &renderer->textureTileTransformPos,
        &renderer->textureIdentPos,
        &renderer->billBoardCenterPos,
        &renderer->billBoardTransformTypePos,
        &renderer->billBoardDimensionPos,
        &renderer->useZOffsetPos,
        &renderer->zOffsetPos,
        &renderer->usePointSizeInPixelPos,
        &renderer->usePointSizeIn3DPos,
        &renderer->usePointClippingCirclePos,
        &renderer->texCoordRangePos,
        &renderer->pointSizeInUniformPos,
        &renderer->useShadowMapPos,
        &renderer->useShadowTestPos,
        &renderer->shadowMapTransformPos,
        &renderer->shadowMapTexturePos,
        &renderer->lightDistOffsetPos,
        &renderer->lightDistScalePos,
        &renderer->vertexPos,
        &renderer->colorInPos,
        &renderer->normalPos,
        &renderer->texCoordPos,
        &renderer->viewOffsetPos,
        &renderer->pixelOffsetPos,
        &renderer->pointSizeInAttribPos,
    };
    for (int *location : locations)
        *location = -1;

    // useShadowMap, useShadowTest and shadowMapTransform keep the zeros of the allocation, so the
    // maps start switched off. The units follow from the index: maps 0, 1 and 2 get 4, 5 and 6.
    for (int i = 0; i < QvGLSL3DRendererMaxNumShadowMap; ++i) {
        renderer->shadowMapTexture[i] = 4 + i;
        renderer->lightDistOffset[i] = 0.001f;
        renderer->lightDistScale[i] = 1.01f;
    }
    return renderer;
}

namespace {

// Fills the host copies only and makes no GL call. The light and specular values are uploaded from
// these copies by the caller, but the two matrices are uploaded as a separate identity, so the two
// must be changed together.
void SetHostDefaults(QvGLSL3DRenderer *renderer)
{
    for (int i = 0; i < 16; ++i) {
        // In a 4 x 4 matrix stored as 16 values the diagonal lies at 0, 5, 10 and 15, the
        // multiples of 5.
        const double identity = (i % 5 == 0) ? 1.0 : 0.0;
        renderer->projection[i] = identity;
        renderer->modelView[i] = identity;
    }
    for (int i = 0; i < QvGLSL3DRendererMaxNumLight; ++i) {
        // Light 0 alone has weight. The others still get a direction and a white colour, so
        // raising their weight is enough to make them usable.
        renderer->lightEnabled[i] = (i == 0) ? 1.0f : 0.0f;
        // A direction towards +z in eye space.
        renderer->lightPos[i][0] = 0.0f;
        renderer->lightPos[i][1] = 0.0f;
        renderer->lightPos[i][2] = 1.0f;
        renderer->lightPos[i][3] = 0.0f;
        for (int c = 0; c < 3; ++c)
            renderer->lightColor[i][c] = 1.0f;
    }
    for (int c = 0; c < 3; ++c) {
        renderer->ambientColor[c] = 0.0f;
        renderer->specularColor[c] = 1.0f;
    }
    renderer->specularExponent = 80.0f;
}

// Skips names that the renderer's program lacks. GL ignores location -1 as well, so the test saves
// a call and does not change the result.
void Uniform1f(int location, float value)
{
    if (location >= 0)
        glUniform1f(location, value);
}

void Uniform1i(int location, int value)
{
    if (location >= 0)
        glUniform1i(location, value);
}

}  // namespace

// Expects programIdent to be linked and the locations to be filled in; a location still at -1 gets
// no upload. It overwrites the host copies, so calling it again discards settings made since.
void QvGLSL3DRendererSetDefaults(QvGLSL3DRenderer *renderer)
{
    // glUniform calls write to the current program, so this renderer's program has to be in use
    // until the last upload.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(renderer->programIdent);

    // Must come before the light and specular uploads below, which read the copies written here.
    SetHostDefaults(renderer);
    QvGLSLSetUniformIdentity(renderer->projectionPos);
    QvGLSLSetUniformIdentity(renderer->modelViewPos);
    // Guarded, unlike the two matrices above: every kind locates projection and modelView, but
    // only some locate the texturing group.
    if (renderer->textureTileTransformPos >= 0)
        QvGLSLSetUniformIdentity(renderer->textureTileTransformPos);

    // viewportHei starts at 320, not 480.
    Uniform1f(renderer->viewportWidPos, 640.0f);
    Uniform1f(renderer->viewportHeiPos, 320.0f);
    Uniform1i(renderer->markerTypePos, 0);  // QVGLSL_MARKER_TYPE_PLAIN
    Uniform1f(renderer->alphaCutOffPos, 0.005f);

    Uniform1i(renderer->textureTypePos, 0);  // QVGLSL_TEX_TYPE_NONE
    // Several on/off switches are floats, others ints. The setter has to match the GLSL type,
    // since a mismatch raises GL_INVALID_OPERATION and leaves the old value in place.
    Uniform1f(renderer->useTexturePos, 0.0f);
    const float zero3[3] = {0.0f, 0.0f, 0.0f};
    if (renderer->textureSampleCoeffPos >= 0)
        glUniform3fv(renderer->textureSampleCoeffPos, 1, zero3);
    Uniform1i(renderer->useNegativeOneToPositiveOneTexCoordPos, 1);
    Uniform1i(renderer->textureIdentPos, 0);
    Uniform1i(renderer->billBoardTransformTypePos, 0);  // QVGLSL_TEX_BILLBOARD_PERS
    if (renderer->billBoardCenterPos >= 0)
        glUniform3fv(renderer->billBoardCenterPos, 1, zero3);
    const float one2[2] = {1.0f, 1.0f};
    if (renderer->billBoardDimensionPos >= 0)
        glUniform2fv(renderer->billBoardDimensionPos, 1, one2);

    Uniform1f(renderer->fogEnabledPos, 0.0f);
    Uniform1f(renderer->fogDensityPos, 1.0f);
    const float zero4[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (renderer->fogColorPos >= 0)
        glUniform4fv(renderer->fogColorPos, 1, zero4);

    Uniform1f(renderer->dimensionPos, 0.5f);
    Uniform1f(renderer->radius1Pos, 0.2f);
    Uniform1f(renderer->radius2Pos, 1.0f);
    Uniform1f(renderer->maxIntensityPos, 1.1f);
    Uniform1f(renderer->angleIntervalPos, 1.0471976f);  // pi/3: six rays
    Uniform1f(renderer->angleOffsetPos, 0.5235988f);    // pi/6
    Uniform1f(renderer->exponentPos, 4.0f);

    if (renderer->lightEnabledPos >= 0)
        glUniform1fv(renderer->lightEnabledPos, QvGLSL3DRendererMaxNumLight, renderer->lightEnabled);
    // The location of an array uniform is that of element 0, and the count fills the rest: 8
    // lights of 4 floats, 32 values lying back to back in the record.
    if (renderer->lightPosPos >= 0)
        glUniform4fv(renderer->lightPosPos, QvGLSL3DRendererMaxNumLight, &renderer->lightPos[0][0]);
    if (renderer->lightColorPos >= 0)
        glUniform3fv(renderer->lightColorPos, QvGLSL3DRendererMaxNumLight, &renderer->lightColor[0][0]);
    if (renderer->ambientColorPos >= 0)
        glUniform3fv(renderer->ambientColorPos, 1, renderer->ambientColor);
    Uniform1f(renderer->specularExponentPos, renderer->specularExponent);
    if (renderer->specularColorPos >= 0)
        glUniform3fv(renderer->specularColorPos, 1, renderer->specularColor);

    Uniform1i(renderer->useZOffsetPos, 0);
    Uniform1f(renderer->zOffsetPos, 0.0f);
    Uniform1f(renderer->pointSizeInUniformPos, 1.0f);
    Uniform1f(renderer->texCoordRangePos, 1.0f);
    Uniform1f(renderer->usePointSizeInPixelPos, 1.0f);
    Uniform1f(renderer->usePointSizeIn3DPos, 0.0f);
    Uniform1f(renderer->usePointClippingCirclePos, 0.0f);

    const int maps = QvGLSL3DRendererMaxNumShadowMap;
    if (renderer->useShadowMapPos >= 0)
        glUniform1fv(renderer->useShadowMapPos, maps, renderer->useShadowMap);
    if (renderer->useShadowTestPos >= 0)
        glUniform1fv(renderer->useShadowTestPos, maps, renderer->useShadowTest);
    // Three matrices of 16 floats, 48 in a row. OpenGL ES 2 accepts nothing but GL_FALSE for the
    // transpose argument.
    if (renderer->shadowMapTransformPos >= 0)
        glUniformMatrix4fv(renderer->shadowMapTransformPos, maps, GL_FALSE, &renderer->shadowMapTransform[0][0]);
    if (renderer->shadowMapTexturePos >= 0)
        glUniform1iv(renderer->shadowMapTexturePos, maps, renderer->shadowMapTexture);
    if (renderer->lightDistOffsetPos >= 0)
        glUniform1fv(renderer->lightDistOffsetPos, maps, renderer->lightDistOffset);
    if (renderer->lightDistScalePos >= 0)
        glUniform1fv(renderer->lightDistScalePos, maps, renderer->lightDistScale);

    glUseProgram(static_cast<GLuint>(previousProgram));
}

// Stores -1 for a missing name and goes on, so one call reports every miss. With all nine names
// absent it returns 9.
int QvGLSL3DRendererLocateTexturingUniforms(QvGLSL3DRenderer *renderer, const char *callerName)
{
    int notFound = 0;
    const GLuint program = renderer->programIdent;
    renderer->textureTypePos = QvGLSLLocateUniform(&notFound, callerName, program, "textureType");
    renderer->useTexturePos = QvGLSLLocateUniform(&notFound, callerName, program, "useTexture");
    renderer->textureSampleCoeffPos = QvGLSLLocateUniform(&notFound, callerName, program, "textureSampleCoeff");
    renderer->useNegativeOneToPositiveOneTexCoordPos =
        QvGLSLLocateUniform(&notFound, callerName, program, "useNegativeOneToPositiveOneTexCoord");
    renderer->textureIdentPos = QvGLSLLocateUniform(&notFound, callerName, program, "textureIdent");
    renderer->textureTileTransformPos = QvGLSLLocateUniform(&notFound, callerName, program, "textureTileTransform");
    renderer->billBoardCenterPos = QvGLSLLocateUniform(&notFound, callerName, program, "billBoardCenter");
    renderer->billBoardTransformTypePos = QvGLSLLocateUniform(&notFound, callerName, program, "billBoardTransformType");
    renderer->billBoardDimensionPos = QvGLSLLocateUniform(&notFound, callerName, program, "billBoardDimension");
    return notFound;
}

// The null counter keeps useShadowTest out of the total, so the highest result is 5 although six
// names are looked up.
int QvGLSL3DRendererLocateShadowMapUniforms(QvGLSL3DRenderer *renderer, const char *callerName)
{
    int notFound = 0;
    const GLuint program = renderer->programIdent;
    renderer->useShadowMapPos = QvGLSLLocateUniform(&notFound, callerName, program, "useShadowMap");
    // Only read by the shadow-map test colouring, which is compiled out.
    renderer->useShadowTestPos = QvGLSLLocateUniform(nullptr, callerName, program, "useShadowTest");
    renderer->shadowMapTransformPos = QvGLSLLocateUniform(&notFound, callerName, program, "shadowMapTransform");
    renderer->shadowMapTexturePos = QvGLSLLocateUniform(&notFound, callerName, program, "shadowMapTexture");
    renderer->lightDistOffsetPos = QvGLSLLocateUniform(&notFound, callerName, program, "lightDistOffset");
    renderer->lightDistScalePos = QvGLSLLocateUniform(&notFound, callerName, program, "lightDistScale");
    return notFound;
}
