// fontsheet: draws every printable character of each bitmap font with
// QvBitmapFontRasterize and writes one enlarged picture per size (PPM).
//
//   fontsheet <output dir> [scale]
//
// Cells are laid on a light checkerboard so the cell edges, the blank right
// column(s) and the baseline can be checked; below the table two plain text
// lines show the font as it reads in running text.
#include "QvBitmapFont.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Named {
    const char *name;
    const QvBitmapFont *font;
};

const Named kFonts[] = {
    {"6x7", &QvBitmapFont6x7},     {"6x8", &QvBitmapFont6x8},     {"7x10", &QvBitmapFont7x10},
    {"8x12", &QvBitmapFont8x12},   {"10x14", &QvBitmapFont10x14}, {"12x16", &QvBitmapFont12x16},
    {"16x20", &QvBitmapFont16x20}, {"16x24", &QvBitmapFont16x24}, {"20x28", &QvBitmapFont20x28},
    {"20x32", &QvBitmapFont20x32}, {"24x40", &QvBitmapFont24x40}, {"28x44", &QvBitmapFont28x44},
    {"32x48", &QvBitmapFont32x48},
};

const char *const kSamples[] = {
    "The quick brown fox jumps over the lazy dog.",
    "kya tsu Shift+3 {a[b](c)} @_| gjpqy 0O 1lI",
};

const int kPerLine = 32;
const int kMargin = 1;  // cells around the table

bool WriteSheet(const std::string &path, const QvBitmapFont &f, int scale)
{
    const int lines = (126 - 33 + kPerLine) / kPerLine;
    const int cols = 44 + 2 * kMargin;  // wide enough for the longest sample
    const int rows = lines + 1 + 2 + 2 * kMargin;
    const int wid = cols * f.width, hei = rows * f.height;
    std::vector<unsigned char> rgba(static_cast<size_t>(wid * hei * 4), 255);

    // Checkerboard under the character table; the buffer is bottom row first.
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < kPerLine; ++i) {
            int cx = (kMargin + i) * f.width;
            int cy = hei - (kMargin + line + 1) * f.height;
            unsigned char shade = (line + i) % 2 ? 225 : 245;
            for (int y = cy; y < cy + f.height; ++y)
                for (int x = cx; x < cx + f.width; ++x)
                    for (int k = 0; k < 3; ++k)
                        rgba[static_cast<size_t>((y * wid + x) * 4 + k)] = shade;
        }
    }
    for (int line = 0; line < lines; ++line) {
        std::string text;
        for (int c = 33 + line * kPerLine; c <= 126 && c < 33 + (line + 1) * kPerLine; ++c)
            text += static_cast<char>(c);
        QvBitmapFontRasterize(text.c_str(), 0, 0, 0, 255, rgba.data(), wid, hei, kMargin * f.width,
                              hei - (kMargin + line + 1) * f.height, f.glyphs, f.width, f.height);
    }
    for (int s = 0; s < 2; ++s) {
        QvBitmapFontRasterize(kSamples[s], 0, 0, 160, 255, rgba.data(), wid, hei, kMargin * f.width,
                              hei - (kMargin + lines + 2 + s) * f.height, f.glyphs, f.width, f.height);
    }

    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", wid * scale, hei * scale);
    for (int y = hei * scale - 1; y >= 0; --y) {  // PPM is top row first
        for (int x = 0; x < wid * scale; ++x) {
            const unsigned char *p = &rgba[static_cast<size_t>(((y / scale) * wid + x / scale) * 4)];
            std::fwrite(p, 1, 3, out);
        }
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fontsheet <output dir> [scale]\n");
        return 2;
    }
    // Default: enlarge each sheet as far as a 1568 pixel wide screen allows, at least 2x.
    const int fixedScale = argc > 2 ? std::atoi(argv[2]) : 0;
    for (const Named &n : kFonts) {
        std::string path = std::string(argv[1]) + "/font-" + n.name + ".ppm";
        int scale = fixedScale > 0 ? fixedScale : 1568 / (46 * n.font->width);
        if (scale < 2)
            scale = 2;
        if (!WriteSheet(path, *n.font, scale)) {
            std::fprintf(stderr, "fontsheet: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
