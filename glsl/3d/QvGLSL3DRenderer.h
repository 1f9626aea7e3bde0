// The 3D renderer family: nine kinds that share one record, one creation
// scheme and one set of uniform defaults, and differ in their shader sources
// and in the uniforms and attributes they locate. Eleven members of the
// shared renderer set are of this family.
#pragma once

#include "QvGLSLEntryPoints.h"

#include <vector>

const int QvGLSL3DRendererMaxNumLight = 8;      // QVGLSL_MAX_NUM_LIGHT
const int QvGLSL3DRendererMaxNumShadowMap = 3;  // QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE

// Locations are -1 when the program has no such uniform or attribute; every
// location is -1 after allocation.
struct QvGLSL3DRenderer {
    GLuint programIdent;
    GLuint vertexShaderIdent;
    GLuint fragmentShaderIdent;

    // Uniform locations.
    int projectionPos;
    int modelViewPos;
    int viewportWidPos;
    int viewportHeiPos;
    int markerTypePos;
    int lightEnabledPos;
    int lightPosPos;
    int lightColorPos;
    int specularColorPos;
    int specularExponentPos;
    int ambientColorPos;
    int alphaCutOffPos;
    int fogEnabledPos;
    int fogDensityPos;
    int fogColorPos;
    int dimensionPos;
    int radius1Pos;
    int radius2Pos;
    int maxIntensityPos;
    int angleIntervalPos;
    int angleOffsetPos;
    int exponentPos;
    int textureTypePos;
    int useNegativeOneToPositiveOneTexCoordPos;
    int useTexturePos;
    int textureSampleCoeffPos;
    int textureTileTransformPos;
    int textureIdentPos;
    int billBoardCenterPos;
    int billBoardTransformTypePos;
    int billBoardDimensionPos;
    int useZOffsetPos;
    int zOffsetPos;
    int usePointSizeInPixelPos;
    int usePointSizeIn3DPos;
    int usePointClippingCirclePos;
    int texCoordRangePos;
    int pointSizeInUniformPos;  // the uniform pointSizeIn (plain kind)

    // Shadow-map settings, element i belonging to shadow map i.
    float useShadowMap[QvGLSL3DRendererMaxNumShadowMap];            // 0 after allocation
    float useShadowTest[QvGLSL3DRendererMaxNumShadowMap];           // 0
    int shadowMapTexture[QvGLSL3DRendererMaxNumShadowMap];          // texture units 4, 5, 6
    float shadowMapTransform[QvGLSL3DRendererMaxNumShadowMap][16];  // all 0
    float lightDistOffset[QvGLSL3DRendererMaxNumShadowMap];         // 0.001
    float lightDistScale[QvGLSL3DRendererMaxNumShadowMap];          // 1.01

    // Shadow-map uniform locations.
    int useShadowMapPos;
    int useShadowTestPos;
    int shadowMapTransformPos;
    int shadowMapTexturePos;
    int lightDistOffsetPos;
    int lightDistScalePos;

    // Attribute locations.
    int vertexPos;
    int colorInPos;  // colorIn, or color in the per-vertex-shading kind
    int normalPos;
    int texCoordPos;  // texCoord, or texCoordIn in the point-sprite kind
    int viewOffsetPos;
    int pixelOffsetPos;
    int pointSizeInAttribPos;  // the attribute pointSizeIn (point-sprite-sized kinds)

    // Host copies of settings, written by QvGLSL3DRendererSetDefaults.
    double projection[16];  // column-major
    double modelView[16];
    float ambientColor[3];
    float lightEnabled[QvGLSL3DRendererMaxNumLight];  // weights
    float lightPos[QvGLSL3DRendererMaxNumLight][4];
    float lightColor[QvGLSL3DRendererMaxNumLight][3];
    float specularExponent;
    float specularColor[3];
};

// A new record in the allocation state above, or null.
QvGLSL3DRenderer *QvGLSL3DRendererAlloc();

// Uploads the default of every uniform the renderer located (with the call
// that matches the uniform's declared type, arrays whole) and fills the host
// copies. The caller's current program is put back afterwards.
void QvGLSL3DRendererSetDefaults(QvGLSL3DRenderer *renderer);

// Locate textureType, useTexture, textureSampleCoeff,
// useNegativeOneToPositiveOneTexCoord, textureIdent, textureTileTransform,
// billBoardCenter, billBoardTransformType and billBoardDimension; returns how
// many were not found.
int QvGLSL3DRendererLocateTexturingUniforms(QvGLSL3DRenderer *renderer, const char *callerName);

// Locate useShadowMap, useShadowTest (reported as possibly normal, never
// counted), shadowMapTransform, shadowMapTexture, lightDistOffset and
// lightDistScale; returns how many of the counted ones were not found.
int QvGLSL3DRendererLocateShadowMapUniforms(QvGLSL3DRenderer *renderer, const char *callerName);

// The nine kinds. Each creator returns a new renderer with its program built
// and its defaults set, or null when the record cannot be allocated or the
// kind's program-build step reports any error (its program and shaders are
// then deleted). Each program-build step returns its error count.
QvGLSL3DRenderer *QvGLSLFlash3DRendererCreate();
int QvGLSLFlash3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLFlashByPointSprite3DRendererCreate();
int QvGLSLFlashByPointSprite3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColor3DRendererCreate();
int QvGLSLVariColor3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorBillBoard3DRendererCreate();
int QvGLSLVariColorBillBoard3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorMarker3DRendererCreate();
int QvGLSLVariColorMarker3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorMarkerByPointSprite3DRendererCreate();
int QvGLSLVariColorMarkerByPointSprite3DRenderer_CreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorPerPixShading3DRendererCreate();
int QvGLSLVariColorPerPixShading3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorPerVtxShading3DRendererCreate();
int QvGLSLVariColorPerVtxShading3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

QvGLSL3DRenderer *QvGLSLVariColorPointSprite3DRendererCreate();
int QvGLSLVariColorPointSprite3DRendererCreateProgram(QvGLSL3DRenderer *renderer);

// --- Test seam (the program never calls these) ------------------------------

enum QvGLSL3DRendererKind {
    QVGLSL3D_FLASH,
    QVGLSL3D_FLASH_BY_POINT_SPRITE,
    QVGLSL3D_VARI_COLOR,
    QVGLSL3D_VARI_COLOR_BILLBOARD,
    QVGLSL3D_VARI_COLOR_MARKER,
    QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE,
    QVGLSL3D_VARI_COLOR_PER_PIX_SHADING,
    QVGLSL3D_VARI_COLOR_PER_VTX_SHADING,
    QVGLSL3D_VARI_COLOR_POINT_SPRITE,
    QVGLSL3D_KIND_COUNT
};

// Makes the kind's program-build step compile these line arrays (kept by the
// caller) instead of its own; null for both puts its own sources back.
void QvGLSL3DRendererReplaceShaderSource(QvGLSL3DRendererKind kind, const std::vector<const char *> *vertexLines,
                                         const std::vector<const char *> *fragmentLines);
