// Texture renderer: textured primitives whose corners are placed in 3D space,
// in window pixels, or at a 3D anchor pushed out by a pixel offset; texels
// whose alpha does not exceed a cut-off are dropped. One instance belongs to
// the shared renderer set and lives until the process ends.
#pragma once

#include "QvGLSLEntryPoints.h"

struct QvGLSLTextureRenderer {
    GLuint programIdent;
    GLuint vertexShaderIdent;
    GLuint fragmentShaderIdent;
    GLuint reservedTextureIdent;  // reserved at creation; 0 until then

    // Uniform locations, -1 until located.
    int projectionPos;          // mat4 projection (modes 0 and 2)
    int modelViewPos;           // mat4 modelView (modes 0 and 2)
    int viewportWidPos;         // float viewportWid, pixels
    int viewportHeiPos;         // float viewportHei, pixels
    int texturePos;             // sampler2D texture
    int transformationTypePos;  // int transformationType: placement mode 0, 1 or 2
    int viewportOriginPos;      // int viewportOrigin: 0 y down from the top, else y up
    int alphaCutOffPos;         // float alphaCutOff

    // Attribute locations, -1 until located.
    int vertexPos;    // vec4 vertex: 3D point, or window pixel in mode 1
    int offsetPos;    // vec2 offset: eye-space units in mode 0, pixels otherwise
    int texCoordPos;  // vec2 texCoord
};

// The renderer's shader sources: the prelude and then the stage's own lines.
const int QvGLSLTextureRendererVertexShaderLineCount = 97;
const int QvGLSLTextureRendererFragmentShaderLineCount = 65;
extern const char *const QvGLSLTextureRendererVertexShader[QvGLSLTextureRendererVertexShaderLineCount];
extern const char *const QvGLSLTextureRendererFragmentShader[QvGLSLTextureRendererFragmentShaderLineCount];

// A new renderer, or null when the record cannot be allocated. Builds the
// program (a failed build still yields a renderer), prints the eleven
// locations, reserves a texture with nearest filtering ("Reserve Texture
// Id=%d") and sets the defaults: texture unit 0, mode 1, origin 0, cut-off
// 0.01, the current viewport's size (1 x 1 when it is empty) and identity
// matrices. The caller's current program, active texture unit and unit-0 2D
// binding are left as they were.
QvGLSLTextureRenderer *QvGLSLTextureRendererCreate();

// Creates the shaders and the program, builds them and locates every uniform
// and attribute (called by the creator only).
void QvGLSLTextureRendererCreateProgram(QvGLSLTextureRenderer *renderer);
