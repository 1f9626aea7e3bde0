// Vertex and fragment sources of the nine kinds of the 3D renderer family,
// each the prelude followed by the stage's own lines (GLSL 1.20; the build
// puts the version line in front). Built on first use and kept for the life
// of the process.
#pragma once

#include "QvGLSLShaderLines.h"

#include <vector>

// Per-vertex colours, no lighting.
const std::vector<const char *> &QvGLSLVariColor3DVertexShader();
const std::vector<const char *> &QvGLSLVariColor3DFragmentShader();

// Lighting per vertex.
const std::vector<const char *> &QvGLSLVariColorPerVtxShading3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorPerVtxShading3DFragmentShader();

// Lighting per fragment, with up to three shadow maps.
const std::vector<const char *> &QvGLSLVariColorPerPixShading3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorPerPixShading3DFragmentShader();

// Textured rectangles that turn towards the viewer.
const std::vector<const char *> &QvGLSLVariColorBillBoard3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorBillBoard3DFragmentShader();

// Pixel-sized marker shapes: offset corners, and point sprites.
const std::vector<const char *> &QvGLSLVariColorMarker3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorMarker3DFragmentShader();
const std::vector<const char *> &QvGLSLVariColorMarkerByPointSprite3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorMarkerByPointSprite3DFragmentShader();

// Textured point sprites sized in pixels or in 3D units.
const std::vector<const char *> &QvGLSLVariColorPointSprite3DVertexShader();
const std::vector<const char *> &QvGLSLVariColorPointSprite3DFragmentShader();

// A bright core with rays: offset corners, and point sprites.
const std::vector<const char *> &QvGLSLFlash3DVertexShader();
const std::vector<const char *> &QvGLSLFlash3DFragmentShader();
const std::vector<const char *> &QvGLSLFlashByPointSprite3DVertexShader();
const std::vector<const char *> &QvGLSLFlashByPointSprite3DFragmentShader();
