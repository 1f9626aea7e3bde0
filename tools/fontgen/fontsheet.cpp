// fontsheet: draws every printable character of each bitmap font (ASCII and
// the JIS X 0201 katakana) with QvBitmapFontRasterize and writes one enlarged
// picture per size (PPM).
//
//   fontsheet <output dir> [scale]
//
// Cells are laid on a light checkerboard so the cell edges, the blank right
// column(s) and the baseline can be checked; below the table plain text lines
// show the font as it reads in running text, the kana as the FM-7 writes them
// (a voiced kana is its kana and the mark, two cells), and kana beside the
// ASCII characters they could be taken for.
#include "QvBitmapFont.h"
#include "QvGLSLJisX0201.h"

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

// UTF-8; drawn through the same conversion as the program's kana.
const char *const kSamples[] = {
    "The quick brown fox jumps over the lazy dog.",
    "kya tsu Shift+3 {a[b](c)} @_| gjpqy 0O 1lI",
    "ニャンギョウザ、「パピプペポ」・ヴァイオリン。",
    "I ﾆ Shift+7 ｬ @ ﾞ ｿﾝｼﾂ -ｰ =ﾆ Oﾛ Iｴ ^ﾍ tﾅ ﾄ",
};
const int kSampleCount = sizeof kSamples / sizeof kSamples[0];

const int kPerLine = 32;
const int kMargin = 1;  // cells around the table

// The codes of the table: ASCII from '!' to '~', then the katakana 0xA1-0xDF
// from a new line.
std::vector<std::string> TableLines()
{
    std::vector<std::string> lines;
    for (int first : {33, 0xA1}) {
        const int last = first == 33 ? 126 : 0xDF;
        for (int c = first; c <= last; c += kPerLine) {
            std::string text;
            for (int k = c; k <= last && k < c + kPerLine; ++k)
                text += static_cast<char>(k);
            lines.push_back(text);
        }
    }
    return lines;
}

bool WriteSheet(const std::string &path, const QvBitmapFont &f, int scale)
{
    const std::vector<std::string> table = TableLines();
    const int lines = static_cast<int>(table.size());
    const int cols = 44 + 2 * kMargin;  // wide enough for the longest sample
    const int rows = lines + 1 + kSampleCount + 2 * kMargin;
    const int wid = cols * f.width, hei = rows * f.height;
    std::vector<unsigned char> rgba(static_cast<size_t>(wid * hei * 4), 255);

    // Checkerboard under the character table; the buffer is bottom row first.
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < static_cast<int>(table[static_cast<size_t>(line)].size()); ++i) {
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
        QvBitmapFontRasterize(table[static_cast<size_t>(line)].c_str(), 0, 0, 0, 255, rgba.data(), wid, hei,
                              kMargin * f.width, hei - (kMargin + line + 1) * f.height, f.glyphs, f.width, f.height);
    }
    for (int s = 0; s < kSampleCount; ++s) {
        const std::string text = QvGLSLJisX0201FromUtf8(kSamples[s]);
        QvBitmapFontRasterize(text.c_str(), 0, 0, 160, 255, rgba.data(), wid, hei, kMargin * f.width,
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
