#include "QvGLSLBitmapFontRenderer.h"

#include "QvBitmapFont.h"
#include "QvGLSLBuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>

const char *const QvGLSLBitmapFontRendererVertexShader[QvGLSLBitmapFontRendererVertexShaderLineCount] = {
    "uniform mat4 projection;\n",
    "uniform mat4 modelView;\n",
    "uniform float viewportWid;\n",
    "uniform float viewportHei;\n",
    "uniform sampler2D texture;\n",
    "uniform bool windowCoord;\n",
    "uniform vec4 color;\n",
    "uniform int viewportOrigin;\n",
    "attribute vec3 vertex;\n",
    "attribute vec2 pixelOffset;\n",
    "attribute vec2 texCoord;\n",
    "attribute vec4 texCoordRange;\n",
    "varying vec2 texCoordOut;\n",
    "varying vec4 texCoordRangeOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    float xOffset=2.0*pixelOffset.x/viewportWid;\n",
    "    float yOffset=2.0*pixelOffset.y/viewportHei;\n",
    "    texCoordOut=texCoord;\n",
    "    texCoordRangeOut=texCoordRange;\n",
    "\n",
    "    if(true!=windowCoord)\n",
    "    {\n",
    "        gl_Position=projection*modelView*vec4(vertex,1.0);\n",
    "        gl_Position.x+=xOffset*gl_Position.w;\n",
    "        gl_Position.y+=yOffset*gl_Position.w;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        float xAbs=-1.0+2.0*vertex.x/viewportWid+xOffset;\n",
    "        float yAbs=1.0-2.0*vertex.y/viewportHei;\n",
    "        if(0!=viewportOrigin)\n",
    "        {\n",
    "            yAbs=-yAbs;\n",
    "        }\n",
    "        yAbs+=yOffset;\n",
    "        gl_Position=vec4(xAbs,yAbs,0.0,1.0);\n",
    "    }\n",
    "}\n",
    "",
};

const char *const QvGLSLBitmapFontRendererFragmentShader[QvGLSLBitmapFontRendererFragmentShaderLineCount] = {
    "uniform float viewportWid;\n",
    "uniform float viewportHei;\n",
    "uniform sampler2D texture;\n",
    "uniform bool windowCoord;\n",
    "uniform vec4 color;\n",
    "varying vec2 texCoordOut;\n",
    "varying vec4 texCoordRangeOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    if(texCoordOut.s<texCoordRangeOut[0] || texCoordRangeOut[1]<texCoordOut.s ||\n",
    "       texCoordOut.t<texCoordRangeOut[2] || texCoordRangeOut[3]<texCoordOut.t)\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "    vec4 texel=texture2D(texture,texCoordOut);\n",
    "    if(0.5<texel.r)\n",
    "    {\n",
    "        gl_FragColor=color;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "}\n",
};

namespace {

// The line program of DrawColoredTexts. A line's rectangle carries, at each
// corner, the cell coordinate there: cells along its row of codes (x), pixels
// up from the cell's bottom edge (y) and the row (z). The fragment stage
// reads its cell's code (atlas column and row, and whether the cell shows a
// glyph) and then the glyph's texel, the one DrawString's triangle would
// have sampled for the same pixel.
const char *const lineVertexShader[] = {
    "uniform vec2 viewport;\n",
    "attribute vec2 corner;\n",
    "attribute vec3 cell;\n",
    "attribute vec4 colour;\n",
    "varying vec3 cellOut;\n",
    "varying vec4 colourOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    gl_Position=vec4(-1.0+2.0*corner.x/viewport.x,-1.0+2.0*corner.y/viewport.y,0.0,1.0);\n",
    "    cellOut=cell;\n",
    "    colourOut=colour;\n",
    "}\n",
};

const char *const lineFragmentShader[] = {
    "uniform sampler2D atlas;\n",
    "uniform sampler2D codes;\n",
    "uniform vec2 atlasSize;\n",
    "uniform vec2 codesSize;\n",
    "uniform vec2 cellSize;\n",
    "varying vec3 cellOut;\n",
    "varying vec4 colourOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    float index=floor(cellOut.x);\n",
    "    vec4 code=texture2D(codes,vec2((index+0.5)/codesSize.x,(cellOut.z+0.5)/codesSize.y));\n",
    "    if(code.b<0.5)\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "    float column=floor((cellOut.x-index)*cellSize.x);\n",
    "    float row=floor(cellOut.y);\n",
    "    vec2 texel=vec2(floor(code.r*255.0+0.5)*cellSize.x+column+0.5,\n",
    "                    floor(code.g*255.0+0.5)*cellSize.y+row+0.5);\n",
    "    if(0.5<texture2D(atlas,texel/atlasSize).r)\n",
    "    {\n",
    "        gl_FragColor=colourOut;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "}\n",
};

// Line-code textures, taken in turn by the draws.
const int lineCodeTextureCount = 4;

QvGLSLBitmapFontRenderer *defaultRenderer = nullptr;

// Status and length values that the driver never wrote print as this.
const GLint unwrittenStatus = 99999;

// Glyph cells per atlas row.
const int atlasColumns = 10;
// The atlas holds codes 33 to 127 in cells 0 to 94, then the katakana codes
// 0xA1 to 0xDF in cells 95 to 157: sixteen rows of ten cells.
const int atlasKanaFirst = 0xA1;
const int atlasKanaLast = 0xDF;
const int atlasKanaCell = 127 - 33 + 1;
const int atlasCells = atlasKanaCell + atlasKanaLast - atlasKanaFirst + 1;
const int atlasRows = (atlasCells + atlasColumns - 1) / atlasColumns;

// The atlas cell of a code, or -1 for a code that has none.
int AtlasCell(int c)
{
    if (33 <= c && c <= 127)
        return c - 33;
    if (atlasKanaFirst <= c && c <= atlasKanaLast)
        return atlasKanaCell + c - atlasKanaFirst;
    return -1;
}

// The codes that draw a glyph: the printable ASCII and the katakana.
bool Drawn(int c)
{
    return (33 <= c && c <= 126) || (atlasKanaFirst <= c && c <= atlasKanaLast);
}

int PowerOfTwoNotBelow(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Joins the lines and hands the text to the shader as one string.
void SetShaderSource(GLuint shaderIdent, int lineCount, const char *const lines[])
{
    char *text = QvGLSLJoinSource(0, nullptr, lineCount, lines);
    if (!text)
        return;  // no source: the compile fails and says so
    glShaderSource(shaderIdent, 1, &text, nullptr);
    std::free(text);
}

void CompileAndReport(GLuint shaderIdent)
{
    GLint compileStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    char infoLog[1024] = {};
    GLsizei written = 0;
    glCompileShader(shaderIdent);
    glGetShaderiv(shaderIdent, GL_COMPILE_STATUS, &compileStatus);
    glGetShaderiv(shaderIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    std::printf("Compile Status %d Info Log Length %d\n", static_cast<int>(compileStatus),
                static_cast<int>(infoLogLength));
    glGetShaderInfoLog(shaderIdent, 1023, &written, infoLog);
    std::printf("Error Message: %s\n", infoLog);
}

void LinkAndReport(GLuint programIdent)
{
    GLint linkStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    char infoLog[1024] = {};
    GLsizei written = 0;
    glLinkProgram(programIdent);
    glGetProgramiv(programIdent, GL_LINK_STATUS, &linkStatus);
    glGetProgramiv(programIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    std::printf("Link Status %d Info Log Length %d\n", static_cast<int>(linkStatus), static_cast<int>(infoLogLength));
    glGetProgramInfoLog(programIdent, 1023, &written, infoLog);
    std::printf("Error Message: %s\n", infoLog);
}

// The three corners of character c's triangle at the pen (cx, ly) relative
// to pos.
void CharacterCorners(const QvGLSLBitmapFontRenderer *r, unsigned char c, float posX, float posY, float cx, float ly,
                      QvGLSLBitmapFontVertex corners[3])
{
    const int w = r->fontWid;
    const int h = r->fontHei;
    const int col = AtlasCell(c) % atlasColumns;
    const int row = AtlasCell(c) / atlasColumns;
    const float texWid = static_cast<float>(r->texWid);
    const float texHei = static_cast<float>(r->texHei);
    const float s0 = static_cast<float>(col * w) / texWid;
    const float s1 = static_cast<float>(col * w + w) / texWid;
    const float s2 = static_cast<float>(col * w + 2 * w) / texWid;
    const float t0 = static_cast<float>(row * h) / texHei;
    const float t1 = static_cast<float>(row * h + h) / texHei;
    const float t2 = static_cast<float>(row * h + 2 * h) / texHei;

    // One right triangle with legs 2w and 2h holds the whole w x h cell; the
    // fragment stage cuts it back to the cell's texture range.
    const float offsets[3][2] = {{cx, ly}, {cx + 2 * w, ly}, {cx, ly + 2 * h}};
    const float texCoords[3][2] = {{s0, t0}, {s2, t0}, {s0, t2}};
    for (int v = 0; v < 3; ++v) {
        corners[v] = {
            {posX, posY, 0.0f}, {offsets[v][0], offsets[v][1]}, {texCoords[v][0], texCoords[v][1]}, {s0, s1, t0, t1}};
    }
}

// Appends character c to the batch arrays, which hold n characters.
void AppendCharacter(QvGLSLBitmapFontRenderer *r, int n, unsigned char c, float posX, float posY, float cx, float ly)
{
    QvGLSLBitmapFontVertex corners[3];
    CharacterCorners(r, c, posX, posY, cx, ly, corners);
    for (int v = 0; v < 3; ++v) {
        const int i = n * 3 + v;
        const QvGLSLBitmapFontVertex &corner = corners[v];
        std::memcpy(&r->vertexBuf[i * 3], corner.vertex, sizeof corner.vertex);
        std::memcpy(&r->pixelOffsetBuf[i * 2], corner.pixelOffset, sizeof corner.pixelOffset);
        std::memcpy(&r->texCoordBuf[i * 2], corner.texCoord, sizeof corner.texCoord);
        std::memcpy(&r->texCoordRangeBuf[i * 4], corner.texCoordRange, sizeof corner.texCoordRange);
    }
}

// Where a line of text lies against the viewport.
enum class LinePlace { before, inside, after };

// The line with pen offset ly (pixels, y up; later lines lower) of a text
// drawn at window position y. With viewportOrigin 0 window rows run down from
// the top and the line's cells take rows y - ly - h up to y - ly; otherwise
// rows run up from the bottom and the cells take rows y + ly up to y + ly + h.
// "after" means below the bottom edge, where every later line lies too.
LinePlace PlaceOfLine(const QvGLSLBitmapFontRenderer *r, long long y, long long ly)
{
    const long long h = r->fontHei;
    const long long viewportHei = r->viewportHei;
    if (r->viewportOrigin == 0) {
        const long long top = y - ly - h;
        if (top >= viewportHei)
            return LinePlace::after;
        if (top + h <= 0)
            return LinePlace::before;
    } else {
        const long long bottom = y + ly;
        if (bottom + h <= 0)
            return LinePlace::after;
        if (bottom >= viewportHei)
            return LinePlace::before;
    }
    return LinePlace::inside;
}

}  // namespace

QvGLSLBitmapFontRenderer *QvGLSLBitmapFontRendererCreate()
{
    QvGLSLBitmapFontRenderer *r = new (std::nothrow) QvGLSLBitmapFontRenderer();  // zero-filled
    if (!r)
        return nullptr;

    r->vertexShaderIdent = glCreateShader(GL_VERTEX_SHADER);
    r->fragmentShaderIdent = glCreateShader(GL_FRAGMENT_SHADER);
    SetShaderSource(r->vertexShaderIdent, QvGLSLBitmapFontRendererVertexShaderLineCount,
                    QvGLSLBitmapFontRendererVertexShader);
    SetShaderSource(r->fragmentShaderIdent, QvGLSLBitmapFontRendererFragmentShaderLineCount,
                    QvGLSLBitmapFontRendererFragmentShader);
    CompileAndReport(r->vertexShaderIdent);
    CompileAndReport(r->fragmentShaderIdent);

    r->programIdent = glCreateProgram();
    glAttachShader(r->programIdent, r->vertexShaderIdent);
    glAttachShader(r->programIdent, r->fragmentShaderIdent);
    LinkAndReport(r->programIdent);

    const GLuint p = r->programIdent;
    r->uniformViewportWidPos = glGetUniformLocation(p, "viewportWid");
    r->uniformViewportHeiPos = glGetUniformLocation(p, "viewportHei");
    r->uniformWindowCoordPos = glGetUniformLocation(p, "windowCoord");
    r->uniformProjectionPos = glGetUniformLocation(p, "projection");
    r->uniformModelViewPos = glGetUniformLocation(p, "modelView");
    r->uniformColorPos = glGetUniformLocation(p, "color");
    r->uniformTexturePos = glGetUniformLocation(p, "texture");
    r->uniformViewportOriginPos = glGetUniformLocation(p, "viewportOrigin");
    r->attribVertexPos = glGetAttribLocation(p, "vertex");
    r->attribPixelOffsetPos = glGetAttribLocation(p, "pixelOffset");
    r->attribTexCoordPos = glGetAttribLocation(p, "texCoord");
    r->attribTexCoordRangePos = glGetAttribLocation(p, "texCoordRange");

    std::printf("Verify locations\n");
    std::printf("uniformViewportWidPos: %d\n", r->uniformViewportWidPos);
    std::printf("uniformViewportHeiPos: %d\n", r->uniformViewportHeiPos);
    std::printf("uniformWindowCoordPos: %d\n", r->uniformWindowCoordPos);
    std::printf("uniformProjectionPos: %d\n", r->uniformProjectionPos);
    std::printf("uniformModelViewPos: %d\n", r->uniformModelViewPos);
    std::printf("uniformColorPos: %d\n", r->uniformColorPos);
    std::printf("uniformTexturePos: %d\n", r->uniformTexturePos);
    std::printf("uniformViewportOriginPos: %d\n", r->uniformViewportOriginPos);
    std::printf("attribVertexPos: %d\n", r->attribVertexPos);
    std::printf("attribPixelOffsetPos: %d\n", r->attribPixelOffsetPos);
    std::printf("attribTexCoordPos: %d\n", r->attribTexCoordPos);
    std::printf("attribTexCoordRangePos: %d\n", r->attribTexCoordRangePos);

    r->anchorAtBottom = 1;
    glGenTextures(1, &r->fontTextureIdent);
    r->fontWid = 0;
    r->fontHei = 0;
    QvGLSLBitmapFontRendererSetFontSize(r, 12, 16);

    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(r->programIdent);
    QvGLSLSetUniformIdentity(r->uniformModelViewPos);
    QvGLSLSetUniformIdentity(r->uniformProjectionPos);
    QvGLSLBitmapFontRendererSetColor(r, 255, 255, 255, 255);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    r->viewportWid = viewport[2];
    r->viewportHei = viewport[3];
    glUniform1f(r->uniformViewportWidPos, static_cast<float>(r->viewportWid));
    glUniform1f(r->uniformViewportHeiPos, static_cast<float>(r->viewportHei));
    glUniform1i(r->uniformWindowCoordPos, 1);
    r->windowCoord = 1;
    glUniform1i(r->uniformViewportOriginPos, 0);
    r->viewportOrigin = 0;
    glUniform1i(r->uniformTexturePos, 0);
    glUseProgram(static_cast<GLuint>(previousProgram));

    return r;
}

void QvGLSLBitmapFontRendererDelete(QvGLSLBitmapFontRenderer *renderer)
{
    if (!renderer)
        return;
    // An active renderer has its attribute arrays enabled on its own batch
    // arrays, which are about to be freed: the next draw of anyone would read
    // them. Deactivating first leaves nothing pointing into the record.
    if (renderer->activated)
        QvGLSLBitmapFontRendererDeactivate(renderer);
    glDeleteProgram(renderer->programIdent);
    glDeleteShader(renderer->vertexShaderIdent);
    glDeleteShader(renderer->fragmentShaderIdent);
    if (renderer->atlasCount == 0)
        glDeleteTextures(1, &renderer->fontTextureIdent);
    for (int i = 0; i < renderer->atlasCount; ++i)
        glDeleteTextures(1, &renderer->atlases[i].textureIdent);
    if (renderer->lineProgramIdent) {
        glDeleteProgram(renderer->lineProgramIdent);
        glDeleteShader(renderer->lineVertexShaderIdent);
        glDeleteShader(renderer->lineFragmentShaderIdent);
        glDeleteTextures(lineCodeTextureCount, renderer->lineCodeTextures);
    }
    delete[] renderer->coloredVertices;
    delete[] renderer->lineCodes;
    delete[] renderer->lineVertices;
    delete renderer;
}

void QvGLSLBitmapFontRendererSetFontSize(QvGLSLBitmapFontRenderer *renderer, int requestedWid, int requestedHei)
{
    (void)requestedWid;  // the height alone chooses the font
    const QvBitmapFont &font = QvBitmapFontForHeight(requestedHei);
    const int w = font.width;
    const int h = font.height;
    if (w == renderer->fontWid && h == renderer->fontHei)
        return;

    // A font whose atlas was built before takes that atlas again as it is:
    // a program that switches between two fonts every frame rebuilds
    // nothing after the first.
    for (int i = 0; i < renderer->atlasCount; ++i) {
        const auto &built = renderer->atlases[i];
        if (built.fontWid == w && built.fontHei == h) {
            renderer->texWid = built.texWid;
            renderer->texHei = built.texHei;
            renderer->fontWid = w;
            renderer->fontHei = h;
            renderer->fontTextureIdent = built.textureIdent;
            return;
        }
    }

    const int texWid = PowerOfTwoNotBelow(atlasColumns * w);
    const int texHei = PowerOfTwoNotBelow(atlasRows * h);
    const std::unique_ptr<unsigned char[]> rgba(
        new (std::nothrow) unsigned char[static_cast<std::size_t>(texWid) * texHei * 4]());
    if (!rgba)
        return;  // keep the font and atlas we have
    // The first atlas goes into the texture made at creation, every other
    // one into a texture of its own.
    GLuint texture = renderer->fontTextureIdent;
    if (renderer->atlasCount > 0)
        glGenTextures(1, &texture);
    renderer->atlases[renderer->atlasCount++] = {w, h, texWid, texHei, texture};
    renderer->fontTextureIdent = texture;
    renderer->texWid = texWid;
    renderer->texHei = texHei;
    renderer->fontWid = w;
    renderer->fontHei = h;

    GLint savedUnit = GL_TEXTURE0;
    GLint savedTexture = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);

    // Ten cells per atlas row, in the order of AtlasCell; atlas row 0 is
    // texel row 0.
    for (int c = 33; c <= atlasKanaLast; ++c) {
        const int cell = AtlasCell(c);
        if (cell < 0)
            continue;
        const char text[2] = {static_cast<char>(c), 0};
        QvBitmapFontRasterize(text, 255, 255, 255, 255, rgba.get(), texWid, texHei, (cell % atlasColumns) * w,
                              (cell / atlasColumns) * h, font.glyphs, w, h);
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWid, texHei, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glActiveTexture(static_cast<GLenum>(savedUnit));
}

GLuint QvGLSLBitmapFontRendererActivate(QvGLSLBitmapFontRenderer *renderer)
{
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    if (!renderer)
        return static_cast<GLuint>(previousProgram);
    if (renderer->activated)
        std::printf("Warning!  Bitmap font renderer is already activated.\n");
    glUseProgram(renderer->programIdent);
    glEnableVertexAttribArray(static_cast<GLuint>(renderer->attribVertexPos));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer->attribPixelOffsetPos));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer->attribTexCoordPos));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer->attribTexCoordRangePos));
    renderer->activated = 1;
    return static_cast<GLuint>(previousProgram);
}

void QvGLSLBitmapFontRendererDeactivate(QvGLSLBitmapFontRenderer *renderer)
{
    if (!renderer)
        return;
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->attribVertexPos));
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->attribPixelOffsetPos));
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->attribTexCoordPos));
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->attribTexCoordRangePos));
    renderer->activated = 0;
}

void QvGLSLBitmapFontRendererSetColor(QvGLSLBitmapFontRenderer *renderer, unsigned char red, unsigned char green,
                                      unsigned char blue, unsigned char alpha)
{
    const float color[4] = {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                            static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
    glUniform4fv(renderer->uniformColorPos, 1, color);
}

void QvGLSLBitmapFontRendererSetViewportSize(QvGLSLBitmapFontRenderer *renderer, int wid, int hei)
{
    if (!renderer)
        return;
    if (wid == renderer->viewportWid && hei == renderer->viewportHei)
        return;
    glUniform1f(renderer->uniformViewportWidPos, static_cast<float>(wid));
    glUniform1f(renderer->uniformViewportHeiPos, static_cast<float>(hei));
    renderer->viewportWid = wid;
    renderer->viewportHei = hei;
}

namespace {

void PointAtBatchArrays(const QvGLSLBitmapFontRenderer *renderer)
{
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribVertexPos), 3, GL_FLOAT, GL_FALSE, 0,
                          renderer->vertexBuf);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribPixelOffsetPos), 2, GL_FLOAT, GL_FALSE, 0,
                          renderer->pixelOffsetBuf);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordPos), 2, GL_FLOAT, GL_FALSE, 0,
                          renderer->texCoordBuf);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordRangePos), 4, GL_FLOAT, GL_FALSE, 0,
                          renderer->texCoordRangeBuf);
}

// What every draw needs before its first batch: window coordinates on, the
// atlas bound on unit 0 (left bound afterwards) and the attributes on the
// batch arrays. False when the viewport is empty: it has no pixel scale, the
// vertex stage would divide by zero, so nothing is drawn.
bool PrepareToDraw(QvGLSLBitmapFontRenderer *renderer)
{
    if (renderer->windowCoord != 1) {
        glUniform1i(renderer->uniformWindowCoordPos, 1);
        renderer->windowCoord = 1;
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);

    PointAtBatchArrays(renderer);
    return renderer->viewportWid > 0 && renderer->viewportHei > 0;
}

// Lays out one text at (x, y) and hands each character that shows to
// emit(c, posX, posY, cx, ly), in order.
//
// Text wholly outside the viewport makes no pixels: each character's triangle
// is cut back to its cell, and a cell past an edge has no pixel inside. Such
// text is not handed on, so a long line costs what shows, not what it holds:
// past the right edge the rest of the line is passed over up to its line
// feed, and below the bottom edge the text ends (later lines lie lower
// still). Everything that does show is drawn exactly as before.
template <class Emit>
void LayOutText(const QvGLSLBitmapFontRenderer *renderer, int x, int y, const char *text, Emit &&emit)
{
    const std::size_t length = std::strlen(text);
    const float posX = static_cast<float>(x);
    const float posY = static_cast<float>(y);
    const long long w = renderer->fontWid;
    const long long h = renderer->fontHei;
    const long long left = x;
    const long long viewportWid = renderer->viewportWid;
    long long cx = 0;
    long long ly = renderer->anchorAtBottom ? 0 : -h;
    LinePlace line = PlaceOfLine(renderer, y, ly);
    const char *p = text;
    const char *const end = text + length;
    while (p < end && line != LinePlace::after) {
        const unsigned char c = static_cast<unsigned char>(*p++);
        if (c == 10) {
            ly -= h;
            cx = 0;
            line = PlaceOfLine(renderer, y, ly);
            continue;
        }
        if (line == LinePlace::before || left + cx >= viewportWid) {
            const void *lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            p = lineFeed ? static_cast<const char *>(lineFeed) : end;
            continue;
        }
        if (c == 9) {
            cx += 4 * w;  // four cells wherever it stands, not a tab stop
            continue;
        }
        if (Drawn(c) && left + cx + w > 0)
            emit(c, posX, posY, static_cast<float>(cx), static_cast<float>(ly));
        cx += w;
    }
}

// Lays out one text at (x, y) and appends the characters that show to the
// batch, which already holds n of them; every batch that fills up is drawn.
// Returns how many characters the batch holds afterwards.
int BatchText(QvGLSLBitmapFontRenderer *renderer, int x, int y, const char *text, int n)
{
    LayOutText(renderer, x, y, text, [&](unsigned char c, float posX, float posY, float cx, float ly) {
        AppendCharacter(renderer, n, c, posX, posY, cx, ly);
        if (++n == QvGLSLBitmapFontRendererBatchSize) {
            glDrawArrays(GL_TRIANGLES, 0, 3 * QvGLSLBitmapFontRendererBatchSize);
            n = 0;
        }
    });
    return n;
}

// Makes room for at least `needed` elements in `buffer`, which holds room
// for `capacity` (at least `least` once it grows), keeping the first `kept`;
// false when memory runs out or the room would pass what an int counts.
template <class T>
bool GrowBuffer(T *&buffer, int &capacity, long long needed, int kept, int least)
{
    if (needed <= capacity)
        return true;
    long long grownCapacity = std::max(capacity, least);
    while (grownCapacity < needed)
        grownCapacity *= 2;
    if (grownCapacity > std::numeric_limits<int>::max())
        return false;
    T *grown = new (std::nothrow) T[static_cast<std::size_t>(grownCapacity)];
    if (!grown)
        return false;
    if (kept > 0)
        std::memcpy(grown, buffer, sizeof(T) * static_cast<std::size_t>(kept));
    delete[] buffer;
    buffer = grown;
    capacity = static_cast<int>(grownCapacity);
    return true;
}

// Makes room for at least `needed` vertices in the buffer of
// DrawColoredTexts, keeping the first `kept`; false when memory runs out.
bool GrowColoredVertices(QvGLSLBitmapFontRenderer *renderer, long long needed, int kept)
{
    return GrowBuffer(renderer->coloredVertices, renderer->coloredCapacity, needed, kept,
                      3 * QvGLSLBitmapFontRendererBatchSize);
}

// Points the four attributes at the interleaved vertices.
void PointAtVertices(const QvGLSLBitmapFontRenderer *renderer, const QvGLSLBitmapFontVertex *vertices)
{
    const GLsizei stride = sizeof(QvGLSLBitmapFontVertex);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribVertexPos), 3, GL_FLOAT, GL_FALSE, stride,
                          vertices->vertex);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribPixelOffsetPos), 2, GL_FLOAT, GL_FALSE, stride,
                          vertices->pixelOffset);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordPos), 2, GL_FLOAT, GL_FALSE, stride,
                          vertices->texCoord);
    glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordRangePos), 4, GL_FLOAT, GL_FALSE, stride,
                          vertices->texCoordRange);
}

bool SameColour(const QvGLSLBitmapFontColoredText &a, const QvGLSLBitmapFontColoredText &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Compiles one shader of the line program; false, with the driver's log on
// standard error, when it does not compile.
bool CompileLineShader(GLuint shaderIdent, int lineCount, const char *const lines[])
{
    SetShaderSource(shaderIdent, lineCount, lines);
    glCompileShader(shaderIdent);
    GLint status = 0;
    glGetShaderiv(shaderIdent, GL_COMPILE_STATUS, &status);
    if (status)
        return true;
    char log[1024] = {};
    glGetShaderInfoLog(shaderIdent, 1023, nullptr, log);
    std::fprintf(stderr, "bitmap font renderer: the line shader did not compile: %s\n", log);
    return false;
}

// Makes room for at least `rows` rows of line codes, keeping the first
// `kept`; false when memory runs out.
bool GrowLineCodes(QvGLSLBitmapFontRenderer *renderer, int rows, int kept)
{
    const long long rowBytes = QvGLSLBitmapFontLineCodeWidth * 4;
    return GrowBuffer(renderer->lineCodes, renderer->lineCodesCapacity, rows * rowBytes, int(kept * rowBytes),
                      int(4 * rowBytes));
}

bool GrowLineVertices(QvGLSLBitmapFontRenderer *renderer, long long needed, int kept)
{
    return GrowBuffer(renderer->lineVertices, renderer->lineVertexCapacity, needed, kept, 6 * 16);
}

// Draws the texts with the line program, all in one draw call. False when
// it cannot (no memory for its buffers, more rows of codes than a texture
// holds): then nothing was drawn and no state was changed.
//
// Each line of a text becomes one rectangle over the cells it shows, from
// its first glyph to its last; the blank cells between (a space, a tab,
// any byte without a glyph) are cells with a blank code, up to four in a
// row, and a wider gap starts a new rectangle. A line that does not fit in
// what is left of a row of codes goes on in a rectangle of its own on the
// next row.
bool DrawLines(QvGLSLBitmapFontRenderer *renderer, const QvGLSLBitmapFontColoredText texts[], int count)
{
    const int width = QvGLSLBitmapFontLineCodeWidth;
    const float w = static_cast<float>(renderer->fontWid);
    const float h = static_cast<float>(renderer->fontHei);
    const float viewportHei = static_cast<float>(renderer->viewportHei);
    const int maxGap = 4;
    if (!GrowLineCodes(renderer, 1, 0))
        return false;
    bool failed = false;
    int vertexCount = 0;
    int row = 0, column = 0;  // the next cell of the codes
    // The line being laid out.
    bool open = false;
    int openText = 0;
    float openLy = 0.0f, openX = 0.0f, openY = 0.0f, startCx = 0.0f, nextCx = 0.0f;
    int startColumn = 0;
    auto closeLine = [&] {
        if (!open)
            return;
        open = false;
        if (!GrowLineVertices(renderer, vertexCount + 6LL, vertexCount)) {
            failed = true;
            return;
        }
        const QvGLSLBitmapFontColoredText &t = texts[openText];
        const float colour[4] = {static_cast<float>(t.red) / 255.0f, static_cast<float>(t.green) / 255.0f,
                                 static_cast<float>(t.blue) / 255.0f, static_cast<float>(t.alpha) / 255.0f};
        // In window pixels with y up: the cells' bottom edge lies ly above
        // the text's position, as DrawString's triangles put it.
        const float left = openX + startCx, right = openX + nextCx;
        const float bottom = viewportHei - openY + openLy, top = bottom + h;
        const float u0 = static_cast<float>(startColumn), u1 = static_cast<float>(column), v = static_cast<float>(row);
        const QvGLSLBitmapFontLineVertex corners[4] = {
            {{left, bottom}, {u0, 0.0f, v}, {colour[0], colour[1], colour[2], colour[3]}},
            {{right, bottom}, {u1, 0.0f, v}, {colour[0], colour[1], colour[2], colour[3]}},
            {{right, top}, {u1, h, v}, {colour[0], colour[1], colour[2], colour[3]}},
            {{left, top}, {u0, h, v}, {colour[0], colour[1], colour[2], colour[3]}},
        };
        for (const int corner : {0, 1, 2, 0, 2, 3})
            renderer->lineVertices[vertexCount++] = corners[corner];
    };
    auto putCode = [&](int cell) {
        unsigned char *texel = renderer->lineCodes + (static_cast<std::size_t>(row) * width + column) * 4;
        texel[0] = static_cast<unsigned char>(cell < 0 ? 0 : cell % atlasColumns);
        texel[1] = static_cast<unsigned char>(cell < 0 ? 0 : cell / atlasColumns);
        texel[2] = cell < 0 ? 0 : 255;
        texel[3] = 255;
        ++column;
    };
    for (int i = 0; i < count && !failed; ++i) {
        const QvGLSLBitmapFontColoredText &t = texts[i];
        LayOutText(
            renderer, t.x, t.y, t.text ? t.text : "", [&](unsigned char c, float posX, float posY, float cx, float ly) {
                if (failed)
                    return;
                // Cells between the last glyph and this one; the pen
                // only moves forward along a line.
                const int gap = static_cast<int>((cx - nextCx) / w);
                const bool goesOn = open && openText == i && openLy == ly && gap <= maxGap && column + gap + 1 <= width;
                if (!goesOn) {
                    closeLine();
                    if (column + 1 > width) {
                        ++row;
                        column = 0;
                        if (!GrowLineCodes(renderer, row + 1, row)) {
                            failed = true;
                            return;
                        }
                    }
                    open = true;
                    openText = i;
                    openLy = ly;
                    openX = posX;
                    openY = posY;
                    startCx = cx;
                    nextCx = cx;
                    startColumn = column;
                }
                for (; nextCx < cx; nextCx += w)
                    putCode(-1);
                putCode(AtlasCell(c));
                nextCx = cx + w;
            });
    }
    closeLine();
    if (failed)
        return false;

    const QvGLSLBitmapFontColoredText *last = count > 0 ? &texts[count - 1] : nullptr;
    if (vertexCount > 0) {
        const int rows = row + 1;
        const int index = renderer->lineCodeNext;
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const int textureRows = std::max(renderer->lineCodeRows[index], PowerOfTwoNotBelow(rows));
        if (textureRows > maxSize)
            return false;
        renderer->lineCodeNext = (index + 1) % lineCodeTextureCount;
        glActiveTexture(GL_TEXTURE1);
        GLint boundOnUnit1 = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundOnUnit1);
        glBindTexture(GL_TEXTURE_2D, renderer->lineCodeTextures[index]);
        if (renderer->lineCodeRows[index] < textureRows) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, textureRows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            renderer->lineCodeRows[index] = textureRows;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, renderer->lineCodes);
        glActiveTexture(GL_TEXTURE0);

        glUseProgram(renderer->lineProgramIdent);
        const float viewport[2] = {static_cast<float>(renderer->viewportWid), viewportHei};
        const float atlasSize[2] = {static_cast<float>(renderer->texWid), static_cast<float>(renderer->texHei)};
        const float codesSize[2] = {static_cast<float>(width), static_cast<float>(textureRows)};
        const float cellSize[2] = {w, h};
        glUniform2fv(renderer->lineUniformViewportPos, 1, viewport);
        glUniform2fv(renderer->lineUniformAtlasSizePos, 1, atlasSize);
        glUniform2fv(renderer->lineUniformCodesSizePos, 1, codesSize);
        glUniform2fv(renderer->lineUniformCellSizePos, 1, cellSize);
        // The line program's attributes have the font program's locations,
        // whose arrays Activate enabled; the fourth, which the program does
        // not read, points into the same buffer.
        const QvGLSLBitmapFontLineVertex *v = renderer->lineVertices;
        const GLsizei stride = sizeof(QvGLSLBitmapFontLineVertex);
        glVertexAttribPointer(static_cast<GLuint>(renderer->attribVertexPos), 2, GL_FLOAT, GL_FALSE, stride, v->corner);
        glVertexAttribPointer(static_cast<GLuint>(renderer->attribPixelOffsetPos), 3, GL_FLOAT, GL_FALSE, stride,
                              v->cell);
        glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordPos), 4, GL_FLOAT, GL_FALSE, stride,
                              v->colour);
        glVertexAttribPointer(static_cast<GLuint>(renderer->attribTexCoordRangePos), 4, GL_FLOAT, GL_FALSE, stride,
                              v->cell);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);

        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundOnUnit1));
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(renderer->programIdent);
        PointAtBatchArrays(renderer);
    }
    if (last)
        QvGLSLBitmapFontRendererSetColor(renderer, last->red, last->green, last->blue, last->alpha);
    return true;
}

}  // namespace

void QvGLSLBitmapFontRendererDrawString(QvGLSLBitmapFontRenderer *renderer, int x, int y, const char *text)
{
    const QvGLSLBitmapFontText one{x, y, text};
    QvGLSLBitmapFontRendererDrawTexts(renderer, &one, 1);
}

void QvGLSLBitmapFontRendererDrawTexts(QvGLSLBitmapFontRenderer *renderer, const QvGLSLBitmapFontText texts[],
                                       int count)
{
    if (!renderer)
        return;
    if (!PrepareToDraw(renderer))
        return;
    // The texts fill the batch one after the other: every vertex carries its
    // own text's position, and the batch is drawn in the order the characters
    // went in, so sharing it changes no pixel and saves a draw call per text.
    int n = 0;
    for (int i = 0; i < count; ++i)
        n = BatchText(renderer, texts[i].x, texts[i].y, texts[i].text ? texts[i].text : "", n);
    if (n > 0)
        glDrawArrays(GL_TRIANGLES, 0, 3 * n);
}

void QvGLSLBitmapFontRendererDrawColoredTexts(QvGLSLBitmapFontRenderer *renderer,
                                              const QvGLSLBitmapFontColoredText texts[], int count)
{
    if (!renderer)
        return;
    if (!PrepareToDraw(renderer)) {
        // Nothing is drawn; the colour uniform ends as the texts' SetColor
        // calls would leave it.
        if (count > 0) {
            const QvGLSLBitmapFontColoredText &last = texts[count - 1];
            QvGLSLBitmapFontRendererSetColor(renderer, last.red, last.green, last.blue, last.alpha);
        }
        return;
    }
    if (renderer->lineProgramIdent != 0 && renderer->viewportOrigin == 0 && DrawLines(renderer, texts, count))
        return;
    // The characters go into the one buffer text after text; when a run of
    // one colour ends, its colour is uploaded and its part of the buffer
    // drawn. Runs are drawn in order, each in the order its characters went
    // in, so the picture is that of drawing text after text.
    int vertexCount = 0;
    int runStart = 0;
    const QvGLSLBitmapFontVertex *pointedAt = nullptr;
    for (int i = 0; i < count; ++i) {
        const QvGLSLBitmapFontColoredText &t = texts[i];
        LayOutText(renderer, t.x, t.y, t.text ? t.text : "",
                   [&](unsigned char c, float posX, float posY, float cx, float ly) {
                       if (!GrowColoredVertices(renderer, vertexCount + 3LL, vertexCount))
                           return;
                       CharacterCorners(renderer, c, posX, posY, cx, ly, renderer->coloredVertices + vertexCount);
                       vertexCount += 3;
                   });
        if (i + 1 < count && SameColour(t, texts[i + 1]))
            continue;
        QvGLSLBitmapFontRendererSetColor(renderer, t.red, t.green, t.blue, t.alpha);
        if (vertexCount > runStart) {
            if (pointedAt != renderer->coloredVertices) {
                pointedAt = renderer->coloredVertices;  // moves when it grows
                PointAtVertices(renderer, pointedAt);
            }
            // In pieces of a batch's 32 characters: measured on llvmpipe,
            // a frame drawn so takes some 50 us less than with one draw of
            // a whole run of a few hundred characters.
            const int piece = 3 * QvGLSLBitmapFontRendererBatchSize;
            for (int first = runStart; first < vertexCount; first += piece)
                glDrawArrays(GL_TRIANGLES, first, std::min(piece, vertexCount - first));
        }
        runStart = vertexCount;
    }
    if (pointedAt)
        PointAtBatchArrays(renderer);  // as DrawString leaves them
}

int QvGLSLBitmapFontRendererBuildLines(QvGLSLBitmapFontRenderer *renderer)
{
    if (!renderer)
        return 0;
    if (renderer->lineProgramIdent)
        return 1;
    // The line program's attributes take three of the font program's
    // locations, so that the arrays Activate enables are the ones it reads.
    const int corner = renderer->attribVertexPos, cell = renderer->attribPixelOffsetPos,
              colour = renderer->attribTexCoordPos;
    if (corner < 0 || cell < 0 || colour < 0 || renderer->attribTexCoordRangePos < 0)
        return 0;
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    const GLuint program = glCreateProgram();
    bool built = CompileLineShader(vertexShader, int(std::size(lineVertexShader)), lineVertexShader) &&
                 CompileLineShader(fragmentShader, int(std::size(lineFragmentShader)), lineFragmentShader);
    if (built) {
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glBindAttribLocation(program, static_cast<GLuint>(corner), "corner");
        glBindAttribLocation(program, static_cast<GLuint>(cell), "cell");
        glBindAttribLocation(program, static_cast<GLuint>(colour), "colour");
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (!status) {
            char log[1024] = {};
            glGetProgramInfoLog(program, 1023, nullptr, log);
            std::fprintf(stderr, "bitmap font renderer: the line program did not link: %s\n", log);
            built = false;
        }
    }
    if (!built) {
        glDeleteProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return 0;
    }
    renderer->lineProgramIdent = program;
    renderer->lineVertexShaderIdent = vertexShader;
    renderer->lineFragmentShaderIdent = fragmentShader;
    renderer->lineUniformViewportPos = glGetUniformLocation(program, "viewport");
    renderer->lineUniformAtlasSizePos = glGetUniformLocation(program, "atlasSize");
    renderer->lineUniformCodesSizePos = glGetUniformLocation(program, "codesSize");
    renderer->lineUniformCellSizePos = glGetUniformLocation(program, "cellSize");
    renderer->lineUniformAtlasPos = glGetUniformLocation(program, "atlas");
    renderer->lineUniformCodesPos = glGetUniformLocation(program, "codes");
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(program);
    glUniform1i(renderer->lineUniformAtlasPos, 0);
    glUniform1i(renderer->lineUniformCodesPos, 1);
    glUseProgram(static_cast<GLuint>(previousProgram));
    glGenTextures(lineCodeTextureCount, renderer->lineCodeTextures);
    return 1;
}

int QvGLSLBitmapFontRendererFontWidth(const QvGLSLBitmapFontRenderer *renderer)
{
    return renderer ? renderer->fontWid : 1;
}

int QvGLSLBitmapFontRendererFontHeight(const QvGLSLBitmapFontRenderer *renderer)
{
    return renderer ? renderer->fontHei : 1;
}

void QvGLSLCreateDefaultBitmapFontRenderer()
{
    if (!defaultRenderer)
        defaultRenderer = QvGLSLBitmapFontRendererCreate();
}

QvGLSLBitmapFontRenderer *QvGLSLDefaultBitmapFontRenderer()
{
    return defaultRenderer;
}

void QvGLSLDeleteDefaultBitmapFontRenderer()
{
    if (!defaultRenderer)
        return;
    QvGLSLBitmapFontRendererDelete(defaultRenderer);
    defaultRenderer = nullptr;
}
