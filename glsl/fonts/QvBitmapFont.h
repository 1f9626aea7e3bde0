// The thirteen fixed-size monochrome bitmap fonts and the glyph rasteriser.
//
// Each font has a designed glyph for the printable ASCII codes 33 to 126 and
// for the JIS X 0201 katakana 0xA1 to 0xDF (｡｢｣､･ｦｧ … ﾜﾝﾞﾟ, as the FM-7 shows
// kana); every other code has a blank glyph. The kana stand on the capitals'
// baseline and reach up to their top row.
//
// A glyph bitmap is `height` rows of 4 bytes (one 32-bit word per row; every
// cell here is at most 32 pixels wide). Row 0 is the bottom row of the
// character as shown on screen, the last row its top. Within a row bit 7 of
// the first byte is the leftmost pixel; a set bit is an inked pixel. Bits
// beyond the cell width are ignored.
#pragma once

// Glyph table: 256 pointers, indexed by character code, each to 4 * height bytes.
typedef const unsigned char *const *QvBitmapFontGlyphTable;

struct QvBitmapFont {
    int width;                      // cell width in pixels
    int height;                     // cell height in pixels
    QvBitmapFontGlyphTable glyphs;  // 256 glyph bitmaps
};

extern const QvBitmapFont QvBitmapFont6x7;
extern const QvBitmapFont QvBitmapFont6x8;
extern const QvBitmapFont QvBitmapFont7x10;
extern const QvBitmapFont QvBitmapFont8x12;
extern const QvBitmapFont QvBitmapFont10x14;
extern const QvBitmapFont QvBitmapFont12x16;
extern const QvBitmapFont QvBitmapFont16x20;
extern const QvBitmapFont QvBitmapFont16x24;
extern const QvBitmapFont QvBitmapFont20x28;
extern const QvBitmapFont QvBitmapFont20x32;
extern const QvBitmapFont QvBitmapFont24x40;
extern const QvBitmapFont QvBitmapFont28x44;
extern const QvBitmapFont QvBitmapFont32x48;

// The font chosen for a requested character height: the smallest whose
// height bound (7, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 44) is not below
// the request; above 44 the 32 x 48 font; zero and negative take 6 x 7.
const QvBitmapFont &QvBitmapFontForHeight(int requestedHeight);

// Writes the glyphs of a NUL-terminated string into an RGBA buffer of
// bufferWid x bufferHei pixels (pixel (px, py) is the 4 bytes at
// (py * bufferWid + px) * 4, row 0 first), the first glyph's bottom-left
// cell corner at (x, y), each inked pixel in the given colour. Glyphs are
// clipped at every edge of the buffer; nothing outside it is written. A null
// text, buffer or glyph table, or a buffer or cell size of zero or less,
// writes nothing. Returns 0.
int QvBitmapFontRasterize(const char *text, unsigned char red, unsigned char green, unsigned char blue,
                          unsigned char alpha, unsigned char *rgba, int bufferWid, int bufferHei, int x, int y,
                          QvBitmapFontGlyphTable glyphs, int cellWid, int cellHei);
