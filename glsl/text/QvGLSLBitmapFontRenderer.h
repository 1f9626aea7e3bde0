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
    // The line program of DrawColoredTexts, built by BuildLines (0 until
    // then, and when it could not be built): every line of a text one
    // rectangle, whose fragment stage finds the glyph of each of its cells
    // in a row of cell codes.
    GLuint lineProgramIdent;
    GLuint lineVertexShaderIdent;
    GLuint lineFragmentShaderIdent;
    int lineUniformViewportPos;
    int lineUniformAtlasSizePos;
    int lineUniformCodesSizePos;
    int lineUniformCellSizePos;
    int lineUniformAtlasPos;
    int lineUniformCodesPos;
    // The cell codes, one texel a cell (atlas column, atlas row, inked
    // or blank), QvGLSLBitmapFontLineCodeWidth texels a row: a few
    // textures taken in turn, so that a frame's draws do not wait for one
    // another's; each grows (in rows) as a draw needs.
    GLuint lineCodeTextures[4];
    int lineCodeRows[4];
    int lineCodeNext;
    unsigned char *lineCodes;  // the host copy of the rows being written
    int lineCodesCapacity;     // bytes it holds room for
    struct QvGLSLBitmapFontLineVertex *lineVertices;
    int lineVertexCapacity;
};

// Cells per row of the line codes: a longer line is drawn as several.
const int QvGLSLBitmapFontLineCodeWidth = 256;

// One corner of a line's rectangle: its window position (pixels, y up),
// the cell coordinate there (cells along the row of codes, pixels up the
// cell from its bottom edge, the row of codes) and the text's colour.
struct QvGLSLBitmapFontLineVertex {
    float corner[2];
    float cell[3];
    float colour[4];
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
// followed by DrawString would draw it. Once BuildLines has built the line
// program (and while the viewport's origin is the top-left one), every
// line of every text is one rectangle in one vertex buffer, its cells' codes
// in a row of a small texture, and all the texts are one draw call: a
// glyph costs a texel of codes instead of a triangle of its own. Otherwise
// every character of every text goes into one vertex buffer as its
// triangle, and each run of consecutive texts in the same colour is one
// colour upload and its part of the buffer drawn in pieces of 32
// characters (the texts of a run share the pieces, so a group of short
// texts costs a draw call per 32 characters, not one per text). Either way
// the colour uniform keeps the last text's colour, the font program is in
// use afterwards, the attributes point at the batch arrays and texture unit
// 0 is selected with the atlas bound. The buffers are the renderer's own
// and are reused by the next call; they grow when a call needs more room
// (without memory for that, the texts that do not fit are left out).
void QvGLSLBitmapFontRendererDrawColoredTexts(QvGLSLBitmapFontRenderer *renderer,
                                              const QvGLSLBitmapFontColoredText texts[], int count);
// Builds the line program that DrawColoredTexts draws with from then on (a
// program does not need it before its first frame: until then the texts go
// out as triangles). Prints nothing; returns 1 when the program is there,
// 0 when it could not be built (the driver's log goes to standard error)
// and for a null renderer: DrawColoredTexts then goes on as before.
int QvGLSLBitmapFontRendererBuildLines(QvGLSLBitmapFontRenderer *renderer);
// Current cell size; 1 for a null renderer.
int QvGLSLBitmapFontRendererFontWidth(const QvGLSLBitmapFontRenderer *renderer);
int QvGLSLBitmapFontRendererFontHeight(const QvGLSLBitmapFontRenderer *renderer);

// The process-wide renderer.
void QvGLSLCreateDefaultBitmapFontRenderer();
QvGLSLBitmapFontRenderer *QvGLSLDefaultBitmapFontRenderer();
void QvGLSLDeleteDefaultBitmapFontRenderer();
