// Plain 2D renderer: flat-coloured 2D primitives from client-side arrays of
// points, through a transform from window pixels to clip space.
//
// Use: Activate, SetWindowTransform, then any number of SetColor and Draw,
// then Deactivate. No operation checks for a null renderer.
#pragma once

#include "QvGLSLEntryPoints.h"

struct Plain2DRenderer {
    int activated;          // 1 between Activate and Deactivate
    int colorArrayEnabled;  // 1 while the colorIn attribute array is enabled
    GLuint programIdent;
    GLuint vertexShaderIdent;
    GLuint fragmentShaderIdent;
    int transformPos;     // uniform transform
    float transform[16];  // last matrix uploaded to transform, column-major
    int useTexturePos;    // uniform useTexture
    int textureIdentPos;  // uniform textureIdent
    float color[4];       // red, green, blue, alpha for the next draw, 0.0 to 1.0
    int vertexPos;        // attribute vertex
    int colorInPos;       // attribute colorIn
    int pointSizePos;     // attribute pointSizeIn
    int texCoordPos;      // attribute texCoordIn
};

// The renderer's shader sources: the prelude and then the stage's own lines.
const int QvGLSLPlain2DRendererVertexShaderLineCount = 66;
const int QvGLSLPlain2DRendererFragmentShaderLineCount = 61;
extern const char *const QvGLSLPlain2DRendererVertexShader[QvGLSLPlain2DRendererVertexShaderLineCount];
extern const char *const QvGLSLPlain2DRendererFragmentShader[QvGLSLPlain2DRendererFragmentShaderLineCount];

// A new renderer with its program built and identity transform, or null when
// memory runs out. Prints the build report and the "Verify locations" block.
Plain2DRenderer *QvGLSLPlain2DRendererCreate();
// Builds the program and fills the locations (called by the creator).
void QvGLSLPlain2DRendererCreateProgram(Plain2DRenderer *renderer);
// Frees the program, the shaders and the record; an active renderer is
// deactivated first. Null is ignored.
void QvGLSLPlain2DRendererDelete(Plain2DRenderer *renderer);

// Puts the renderer's program in use; returns the program current before.
GLuint QvGLSLPlain2DRendererActivate(Plain2DRenderer *renderer);
// Maps window pixels of the current viewport to clip space: (0, 0) is the
// top-left corner when topLeftOrigin is non-zero, else the bottom-left. For
// an empty viewport the transform puts every point outside the clip volume,
// so that nothing is drawn.
void QvGLSLPlain2DRendererSetWindowTransform(Plain2DRenderer *renderer, int topLeftOrigin);
void QvGLSLPlain2DRendererSetColor(Plain2DRenderer *renderer, float red, float green, float blue, float alpha);
// Draws count points (x, y pairs) with the given OpenGL primitive mode.
void QvGLSLPlain2DRendererDraw(Plain2DRenderer *renderer, GLenum mode, int count, const float points[]);
// Disables the renderer's attribute arrays; the previous program is not put back.
void QvGLSLPlain2DRendererDeactivate(Plain2DRenderer *renderer);
