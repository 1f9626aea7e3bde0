// Vertex and fragment sources of the nine kinds of the 3D renderer family:
// static line arrays (GLSL 1.20) that begin with the common prelude; the
// build puts the version line in front.
#pragma once

// Per-vertex colours, no lighting.
const int QvGLSLVariColor3DVertexShaderLineCount = 151;
const int QvGLSLVariColor3DFragmentShaderLineCount = 117;
extern const char *const QvGLSLVariColor3DVertexShader[QvGLSLVariColor3DVertexShaderLineCount];
extern const char *const QvGLSLVariColor3DFragmentShader[QvGLSLVariColor3DFragmentShaderLineCount];

// Lighting per vertex.
const int QvGLSLVariColorPerVtxShading3DVertexShaderLineCount = 187;
const int QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount = 117;
extern const char *const QvGLSLVariColorPerVtxShading3DVertexShader[QvGLSLVariColorPerVtxShading3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorPerVtxShading3DFragmentShader[QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount];

// Lighting per fragment, with up to three shadow maps.
const int QvGLSLVariColorPerPixShading3DVertexShaderLineCount = 179;
const int QvGLSLVariColorPerPixShading3DFragmentShaderLineCount = 288;
extern const char *const QvGLSLVariColorPerPixShading3DVertexShader[QvGLSLVariColorPerPixShading3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorPerPixShading3DFragmentShader[QvGLSLVariColorPerPixShading3DFragmentShaderLineCount];

// Textured rectangles that turn towards the viewer.
const int QvGLSLVariColorBillBoard3DVertexShaderLineCount = 110;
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
extern const char *const QvGLSLVariColorMarkerByPointSprite3DVertexShader[QvGLSLVariColorMarkerByPointSprite3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorMarkerByPointSprite3DFragmentShader[QvGLSLVariColorMarkerByPointSprite3DFragmentShaderLineCount];

// Textured point sprites sized in pixels or in 3D units.
const int QvGLSLVariColorPointSprite3DVertexShaderLineCount = 113;
const int QvGLSLVariColorPointSprite3DFragmentShaderLineCount = 107;
extern const char *const QvGLSLVariColorPointSprite3DVertexShader[QvGLSLVariColorPointSprite3DVertexShaderLineCount];
extern const char *const QvGLSLVariColorPointSprite3DFragmentShader[QvGLSLVariColorPointSprite3DFragmentShaderLineCount];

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
