/*
 * Draws text as one textured triangle per visible character, cut from a glyph atlas. Creation
 * builds the program, the atlas and the starting uniform values; after that a caller activates the
 * renderer, sets colour or viewport size if needed, draws strings and deactivates. Drawing
 * collects characters in arrays inside the renderer and sends them in batches. The setters write
 * to whichever program is current, so they belong between activation and deactivation. The
 * renderer also remembers the viewport size and coordinate mode last sent, and these copies must
 * stay equal to the uniforms.
 */
#include "QvGLSLBitmapFontRenderer.h"

#include "QvBitmapFont.h"
#include "QvGLSLBuild.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Clip space is 2 units wide, so a pixel offset is scaled by 2/viewport size. In window mode x=200
// in an 800 pixel viewport gives -1+400/800=-0.5, and y=0 is the top edge unless viewportOrigin is
// nonzero. The glyph's own yOffset is added after that flip, so text stays upright with either
// origin. In the other mode the offset is multiplied by w, which the perspective division cancels,
// so glyphs keep their pixel size at any depth.
const char *const
    QvGLSLBitmapFontRendererVertexShader[QvGLSLBitmapFontRendererVertexShaderLineCount] = {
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

// The first test cuts the oversized triangle back to its glyph cell. The atlas then serves as a
// mask: red above 0.5 paints the uniform colour, and other texels are discarded, so the background
// shows through without blending.
const char *const
    QvGLSLBitmapFontRendererFragmentShader[QvGLSLBitmapFontRendererFragmentShaderLineCount] = {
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

// Shared instance, null until created and again after deletion.
QvGLSLBitmapFontRenderer *defaultRenderer = nullptr;

// Status and length values that the driver never wrote print as this.
const GLint unwrittenStatus = 99999;

// Glyph cells per atlas row.
const int atlasColumns = 10;

// Smallest power of two that is at least n: 80 gives 128, 128 stays 128, and anything up to 1
// gives 1.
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
    // The null length array tells OpenGL that the text ends at its zero byte. OpenGL copies the
    // text during the call, so it can be freed right after.
    glShaderSource(shaderIdent, 1, &text, nullptr);
    free(text);
}

// A failed compile is only printed; nothing is returned, and creation carries on to the link.
void CompileAndReport(GLuint shaderIdent)
{
    GLint compileStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    char infoLog[1024] = {};
    GLsizei written = 0;
    glCompileShader(shaderIdent);
    glGetShaderiv(shaderIdent, GL_COMPILE_STATUS, &compileStatus);
    glGetShaderiv(shaderIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    printf("Compile Status %d Info Log Length %d\n", (int)compileStatus, (int)infoLogLength);
    // The limit of 1023 leaves the last byte of the zeroed buffer alone, so the text printed below
    // is terminated even when the log is longer or was not written.
    glGetShaderInfoLog(shaderIdent, 1023, &written, infoLog);
    printf("Error Message: %s\n", infoLog);
}

// Linking fixes the uniform and attribute locations, so this has to run before they are looked up.
void LinkAndReport(GLuint programIdent)
{
    GLint linkStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    char infoLog[1024] = {};
    GLsizei written = 0;
    glLinkProgram(programIdent);
    glGetProgramiv(programIdent, GL_LINK_STATUS, &linkStatus);
    glGetProgramiv(programIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    printf("Link Status %d Info Log Length %d\n", (int)linkStatus, (int)infoLogLength);
    glGetProgramInfoLog(programIdent, 1023, &written, infoLog);
    printf("Error Message: %s\n", infoLog);
}

// Appends character c to the batch at the pen (cx, ly) relative to pos.
void AppendCharacter(QvGLSLBitmapFontRenderer *r, int n, unsigned char c, float posX, float posY,
                     float cx, float ly)
{
    const int w = r->fontWid;
    const int h = r->fontHei;
    // Glyphs start at code 33 in the atlas. For 'A' (65) the index is 32, which gives column 2 and
    // row 3.
    const int col = (c - 33) % atlasColumns;
    const int row = (c - 33) / atlasColumns;
    const float texWid = (float)r->texWid;
    const float texHei = (float)r->texHei;
    // The suffixes 0, 1 and 2 mark the start of the cell, its end, and the end of the doubled
    // triangle leg. With cells 8 wide in a 128 wide atlas, column 2 gives 16/128=0.125,
    // 24/128=0.1875 and 32/128=0.25.
    const float s0 = (float)(col * w) / texWid;
    const float s1 = (float)(col * w + w) / texWid;
    const float s2 = (float)(col * w + 2 * w) / texWid;
    const float t0 = (float)(row * h) / texHei;
    const float t1 = (float)(row * h + h) / texHei;
    const float t2 = (float)(row * h + 2 * h) / texHei;

    // One right triangle with legs 2w and 2h holds the whole w x h cell; the
    // fragment stage cuts it back to the cell's texture range.
    const float offsets[3][2] = {{cx, ly}, {cx + 2 * w, ly}, {cx, ly + 2 * h}};
    // Texture coordinates are doubled along with the offsets, so one texel still covers one pixel.
    // Offsets grow upward on screen and t0 sits at the lower edge, so a cell's first texel row is
    // the bottom of the glyph.
    const float texCoords[3][2] = {{s0, t0}, {s2, t0}, {s0, t2}};
    for (int v = 0; v < 3; ++v) {
        // Character n owns vertices 3n to 3n+2, so n must stay below the batch size; the caller
        // flushes in time to ensure that.
        const int i = n * 3 + v;
        // All three corners share the anchor position; only the pixel offsets spread them apart.
        r->vertexBuf[i * 3 + 0] = posX;
        r->vertexBuf[i * 3 + 1] = posY;
        r->vertexBuf[i * 3 + 2] = 0.0f;
        r->pixelOffsetBuf[i * 2 + 0] = offsets[v][0];
        r->pixelOffsetBuf[i * 2 + 1] = offsets[v][1];
        r->texCoordBuf[i * 2 + 0] = texCoords[v][0];
        r->texCoordBuf[i * 2 + 1] = texCoords[v][1];
        // The same range goes to all three corners, so interpolation hands each fragment the
        // unchanged cell limits.
        r->texCoordRangeBuf[i * 4 + 0] = s0;
        r->texCoordRangeBuf[i * 4 + 1] = s1;
        r->texCoordRangeBuf[i * 4 + 2] = t0;
        r->texCoordRangeBuf[i * 4 + 3] = t1;
    }
}

}  // namespace

// Needs a current OpenGL context. Null means that memory ran out; shader trouble shows only in the
// printed output. The program that was current on entry is current again on return.
QvGLSLBitmapFontRenderer *QvGLSLBitmapFontRendererCreate(void)
{
    QvGLSLBitmapFontRenderer *r =
        (QvGLSLBitmapFontRenderer *)calloc(1, sizeof(QvGLSLBitmapFontRenderer));
    if (!r)
        return nullptr;
    r->activated = 0;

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

    // A name that is not an active variable of the linked program gets -1, which the printout
    // below makes visible. OpenGL silently ignores uniform writes to location -1.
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

    printf("Verify locations\n");
    printf("uniformViewportWidPos: %d\n", r->uniformViewportWidPos);
    printf("uniformViewportHeiPos: %d\n", r->uniformViewportHeiPos);
    printf("uniformWindowCoordPos: %d\n", r->uniformWindowCoordPos);
    printf("uniformProjectionPos: %d\n", r->uniformProjectionPos);
    printf("uniformModelViewPos: %d\n", r->uniformModelViewPos);
    printf("uniformColorPos: %d\n", r->uniformColorPos);
    printf("uniformTexturePos: %d\n", r->uniformTexturePos);
    printf("uniformViewportOriginPos: %d\n", r->uniformViewportOriginPos);
    printf("attribVertexPos: %d\n", r->attribVertexPos);
    printf("attribPixelOffsetPos: %d\n", r->attribPixelOffsetPos);
    printf("attribTexCoordPos: %d\n", r->attribTexCoordPos);
    printf("attribTexCoordRangePos: %d\n", r->attribTexCoordRangePos);

    r->anchorAtBottom = 1;
    glGenTextures(1, &r->fontTextureIdent);
    // A size of zero matches no real font, so the call below cannot take its early return and the
    // first atlas gets built. The texture name must already exist, because that call binds it.
    r->fontWid = 0;
    r->fontHei = 0;
    QvGLSLBitmapFontRendererSetFontSize(r, 12, 16);

    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    // Uniform values are stored in the program that is in use, so this one must be current for all
    // the settings that follow.
    glUseProgram(r->programIdent);
    QvGLSLSetUniformIdentity(r->uniformModelViewPos);
    QvGLSLSetUniformIdentity(r->uniformProjectionPos);
    QvGLSLBitmapFontRendererSetColor(r, 255, 255, 255, 255);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Elements 2 and 3 of the viewport are its width and height. The copies must equal the
    // uniforms, because QvGLSLBitmapFontRendererSetViewportSize skips a size it finds here.
    r->viewportWid = viewport[2];
    r->viewportHei = viewport[3];
    glUniform1f(r->uniformViewportWidPos, (float)r->viewportWid);
    glUniform1f(r->uniformViewportHeiPos, (float)r->viewportHei);
    glUniform1i(r->uniformWindowCoordPos, 1);
    r->windowCoord = 1;
    glUniform1i(r->uniformViewportOriginPos, 0);
    r->viewportOrigin = 0;
    // The sampler reads texture unit 0, the unit on which drawing binds the atlas.
    glUniform1i(r->uniformTexturePos, 0);
    glUseProgram((GLuint)previousProgram);

    return r;
}

// Needs the OpenGL context that owns the objects. The shared renderer has to be deleted through
// QvGLSLDeleteDefaultBitmapFontRenderer instead, which also clears the shared pointer.
void QvGLSLBitmapFontRendererDelete(QvGLSLBitmapFontRenderer *renderer)
{
    if (!renderer)
        return;
    glDeleteProgram(renderer->programIdent);
    glDeleteShader(renderer->vertexShaderIdent);
    glDeleteShader(renderer->fragmentShaderIdent);
    glDeleteTextures(1, &renderer->fontTextureIdent);
    free(renderer);
}

// The renderer must not be null. The atlas is rebuilt only if the chosen font differs in size from
// the present one, and the caller's texture unit and binding are put back afterwards.
void QvGLSLBitmapFontRendererSetFontSize(QvGLSLBitmapFontRenderer *renderer, int requestedWid,
                                         int requestedHei)
{
    (void)requestedWid;  // the height alone chooses the font
    const QvBitmapFont &font = QvBitmapFontForHeight(requestedHei);
    const int w = font.width;
    const int h = font.height;
    if (w == renderer->fontWid && h == renderer->fontHei)
        return;

    // The 95 codes fill ten rows of ten, the last one only half, so both directions need ten
    // cells. An 8 x 16 font needs 80 x 160 texels and gets a 128 x 256 atlas.
    const int texWid = PowerOfTwoNotBelow(atlasColumns * w);
    const int texHei = PowerOfTwoNotBelow(atlasColumns * h);
    // Zeroed texels have no red, so whatever the glyphs leave untouched is discarded when drawing.
    unsigned char *rgba = (unsigned char *)calloc((size_t)texWid * texHei * 4, 1);
    if (!rgba)
        return;  // keep the font and atlas we have
    renderer->texWid = texWid;
    renderer->texHei = texHei;
    renderer->fontWid = w;
    renderer->fontHei = h;

    GLint savedUnit = GL_TEXTURE0;
    GLint savedTexture = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
    // The 2D binding belongs to the active unit, so unit 0 is selected before its binding is read.
    // The end of the function restores in reverse: first the binding, then the unit.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);

    // Codes 33 to 127, ten cells per atlas row; atlas row 0 is texel row 0.
    for (int c = 33; c <= 127; ++c) {
        const char text[2] = {(char)c, 0};
        QvBitmapFontRasterize(text, 255, 255, 255, 255, rgba, texWid, texHei,
                              ((c - 33) % atlasColumns) * w, ((c - 33) / atlasColumns) * h,
                              font.glyphs, w, h);
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Nearest filtering keeps glyph edges sharp and neighbouring cells from mixing. The minifying
    // filter must be set in any case: its default expects mipmaps, and without them the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWid, texHei, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);

    free(rgba);
    glBindTexture(GL_TEXTURE_2D, (GLuint)savedTexture);
    glActiveTexture((GLenum)savedUnit);
}

// Returns the program that was current before, so that the caller can restore it; deactivation
// does not. A null renderer changes nothing, and a repeated activation prints a warning but still
// goes ahead.
GLuint QvGLSLBitmapFontRendererActivate(QvGLSLBitmapFontRenderer *renderer)
{
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    if (!renderer)
        return (GLuint)previousProgram;
    if (renderer->activated)
        printf("Warning!  Bitmap font renderer is already activated.\n");
    glUseProgram(renderer->programIdent);
    glEnableVertexAttribArray((GLuint)renderer->attribVertexPos);
    glEnableVertexAttribArray((GLuint)renderer->attribPixelOffsetPos);
    glEnableVertexAttribArray((GLuint)renderer->attribTexCoordPos);
    glEnableVertexAttribArray((GLuint)renderer->attribTexCoordRangePos);
    renderer->activated = 1;
    return (GLuint)previousProgram;
}

// Turns off the four attribute arrays but leaves the program in use.
void QvGLSLBitmapFontRendererDeactivate(QvGLSLBitmapFontRenderer *renderer)
{
    if (!renderer)
        return;
    glDisableVertexAttribArray((GLuint)renderer->attribVertexPos);
    glDisableVertexAttribArray((GLuint)renderer->attribPixelOffsetPos);
    glDisableVertexAttribArray((GLuint)renderer->attribTexCoordPos);
    glDisableVertexAttribArray((GLuint)renderer->attribTexCoordRangePos);
    renderer->activated = 0;
}

// The renderer must be active. Bytes map to 0.0 to 1.0, so 51 becomes 0.2. No copy is kept, so
// each call writes the uniform.
void QvGLSLBitmapFontRendererSetColor(QvGLSLBitmapFontRenderer *renderer, unsigned char red,
                                      unsigned char green, unsigned char blue,
                                      unsigned char alpha)
{
    const float color[4] = {(float)red / 255.0f, (float)green / 255.0f, (float)blue / 255.0f,
                            (float)alpha / 255.0f};
    glUniform4fv(renderer->uniformColorPos, 1, color);
}

void QvGLSLBitmapFontRendererSetViewportSize(QvGLSLBitmapFontRenderer *renderer, int wid,
                                             int hei)
{
    if (!renderer)
        return;
    // Call this only while the renderer is active. Otherwise the values would go to another
    // program while the copies below changed, and a later call with the same size would be
    // skipped.
    if (wid == renderer->viewportWid && hei == renderer->viewportHei)
        return;
    glUniform1f(renderer->uniformViewportWidPos, (float)wid);
    glUniform1f(renderer->uniformViewportHeiPos, (float)hei);
    renderer->viewportWid = wid;
    renderer->viewportHei = hei;
}

// Draws text from window position (x, y) and needs an active renderer. The atlas stays bound to
// unit 0 afterwards, with unit 0 active.
void QvGLSLBitmapFontRendererDrawString(QvGLSLBitmapFontRenderer *renderer, int x, int y,
                                        const char *text)
{
    if (!renderer)
        return;
    if (!text)
        text = "";
    const size_t length = strlen(text);
    const float posX = (float)x;
    const float posY = (float)y;

    if (renderer->windowCoord != 1) {
        glUniform1i(renderer->uniformWindowCoordPos, 1);
        renderer->windowCoord = 1;
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);

    // These pointers refer to the renderer's own memory, so no buffer may be bound to
    // GL_ARRAY_BUFFER, or they would count as offsets into it. OpenGL reads the arrays during each
    // draw call, so they can be set once here and refilled after every batch.
    glVertexAttribPointer((GLuint)renderer->attribVertexPos, 3, GL_FLOAT, GL_FALSE, 0,
                          renderer->vertexBuf);
    glVertexAttribPointer((GLuint)renderer->attribPixelOffsetPos, 2, GL_FLOAT, GL_FALSE, 0,
                          renderer->pixelOffsetBuf);
    glVertexAttribPointer((GLuint)renderer->attribTexCoordPos, 2, GL_FLOAT, GL_FALSE, 0,
                          renderer->texCoordBuf);
    glVertexAttribPointer((GLuint)renderer->attribTexCoordRangePos, 4, GL_FLOAT, GL_FALSE, 0,
                          renderer->texCoordRangeBuf);

    // An empty viewport (minimised window) has no pixel scale: the vertex
    // stage would divide by zero, so nothing is drawn.
    if (renderer->viewportWid <= 0 || renderer->viewportHei <= 0)
        return;

    const int w = renderer->fontWid;
    const int h = renderer->fontHei;
    float cx = 0.0f;
    // Offsets grow upward, so 0 puts the bottom of the first line at y, while minus one font
    // height puts its top there.
    float ly = renderer->anchorAtBottom ? 0.0f : -(float)h;
    int n = 0;
    for (size_t i = 0; i < length; ++i) {
        // The cast keeps bytes above 127 positive where char is signed, so they reach the last
        // branch as blanks.
        const unsigned char c = (unsigned char)text[i];
        if (c == 10) {
            // Later lines go downward whichever anchor is used: with a height of 16 and a bottom
            // anchor, the third line starts at -32.
            ly -= (float)h;
            cx = 0.0f;
        } else if (c == 9) {
            cx += 4.0f * (float)w;  // four cells wherever it stands, not a tab stop
        } else if (33 <= c && c <= 126) {
            AppendCharacter(renderer, n, c, posX, posY, cx, ly);
            // A full batch is drawn at once and the buffers are reused from the start, so text
            // length is not limited by their size.
            if (++n == QvGLSLBitmapFontRendererBatchSize) {
                glDrawArrays(GL_TRIANGLES, 0, 3 * QvGLSLBitmapFontRendererBatchSize);
                n = 0;
            }
            cx += (float)w;
        } else {
            // Space, other control codes and bytes from 127 up draw nothing but still take one
            // cell, which keeps the columns aligned.
            cx += (float)w;
        }
    }
    // Draws the characters left in the last, partly filled batch; n is 0 if the text had none or
    // ended on a full batch.
    if (n > 0)
        glDrawArrays(GL_TRIANGLES, 0, 3 * n);
}

int QvGLSLBitmapFontRendererFontWidth(const QvGLSLBitmapFontRenderer *renderer)
{
    // A null renderer reports 1 rather than 0, so a caller can divide by the result.
    return renderer ? renderer->fontWid : 1;
}

int QvGLSLBitmapFontRendererFontHeight(const QvGLSLBitmapFontRenderer *renderer)
{
    return renderer ? renderer->fontHei : 1;
}

// Further calls keep the existing instance; if creation gave null, the next call tries again.
void QvGLSLCreateDefaultBitmapFontRenderer(void)
{
    if (!defaultRenderer)
        defaultRenderer = QvGLSLBitmapFontRendererCreate();
}

QvGLSLBitmapFontRenderer *QvGLSLDefaultBitmapFontRenderer(void)
{
    return defaultRenderer;
}

void QvGLSLDeleteDefaultBitmapFontRenderer(void)
{
    if (!defaultRenderer)
        return;
    QvGLSLBitmapFontRendererDelete(defaultRenderer);
    // Clearing the pointer makes a second deletion harmless and lets the shared renderer be
    // created anew.
    defaultRenderer = nullptr;
}
