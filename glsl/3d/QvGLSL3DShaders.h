// Vertex and fragment sources of the nine kinds of the 3D renderer family:
// static line arrays (GLSL 1.20) that begin with the common prelude; the
// build puts the version line in front.
#pragma once

// Shader functions shared by several sources, as initializer lists for their
// line arrays (after the declarations, before the first use).
//
// QvNormalizeOr: normalize() of a zero vector is undefined in GLSL (NaN on
// some drivers, which a weight of 0 does not cancel), so every vector that
// can be zero (a light exactly opposite the view, a point or billboard
// anchor at the eye) is normalised through this guard. Sources of the
// billboard kind and of the plain and shading kinds.
// clang-format off
#define QVGLSL_NORMALIZE_OR_LINES \
    "// v scaled to unit length, or fallback when v is the zero vector.\n", \
    "HIGHP vec3 QvNormalizeOr(HIGHP vec3 v,HIGHP vec3 fallback)\n", \
    "{\n", \
    "    HIGHP float lengthSq=dot(v,v);\n", \
    "    return (1.0e-20<lengthSq) ? v*inversesqrt(lengthSq) : fallback;\n", \
    "}\n", \
    "\n"
// clang-format on

// QvBillBoardFrame: the frame of a billboard facing the eye point, for the
// billboard kind and for texture type BILLBOARD of the plain and shading
// kinds. Needs QvNormalizeOr before it.
// clang-format off
#define QVGLSL_BILLBOARD_FRAME_LINES \
    "// The frame of a billboard centred on the eye-space point anchor: axis2\n", \
    "// points from the anchor to the eye point, axis0 is horizontal (no roll) and\n", \
    "// axis1 completes a right-handed frame; all three are unit length and at\n", \
    "// right angles. An anchor at the eye faces along the view axis; straight\n", \
    "// above or below the eye, axis0 is the eye's x axis.\n", \
    "void QvBillBoardFrame(HIGHP vec3 anchor,out HIGHP vec3 axis0,out HIGHP vec3 axis1,out HIGHP vec3 axis2)\n", \
    "{\n", \
    "    axis2=-QvNormalizeOr(anchor,vec3(0.0,0.0,-1.0));\n", \
    "    axis0=QvNormalizeOr(vec3(axis2.z,0.0,-axis2.x),vec3(1.0,0.0,0.0));\n", \
    "    axis1=cross(axis2,axis0);\n", \
    "}\n", \
    "\n"
// clang-format on

// Per-vertex colours, no lighting.
const int QvGLSLVariColor3DVertexShaderLineCount = 169;
const int QvGLSLVariColor3DFragmentShaderLineCount = 117;
extern const char *const QvGLSLVariColor3DVertexShader[QvGLSLVariColor3DVertexShaderLineCount];
extern const char *const QvGLSLVariColor3DFragmentShader[QvGLSLVariColor3DFragmentShaderLineCount];

// Lighting per vertex.
const int QvGLSLVariColorPerVtxShading3DVertexShaderLineCount = 206;
const int QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount = 117;
extern const char
    *const QvGLSLVariColorPerVtxShading3DVertexShader[QvGLSLVariColorPerVtxShading3DVertexShaderLineCount];
extern const char
    *const QvGLSLVariColorPerVtxShading3DFragmentShader[QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount];

// Lighting per fragment, with up to three shadow maps.
const int QvGLSLVariColorPerPixShading3DVertexShaderLineCount = 197;
const int QvGLSLVariColorPerPixShading3DFragmentShaderLineCount = 296;
extern const char
    *const QvGLSLVariColorPerPixShading3DVertexShader[QvGLSLVariColorPerPixShading3DVertexShaderLineCount];
extern const char
    *const QvGLSLVariColorPerPixShading3DFragmentShader[QvGLSLVariColorPerPixShading3DFragmentShaderLineCount];

// Textured rectangles that turn towards the viewer.
const int QvGLSLVariColorBillBoard3DVertexShaderLineCount = 127;
const int QvGLSLVariColorBillBoard3DFragmentShaderLineCount = 98;
extern const char *const QvGLSLVariColorBillBoard3DVertexShader[QvGLSLVariColorBillBoard3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorBillBoard3DFragmentShader[QvGLSLVariColorBillBoard3DFragmentShaderLineCount];

// Pixel-sized marker shapes drawn as offset corners.
const int QvGLSLVariColorMarker3DVertexShaderLineCount = 93;
const int QvGLSLVariColorMarker3DFragmentShaderLineCount = 184;
extern const char *const QvGLSLVariColorMarker3DVertexShader[QvGLSLVariColorMarker3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorMarker3DFragmentShader[QvGLSLVariColorMarker3DFragmentShaderLineCount];

// Pixel-sized marker shapes drawn as point sprites.
const int QvGLSLVariColorMarkerByPointSprite3DVertexShaderLineCount = 88;
const int QvGLSLVariColorMarkerByPointSprite3DFragmentShaderLineCount = 186;
extern const char
    *const QvGLSLVariColorMarkerByPointSprite3DVertexShader[QvGLSLVariColorMarkerByPointSprite3DVertexShaderLineCount];
extern const char *const
    QvGLSLVariColorMarkerByPointSprite3DFragmentShader[QvGLSLVariColorMarkerByPointSprite3DFragmentShaderLineCount];

// Textured point sprites sized in pixels or in 3D units.
const int QvGLSLVariColorPointSprite3DVertexShaderLineCount = 113;
const int QvGLSLVariColorPointSprite3DFragmentShaderLineCount = 107;
extern const char *const QvGLSLVariColorPointSprite3DVertexShader[QvGLSLVariColorPointSprite3DVertexShaderLineCount];
extern const char
    *const QvGLSLVariColorPointSprite3DFragmentShader[QvGLSLVariColorPointSprite3DFragmentShaderLineCount];

// A bright core with rays, drawn as offset corners.
const int QvGLSLFlash3DVertexShaderLineCount = 100;
const int QvGLSLFlash3DFragmentShaderLineCount = 135;
extern const char *const QvGLSLFlash3DVertexShader[QvGLSLFlash3DVertexShaderLineCount];
extern const char *const QvGLSLFlash3DFragmentShader[QvGLSLFlash3DFragmentShaderLineCount];

// A bright core with rays, drawn as a point sprite.
const int QvGLSLFlashByPointSprite3DVertexShaderLineCount = 117;
const int QvGLSLFlashByPointSprite3DFragmentShaderLineCount = 136;
extern const char *const QvGLSLFlashByPointSprite3DVertexShader[QvGLSLFlashByPointSprite3DVertexShaderLineCount];
extern const char *const QvGLSLFlashByPointSprite3DFragmentShader[QvGLSLFlashByPointSprite3DFragmentShaderLineCount];
