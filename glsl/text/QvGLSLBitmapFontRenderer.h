// Bitmap font renderer: draws text in one of the thirteen bitmap fonts from a
// texture atlas, one triangle per character, at window-pixel positions.
//
// Use: Activate, then SetColor, SetViewportSize and DrawString, then
// Deactivate. SetFontSize works on the atlas only and may be called at any
// time with a current context. Activate, Deactivate, DrawString,
// SetViewportSize, FontWidth and FontHeight accept a null renderer;
// SetFontSize and SetColor need a valid one.
#pragma once

#include "QvGLSLEntryPoints.h"

// Characters per batch: a batch is drawn with one call of 3 vertices each.
const int QvGLSLBitmapFontRendererBatchSize = 32;
// The bitmap fonts, one per cell size.
const int QvGLSLBitmapFontCount = 13;

struct QvGLSLBitmapFontRenderer {
    int activated;       // 1 between Activate and Deactivate
    int texWid;          // atlas width in texels, a power of two
    int texHei;          // atlas height in texels, a power of two
    int fontWid;         // cell width of the current font (0 before the first)
    int fontHei;         // cell height of the current font (0 before the first)
    int windowCoord;     // value last given to uniform windowCoord
    int viewportWid;     // value last given to uniform viewportWid
    int viewportHei;     // value last given to uniform viewportHei
    int viewportOrigin;  // value last given to uniform viewportOrigin
    int anchorAtBottom;  // non-zero: a position is the bottom edge of the first line
    float vertexBuf[QvGLSLBitmapFontRendererBatchSize * 3 * 3];
    float texCoordBuf[QvGLSLBitmapFontRendererBatchSize * 3 * 2];
    float texCoordRangeBuf[QvGLSLBitmapFontRendererBatchSize * 3 * 4];
    float pixelOffsetBuf[QvGLSLBitmapFontRendererBatchSize * 3 * 2];
    GLuint programIdent;
    GLuint vertexShaderIdent;
    GLuint fragmentShaderIdent;
    int uniformViewportWidPos;
    int uniformViewportHeiPos;
    int uniformWindowCoordPos;
    int uniformProjectionPos;
    int uniformModelViewPos;
    int uniformColorPos;
    int uniformTexturePos;
    int uniformViewportOriginPos;
    int attribVertexPos;
    int attribPixelOffsetPos;
    int attribTexCoordPos;
    int attribTexCoordRangePos;
    GLuint fontTextureIdent;  // the atlas texture
    // The vertex buffer of DrawColoredTexts, beside the batch arrays: kept
    // from draw to draw and only ever grown, so that drawing allocates
    // nothing once it has held the largest frame. Null until first needed.
    struct QvGLSLBitmapFontVertex *coloredVertices;
    int coloredCapacity;  // vertices it holds room for
    // Every atlas built so far, one per cell size, the first in the texture
    // made at creation: SetFontSize takes a font's atlas again instead of
    // building it anew, and fontTextureIdent names the current font's.
    struct QvGLSLBitmapFontAtlas {
        int fontWid, fontHei;
        int texWid, texHei;
        GLuint textureIdent;
    } atlases[QvGLSLBitmapFontCount];
    int atlasCount;
};

// One vertex of the DrawColoredTexts buffer: the four attributes of one
// corner of a character's triangle, interleaved.
struct QvGLSLBitmapFontVertex {
    float vertex[3];
    float pixelOffset[2];
    float texCoord[2];
    float texCoordRange[4];
};

// The renderer's own shader sources, compiled as they are (no version line,
// no prelude). The vertex array ends with an empty entry.
const int QvGLSLBitmapFontRendererVertexShaderLineCount = 41;
const int QvGLSLBitmapFontRendererFragmentShaderLineCount = 25;
extern const char *const QvGLSLBitmapFontRendererVertexShader[QvGLSLBitmapFontRendererVertexShaderLineCount];
extern const char *const QvGLSLBitmapFontRendererFragmentShader[QvGLSLBitmapFontRendererFragmentShaderLineCount];

// A new renderer with the 12 x 16 font, white, in window coordinates for the
// current viewport; prints its compile, link and location report. Null only
// when memory for the record runs out.
QvGLSLBitmapFontRenderer *QvGLSLBitmapFontRendererCreate();
// Frees the program, the shaders, the atlas texture and the record; an active
// renderer is deactivated first, so that no attribute array stays enabled on
// the freed batch arrays. Null is ignored.
void QvGLSLBitmapFontRendererDelete(QvGLSLBitmapFontRenderer *renderer);

// Chooses the font for the requested height (the width is not used) and
// builds its atlas when the cell size changes to one not built before; a
// font chosen again gets the atlas built for it then (the texture named by
// fontTextureIdent changes with the font).
void QvGLSLBitmapFontRendererSetFontSize(QvGLSLBitmapFontRenderer *renderer, int requestedWid, int requestedHei);
// Puts the renderer's program in use; returns the program current before.
GLuint QvGLSLBitmapFontRendererActivate(QvGLSLBitmapFontRenderer *renderer);
void QvGLSLBitmapFontRendererDeactivate(QvGLSLBitmapFontRenderer *renderer);
void QvGLSLBitmapFontRendererSetColor(QvGLSLBitmapFontRenderer *renderer, unsigned char red, unsigned char green,
                                      unsigned char blue, unsigned char alpha);
void QvGLSLBitmapFontRendererSetViewportSize(QvGLSLBitmapFontRenderer *renderer, int wid, int hei);
// Draws a NUL-terminated text with the bottom-left corner of its first line
// at window pixel (x, y) (y downwards). Line feed starts a new line one cell
// lower, tab advances four cells. The printable ASCII codes 33 to 126 and the
// JIS X 0201 katakana 0xA1 to 0xDF (QvGLSLJisX0201FromUtf8 makes them from
// UTF-8) draw their glyphs; every other byte is one blank cell. Nothing is
// drawn while the viewport size is zero.
void QvGLSLBitmapFontRendererDrawString(QvGLSLBitmapFontRenderer *renderer, int x, int y, const char *text);
// One text of a group drawn together: a NUL-terminated text (null draws
// nothing) with the bottom-left corner of its first line at window pixel
// (x, y).
struct QvGLSLBitmapFontText {
    int x;
    int y;
    const char *text;
};
// Draws the texts in order in the current colour, each exactly as
// DrawString would draw it, with one difference: the characters of all the
// texts share the batches, so a group of short texts costs one draw call per
// 32 characters of the whole group instead of at least one per text.
void QvGLSLBitmapFontRendererDrawTexts(QvGLSLBitmapFontRenderer *renderer, const QvGLSLBitmapFontText texts[],
                                       int count);
// One text of a frame, with its colour (bytes, as SetColor takes them).
struct QvGLSLBitmapFontColoredText {
    int x;
    int y;
    const char *text;  // NUL-terminated; null draws nothing
    unsigned char red, green, blue, alpha;
};
// Draws the texts in order, each in its own colour and exactly as SetColor
// followed by DrawString would draw it: every character of every text goes
// into one vertex buffer, and each run of consecutive texts in the same
// colour is one colour upload and its part of the buffer drawn in pieces of
// 32 characters (the texts of a run share the pieces, so a group of short
// texts costs a draw call per 32 characters, not one per text). The colour uniform keeps the last run's colour. The buffer is the
// renderer's own and is reused by the next call; it grows when a call needs
// more room (without memory for that, the texts that do not fit are left
// out).
void QvGLSLBitmapFontRendererDrawColoredTexts(QvGLSLBitmapFontRenderer *renderer,
                                              const QvGLSLBitmapFontColoredText texts[], int count);
// Current cell size; 1 for a null renderer.
int QvGLSLBitmapFontRendererFontWidth(const QvGLSLBitmapFontRenderer *renderer);
int QvGLSLBitmapFontRendererFontHeight(const QvGLSLBitmapFontRenderer *renderer);

// The process-wide renderer.
void QvGLSLCreateDefaultBitmapFontRenderer();
QvGLSLBitmapFontRenderer *QvGLSLDefaultBitmapFontRenderer();
void QvGLSLDeleteDefaultBitmapFontRenderer();
