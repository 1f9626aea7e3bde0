// What one full redraw of the converter panel costs against the cheapest
// frame the same window can present (a clear and a swap). The window, the
// renderers, the font and the panel are set up as the converter program does,
// and "ja" is typed eleven times so that all 32 keystroke labels hold text.
// Every timed frame ends with glFinish, so the GPU's work is inside the time.
//
//
// BM_PanelRedraw redraws the whole panel as it opens, in the converter
// view, as the program does when the system asks for a repaint (cleared and
// drawn in full); BM_PanelRedrawView/V/S each view with and without a status
// line.
//
// BM_PanelKeyFrame/V is the frame of one keystroke in view V as the program
// draws it: "a" and BackSpace in turn, each followed by its frame, which
// draws over the last frame only the widgets that changed.
//
// BM_PanelRedrawTyped/N redraws the whole of a panel into which N
// characters of romaji were typed: the cost of a frame late in a long
// session against early in one (the committed line grows with every chunk;
// only its first few dozen characters fit in the window). The short session
// is long enough to fill every keystroke label and the committed line, so
// that both frames show the same glyphs; the counter "glyphs" says how many.
//
// BM_PanelKeystroke/N types "k", "a" (a commit) and takes both back with two
// Backspaces into a panel with N committed chunks behind, all of its lines
// and labels written as the window writes them: what one keystroke costs
// late in a long session against early in one.
//
// BM_PanelGlyphsOnly/V presents the texts of view V alone, drawn as the
// panel draws them (one call of the font renderer): the part of the redraw
// that its glyphs set.
//
// BM_PanelFramesOnly/V presents the frames of view V alone: the blue
// outlines of its buttons and check boxes as the sides of their rectangles
// in one line draw, and the fills of its checked boxes in one triangle
// draw per colour. With BM_PanelGlyphsOnly it splits the whole redraw into
// what its two renderers cost.
//
// Google Benchmark prints its report on standard output together with the
// renderers' build lines; use --benchmark_out=FILE for a clean report.
#include <benchmark/benchmark.h>

#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLPlain2DRenderer.h"
#include "QvGLSLRendererSet.h"
#include "TavikCheckBox.h"
#include "TavikPushButton.h"
#include "TavikTextPlacement.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

ConverterPanel *benchPanel = nullptr;

// A sentence of plain romaji, typed over and over for the long sessions.
constexpr const char *SESSION_ROMAJI = "watashihanihongowohanashimasu";
constexpr int SESSION_LENGTHS[] = {95, 100000};
std::map<long, std::unique_ptr<ConverterPanel>> sessionPanels;

std::vector<QvGLSLBitmapFontColoredText> PanelTexts(const ConverterPanel &panel);
int GlyphCount(const std::vector<QvGLSLBitmapFontColoredText> &texts);

void BM_PanelRedraw(benchmark::State &state)
{
    for (auto _ : state) {
        benchPanel->needRedraw = true;
        RedrawConverterWindow(*benchPanel, true);
        glFinish();
    }
}
BENCHMARK(BM_PanelRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PanelRedrawTyped(benchmark::State &state)
{
    ConverterPanel &panel = *sessionPanels.at(long(state.range(0)));
    for (auto _ : state) {
        panel.needRedraw = true;
        RedrawConverterWindow(panel, true);
        glFinish();
    }
    // The glyphs the frame draws: the two sessions show different numbers
    // of keystroke labels, which the time follows.
    state.counters["glyphs"] = double(GlyphCount(PanelTexts(panel)));
}
BENCHMARK(BM_PanelRedrawTyped)
    ->Arg(SESSION_LENGTHS[0])
    ->Arg(SESSION_LENGTHS[1])
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

constexpr int HISTORY_CHUNKS[] = {10, 10000};
std::map<long, std::unique_ptr<ConverterPanel>> historyPanels;

void BM_PanelKeystroke(benchmark::State &state)
{
    ConverterPanel &panel = *historyPanels.at(long(state.range(0)));
    for (auto _ : state) {
        panel.converter.TypeCharacter('k');
        panel.converter.TypeCharacter('a');
        panel.converter.Backspace();
        panel.converter.Backspace();
        benchmark::DoNotOptimize(panel.kanaLabel->text.data());
    }
    if (panel.converter.committedChunks().size() != size_t(state.range(0)))
        state.SkipWithError("history changed size");
    state.counters["keystrokes"] = benchmark::Counter(4.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PanelKeystroke)
    ->Arg(HISTORY_CHUNKS[0])
    ->Arg(HISTORY_CHUNKS[1])
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PanelKeyFrame(benchmark::State &state)
{
    ConverterPanel &panel = *benchPanel;
    SetConverterView(panel, state.range(0) ? ConverterView::Kana : ConverterView::Converter);
    RedrawConverterWindow(panel, true);  // the frame the first key draws over
    glFinish();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            panel.converter.Backspace();
        else
            panel.converter.TypeCharacter('a');
        typed = !typed;
        RedrawConverterWindow(panel);
        glFinish();
    }
    if (typed)
        panel.converter.Backspace();
    SetConverterView(panel, ConverterView::Converter);
}
BENCHMARK(BM_PanelKeyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The redraw of each view (0: the converter view, 1: the kana view), with
// the status line empty (0) or saying something (1): the converter view
// draws its status line in a font of its own, which costs the font
// renderer two switches of its atlas per frame.
void BM_PanelRedrawView(benchmark::State &state)
{
    ConverterPanel &panel = *benchPanel;
    SetConverterView(panel, state.range(0) ? ConverterView::Kana : ConverterView::Converter);
    SetStatusLine(panel, state.range(1) ? "typing 33 keys in 3 s: click into the emulator" : "");
    for (auto _ : state) {
        panel.needRedraw = true;
        RedrawConverterWindow(panel, true);
        glFinish();
    }
    SetConverterView(panel, ConverterView::Converter);
    SetStatusLine(panel, "");
}
BENCHMARK(BM_PanelRedrawView)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor the glyphs set: the frame of each view (0: the converter view, 1:
// the kana view) with nothing but the panel's texts, in their colours, in one
// call of the font renderer, as the panel draws them. What the full redraw
// costs beyond this is everything but the glyphs.

void BM_PanelGlyphsOnly(benchmark::State &state)
{
    ConverterPanel &panel = *benchPanel;
    SetConverterView(panel, state.range(0) ? ConverterView::Kana : ConverterView::Converter);
    const std::vector<QvGLSLBitmapFontColoredText> texts = PanelTexts(panel);
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererDrawColoredTexts(font, texts.data(), int(texts.size()));
        QvGLSLBitmapFontRendererDeactivate(font);
        KuSwapBuffers();
        glFinish();
    }
    state.counters["glyphs"] = double(GlyphCount(texts));
    SetConverterView(panel, ConverterView::Converter);
}
BENCHMARK(BM_PanelGlyphsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PanelFramesOnly(benchmark::State &state)
{
    ConverterPanel &panel = *benchPanel;
    SetConverterView(panel, state.range(0) ? ConverterView::Kana : ConverterView::Converter);
    // The rectangles as the widgets have them: an outline for every button
    // and check box, a fill in the widget colour for a checked box.
    std::vector<float> sides;
    std::map<std::vector<float>, std::vector<float>> fills;  // colour -> triangles
    for (const auto &widget : panel.widgets) {
        if (widget->hidden)
            continue;
        const auto *box = dynamic_cast<const Tavik::CheckBox *>(widget.get());
        const bool framed = box || dynamic_cast<const Tavik::PushButton *>(widget.get());
        if (!framed)
            continue;
        const float l = float(widget->x), t = float(widget->y);
        const float r = l + float(widget->wid), b = t + float(widget->hei);
        const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
        for (int i = 0; i < 4; ++i) {
            sides.insert(sides.end(), {corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]});
        }
        if (box && box->checked) {
            std::vector<float> &f = fills[{widget->r / 255.0f, widget->g / 255.0f, widget->b / 255.0f}];
            for (const int c : {0, 1, 2, 0, 2, 3})
                f.insert(f.end(), {corners[c][0], corners[c][1]});
        }
    }
    Plain2DRenderer *plain = QvGLSLRendererSetPlain2D();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QvGLSLPlain2DRendererActivate(plain);
        QvGLSLPlain2DRendererSetWindowTransform(plain, 1);
        for (const auto &[colour, triangles] : fills) {
            QvGLSLPlain2DRendererSetColor(plain, colour[0], colour[1], colour[2], 1.0f);
            QvGLSLPlain2DRendererDraw(plain, GL_TRIANGLES, int(triangles.size() / 2), triangles.data());
        }
        QvGLSLPlain2DRendererSetColor(plain, 0.0f, 0.0f, 1.0f, 1.0f);
        QvGLSLPlain2DRendererDraw(plain, GL_LINES, int(sides.size() / 2), sides.data());
        QvGLSLPlain2DRendererDeactivate(plain);
        KuSwapBuffers();
        glFinish();
    }
    state.counters["outlines"] = double(sides.size() / 16);
    SetConverterView(panel, ConverterView::Converter);
}
BENCHMARK(BM_PanelFramesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ClearAndPresent(benchmark::State &state)
{
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        KuSwapBuffers();
        glFinish();
    }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The texts of the panel's visible widgets where and in the colour they
// draw them, all in the panel's font (a status line of a font of its own is
// left out).
std::vector<QvGLSLBitmapFontColoredText> PanelTexts(const ConverterPanel &panel)
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    const int fw = QvGLSLBitmapFontRendererFontWidth(font);
    const int fh = QvGLSLBitmapFontRendererFontHeight(font);
    std::vector<QvGLSLBitmapFontColoredText> texts;
    for (const auto &widget : panel.widgets) {
        if (widget->hidden || widget.get() == panel.statusLine)
            continue;
        const Tavik::Widget &w = *widget;
        const auto *box = dynamic_cast<const Tavik::CheckBox *>(&w);
        const bool label = dynamic_cast<const Tavik::Text *>(&w) != nullptr;
        const int x = label ? Tavik::LabelTextX(w.x) : Tavik::CenteredTextX(w.x, w.wid, int(w.text.size()), fw);
        const int y = Tavik::TextBaselineY(w.y, w.hei, fh);
        const bool inverted = box && box->checked;
        texts.push_back({x, y, w.text.c_str(), static_cast<unsigned char>(inverted ? 255 - w.r : w.r),
                         static_cast<unsigned char>(inverted ? 255 - w.g : w.g),
                         static_cast<unsigned char>(inverted ? 255 - w.b : w.b), static_cast<unsigned char>(w.a)});
    }
    return texts;
}

// Characters that draw a glyph in these texts and lie across the window's
// width (the font renderer passes over the rest of a long line).
int GlyphCount(const std::vector<QvGLSLBitmapFontColoredText> &texts)
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    const int w = QvGLSLBitmapFontRendererFontWidth(font);
    int glyphs = 0;
    for (const auto &t : texts) {
        int pen = t.x;
        for (const char *c = t.text; *c; ++c) {
            const unsigned char b = static_cast<unsigned char>(*c);
            if (b == '\n') {
                pen = t.x;
                continue;
            }
            const bool drawn = (33 <= b && b <= 126) || (0xA1 <= b && b <= 0xDF);
            glyphs += (drawn && pen < font->viewportWid && pen + w > 0) ? 1 : 0;
            pen += b == '\t' ? 4 * w : w;
        }
    }
    return glyphs;
}

// Counts the keystroke labels that hold text.
int FilledLabels(const ConverterPanel &panel)
{
    int filled = 0;
    for (const Tavik::Text *label : panel.keystrokeLabels)
        filled += (label && !label->text.empty()) ? 1 : 0;
    return filled;
}

// Draws the panel once without presenting and counts the pixels that differ
// from the cleared background, so a panel that draws nothing is noticed.
int DrawnPixels(ConverterPanel &panel)
{
    int w = 0, h = 0;
    KuClientSize(w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<unsigned char> background(4);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, background.data());
    panel.Draw();
    glFinish();
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int drawn = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        drawn += std::equal(background.begin(), background.begin() + 3, pixels.begin() + long(i)) ? 0 : 1;
    return drawn;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    KuCreateMainWindow(0, 0, 640, 480, 1);
    SetUpConverterRenderers();
    CompleteConverterRenderers();
    if (!QvGLSLDefaultBitmapFontRenderer()) {
        std::fprintf(stderr, "zentaku-gl-bench: the bitmap font renderer was not created\n");
        return 1;
    }
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
    for (int i = 0; i < 11; ++i) {
        panel->converter.TypeCharacter('j');
        panel->converter.TypeCharacter('a');
    }
    const int filled = FilledLabels(*panel);
    if (filled != KEYSTROKE_SLOT_COUNT) {
        std::fprintf(stderr, "zentaku-gl-bench: %d of %d keystroke labels filled\n", filled, KEYSTROKE_SLOT_COUNT);
        return 1;
    }
    // The first frame's panel draws far more than a few stray pixels: the
    // title alone covers hundreds.
    const int drawn = DrawnPixels(*panel);
    if (drawn < 1000) {
        std::fprintf(stderr, "zentaku-gl-bench: the panel drew only %d pixels\n", drawn);
        return 1;
    }
    benchPanel = panel.get();
    const std::string romaji = SESSION_ROMAJI;
    for (const int length : SESSION_LENGTHS) {
        std::unique_ptr<ConverterPanel> session = CreateConverterPanel();
        for (int i = 0; i < length; ++i)
            session->converter.TypeCharacter(romaji[std::size_t(i) % romaji.size()]);
        sessionPanels[length] = std::move(session);
    }
    for (const int chunks : HISTORY_CHUNKS) {
        std::unique_ptr<ConverterPanel> history = CreateConverterPanel();
        for (int i = 0; i < chunks; ++i) {
            history->converter.TypeCharacter('k');
            history->converter.TypeCharacter('a');
        }
        historyPanels[chunks] = std::move(history);
    }
    KuProcessMessages();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchPanel = nullptr;
    sessionPanels.clear();
    historyPanels.clear();
    QvGLSLDeleteDefaultBitmapFontRenderer();
    panel.reset();
    return 0;
}
