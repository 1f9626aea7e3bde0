// The glyph rasteriser with any position, buffer size, string and font. The
// buffer sits between two guard bands inside one allocation: no guard byte may
// change, and the buffer must hold exactly what a plain per-pixel drawing of
// the same glyphs gives (inked pixels in the colour, everything else as it was).
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "QvBitmapFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const QvBitmapFont *const kFonts[] = {
    &QvBitmapFont6x7,   &QvBitmapFont6x8,   &QvBitmapFont7x10,  &QvBitmapFont8x12,  &QvBitmapFont10x14,
    &QvBitmapFont12x16, &QvBitmapFont16x20, &QvBitmapFont16x24, &QvBitmapFont20x28, &QvBitmapFont20x32,
    &QvBitmapFont24x40, &QvBitmapFont28x44, &QvBitmapFont32x48,
};

constexpr std::size_t GUARD_BYTES = 4096;
constexpr unsigned char GUARD_FILL = 0xA5;
// Buffers up to 256 x 256 pixels keep every run small.
constexpr int MAX_SIDE = 256;

// A buffer side: mostly small, sometimes up to MAX_SIDE, zero or negative.
int Side(FuzzInput &in)
{
    const std::uint8_t mode = in.Byte();
    if (mode < 8)
        return -int(in.U16());
    if (mode < 16)
        return 0;
    if (mode < 200)
        return 1 + int(in.Byte() % 64);
    return 1 + int(in.U16() % MAX_SIDE);
}

// A position: near the buffer most of the time, anywhere in the int range otherwise.
int Position(FuzzInput &in)
{
    const std::uint8_t mode = in.Byte();
    if (mode < 200)
        return int(std::int16_t(in.U16())) % 400;
    return in.I32();
}

FUZZ_NO_COVERAGE bool Inked(const QvBitmapFont &font, unsigned char c, int row, int column)
{
    const unsigned char *glyph = font.glyphs[c];
    if (glyph == nullptr)
        return false;
    const int rowBytes = (font.width + 31) / 32 * 4;
    return (glyph[row * rowBytes + column / 8] >> (7 - column % 8)) & 1;
}

// What the buffer must hold afterwards: each inked glyph pixel at (pen + k, y + r)
// that lies inside the buffer takes the colour.
FUZZ_NO_COVERAGE void Expect(std::vector<unsigned char> &pixels, int wid, int hei, const std::string &text, int x,
                             int y, const QvBitmapFont &font, const unsigned char colour[4])
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long pen = static_cast<long long>(x) + static_cast<long long>(i) * font.width;
        if (pen >= wid || pen + font.width <= 0)
            continue;
        for (int r = 0; r < font.height; ++r) {
            const long long py = static_cast<long long>(y) + r;
            if (py < 0 || py >= hei)
                continue;
            for (int k = 0; k < font.width; ++k) {
                const long long px = pen + k;
                if (px < 0 || px >= wid || !Inked(font, static_cast<unsigned char>(text[i]), r, k))
                    continue;
                for (int b = 0; b < 4; ++b)
                    pixels[std::size_t((py * wid + px) * 4 + b)] = colour[b];
            }
        }
    }
}

FUZZ_NO_COVERAGE void FillPixels(unsigned char *pixels, std::size_t count, unsigned char first)
{
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<unsigned char>(first + i);
}

// Index of the first byte of `bytes` that differs from `expected` (or from
// `fill` when `expected` is null); `count` when none does.
FUZZ_NO_COVERAGE std::size_t FirstDifference(const unsigned char *bytes, const unsigned char *expected,
                                             unsigned char fill, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != (expected ? expected[i] : fill))
            return i;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const QvBitmapFont &font = *kFonts[in.Below(sizeof kFonts / sizeof kFonts[0])];
    const int wid = Side(in);
    const int hei = Side(in);
    const int x = Position(in);
    const int y = Position(in);
    unsigned char colour[4];
    for (unsigned char &c : colour)
        c = in.Byte();
    // Degenerate calls: no text, no glyph table, or an empty cell.
    const std::uint8_t degenerate = in.Byte();
    const bool nullText = degenerate == 1;
    const bool nullGlyphs = degenerate == 2;
    const int cellWid = degenerate == 3 ? -int(in.Byte()) : font.width;
    const int cellHei = degenerate == 4 ? -int(in.Byte()) : font.height;
    const unsigned char background = in.Byte();
    const std::string text = in.Rest();  // any bytes; the rasteriser stops at the first NUL

    const std::size_t pixelBytes = wid > 0 && hei > 0 ? std::size_t(wid) * std::size_t(hei) * 4 : 0;
    std::vector<unsigned char> memory(GUARD_BYTES + pixelBytes + GUARD_BYTES, GUARD_FILL);
    FillPixels(memory.data() + GUARD_BYTES, pixelBytes, background);
    std::vector<unsigned char> expected(memory.begin() + GUARD_BYTES, memory.begin() + GUARD_BYTES + pixelBytes);

    const std::string drawn = text.substr(0, text.find('\0'));
    const bool drawsNothing = nullText || nullGlyphs || cellWid <= 0 || cellHei <= 0 || pixelBytes == 0;
    if (!drawsNothing)
        Expect(expected, wid, hei, drawn, x, y, font, colour);

    const int result = QvBitmapFontRasterize(nullText ? nullptr : text.c_str(), colour[0], colour[1], colour[2],
                                             colour[3], memory.data() + GUARD_BYTES, wid, hei, x, y,
                                             nullGlyphs ? nullptr : font.glyphs, cellWid, cellHei);
    FUZZ_CHECK(result == 0, "returned " + std::to_string(result));

    const std::size_t before = FirstDifference(memory.data(), nullptr, GUARD_FILL, GUARD_BYTES);
    FUZZ_CHECK(before == GUARD_BYTES,
               "guard byte " + std::to_string(GUARD_BYTES - before) + " before the buffer changed");
    const std::size_t after =
        FirstDifference(memory.data() + GUARD_BYTES + pixelBytes, nullptr, GUARD_FILL, GUARD_BYTES);
    FUZZ_CHECK(after == GUARD_BYTES, "guard byte " + std::to_string(after) + " after the buffer changed");

    const std::size_t i = FirstDifference(memory.data() + GUARD_BYTES, expected.data(), 0, pixelBytes);
    if (i < pixelBytes) {
        const std::size_t pixel = i / 4;
        FUZZ_CHECK(false, "pixel (" + std::to_string(pixel % std::size_t(wid)) + ", " +
                              std::to_string(pixel / std::size_t(wid)) + ") byte " + std::to_string(i % 4) + " is " +
                              std::to_string(memory[GUARD_BYTES + i]) + ", expected " + std::to_string(expected[i]) +
                              "; font " + std::to_string(font.width) + "x" + std::to_string(font.height) + ", buffer " +
                              std::to_string(wid) + "x" + std::to_string(hei) + ", at (" + std::to_string(x) + ", " +
                              std::to_string(y) + ")");
    }
    return 0;
}
