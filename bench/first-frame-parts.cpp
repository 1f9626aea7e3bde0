// Where the converter's time to its first frame goes: the program's own
// start-up, step by step as main takes it, each step timed with glFinish at
// its end so that the driver's deferred work is counted where it was asked
// for. Prints one line of milliseconds per step, from the launcher's clock
// (ZENTAKU_PRESENT_T0_NS, CLOCK_MONOTONIC just before the process was
// started) when it is given, else from the entry of main:
//     process=<ms> window=<ms> compiler=<ms> font=<ms> plain2d=<ms> fontsize=<ms> panel=<ms>
//     firstdraw=<ms> draw=<ms> present=<ms> after=<ms>
// process: start of the process to main (loading, dynamic linking);
// window: the window with its pixel format and GL context, mapped;
// compiler: the process's first shader compile, of a one-line shader that
// nothing uses: the driver's one-off work before any compile (Mesa builds
// its GLSL built-in functions here, whatever shader comes first and even
// when the shader cache holds the program), split off from the font;
// font: the bitmap font renderer (its program and the 12 x 16 atlas);
// plain2d: the shared Plain 2D renderer, which draws the frames;
// fontsize: the 16 x 20 atlas;
// panel: the panel's widgets and the converter;
// firstdraw: one character drawn and cleared again: the context's first
// draw, where the driver sets up its code generation and builds (or takes
// from its cache) the font program's machine code;
// draw: the first panel drawn (the Plain 2D program's code is built here);
// present: the swap of that frame;
// after: the rest of the shared set, built after the first frame (not part
// of the time to it).
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLConsole.h"
#include "QvGLSLRendererSet.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main()
{
    const long long entry = MonotonicNs();
    const char *t0Text = std::getenv("ZENTAKU_PRESENT_T0_NS");
    const long long t0 = t0Text ? std::atoll(t0Text) : entry;
    long long last = t0;
    double ms[11] = {};
    int step = 0;
    auto lap = [&] {
        const long long now = MonotonicNs();
        ms[step++] = double(now - last) / 1e6;
        last = now;
    };
    lap();  // process

    KuSetApplicationName("zentaku");
    KuCreateMainWindow(0, 0, 640, 480, 1);
    glFinish();
    lap();
    {
        const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
        const char *source = "void main() { gl_Position = vec4(0.0); }\n";
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glDeleteShader(shader);
    }
    glFinish();
    lap();
    QvGLSLCreateDefaultBitmapFontRenderer();
    glFinish();
    lap();
    // The steps of SetUpConverterRenderers, one by one.
    QvGLSLConsoleKeep(true);
    QvGLSLRendererSetCreateSlots(QvGLSLRendererSetPlain2DSlot, QvGLSLRendererSetPlain2DSlot);
    QvGLSLConsoleKeep(false);
    glFinish();
    lap();
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
    QvGLSLBitmapFontRendererDeactivate(font);
    glFinish();
    lap();
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
    lap();
    // RedrawConverterWindow up to its swap, then the swap.
    int w = 0, h = 0;
    KuClientSize(w, h);
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetViewportSize(font, w, h);
    QvGLSLBitmapFontRendererDeactivate(font);
    glViewport(0, 0, w, h);
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererDrawString(font, 0, h, "A");
    QvGLSLBitmapFontRendererDeactivate(font);
    glFinish();
    lap();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    panel->Draw();
    glFinish();
    lap();
    KuSwapBuffers();
    glFinish();
    lap();
    CompleteConverterRenderers();
    glFinish();
    lap();

    std::fprintf(stderr,
                 "process=%.2f window=%.2f compiler=%.2f font=%.2f plain2d=%.2f fontsize=%.2f panel=%.2f "
                 "firstdraw=%.2f draw=%.2f present=%.2f after=%.2f\n",
                 ms[0], ms[1], ms[2], ms[3], ms[4], ms[5], ms[6], ms[7], ms[8], ms[9], ms[10]);
    QvGLSLDeleteDefaultBitmapFontRenderer();
    return 0;
}
