// Font choice by height and the glyph rasteriser.
#include "QvBitmapFont.h"

namespace {

struct FontChoice {
    int maxHeight;  // largest requested height that takes this font
    const QvBitmapFont *font;
};

// Smallest first; requests above the last bound take QvBitmapFont32x48.
const FontChoice kFontChoices[] = {
    {7, &QvBitmapFont6x7},    {8, &QvBitmapFont6x8},    {10, &QvBitmapFont7x10},  {12, &QvBitmapFont8x12},
    {14, &QvBitmapFont10x14}, {16, &QvBitmapFont12x16}, {20, &QvBitmapFont16x20}, {24, &QvBitmapFont16x24},
    {28, &QvBitmapFont20x28}, {32, &QvBitmapFont20x32}, {40, &QvBitmapFont24x40}, {44, &QvBitmapFont28x44},
};

// Bytes per glyph row: rows are padded to whole 32-bit words.
int RowBytes(int cellWid)
{
    return (cellWid + 31) / 32 * 4;
}

}  // namespace

const QvBitmapFont &QvBitmapFontForHeight(int requestedHeight)
{
    for (const FontChoice &choice : kFontChoices) {
        if (requestedHeight <= choice.maxHeight) {
            return *choice.font;
        }
    }
    return QvBitmapFont32x48;
}

int QvBitmapFontRasterize(const char *text, unsigned char red, unsigned char green, unsigned char blue,
                          unsigned char alpha, unsigned char *rgba, int bufferWid, int bufferHei, int x, int y,
                          QvBitmapFontGlyphTable glyphs, int cellWid, int cellHei)
{
    // Nothing to draw into, nothing to draw with, or nothing to draw.
    if (text == nullptr || rgba == nullptr || glyphs == nullptr || bufferWid <= 0 || bufferHei <= 0 || cellWid <= 0 ||
        cellHei <= 0) {
        return 0;
    }

    const int rowBytes = RowBytes(cellWid);
    // Bottom glyph rows that fall below buffer row 0 are never written.
    // Positions are widened so that -y, x + cell width and the pen's advance
    // cannot overflow at the ends of the int range.
    const long long skip = y < 0 ? -static_cast<long long>(y) : 0;

    long long penX = x;
    for (const char *p = text; *p != '\0'; ++p, penX += cellWid) {
        if (penX + cellWid <= 0) {
            continue;  // wholly left of the buffer
        }
        if (penX >= bufferWid) {
            break;  // this and every later glyph lie wholly right of the buffer
        }
        const unsigned char *glyph = glyphs[static_cast<unsigned char>(*p)];
        if (glyph == nullptr) {
            continue;
        }
        for (long long r = skip; r < cellHei; ++r) {
            const long long py = static_cast<long long>(y) + r;
            if (py >= bufferHei) {
                break;
            }
            const unsigned char *row = glyph + r * rowBytes;
            for (int k = 0; k < cellWid; ++k) {
                const long long px = penX + k;
                if (px < 0) {
                    continue;
                }
                if (px >= bufferWid) {
                    break;
                }
                if ((row[k >> 3] & (0x80 >> (k & 7))) == 0) {
                    continue;
                }
                unsigned char *dst = rgba + (py * bufferWid + px) * 4;
                dst[0] = red;
                dst[1] = green;
                dst[2] = blue;
                dst[3] = alpha;
            }
        }
    }
    return 0;
}
