#include "QvGLSLTextureRenderer.h"

#include "QvGLSLBuild.h"

#include <cstdio>
#include <new>

void QvGLSLTextureRendererCreateProgram(QvGLSLTextureRenderer *renderer)
{
    renderer->vertexShaderIdent = glCreateShader(GL_VERTEX_SHADER);
    renderer->fragmentShaderIdent = glCreateShader(GL_FRAGMENT_SHADER);
    renderer->programIdent = glCreateProgram();

    // A failed build still yields a renderer; its locations then stay -1.
    QvGLSLCompileAndLinkProgram(renderer->programIdent, renderer->vertexShaderIdent,
                                QvGLSLTextureRendererVertexShaderLineCount, QvGLSLTextureRendererVertexShader,
                                renderer->fragmentShaderIdent, QvGLSLTextureRendererFragmentShaderLineCount,
                                QvGLSLTextureRendererFragmentShader);

    const GLuint program = renderer->programIdent;
    renderer->projectionPos = glGetUniformLocation(program, "projection");
    renderer->modelViewPos = glGetUniformLocation(program, "modelView");
    renderer->viewportWidPos = glGetUniformLocation(program, "viewportWid");
    renderer->viewportHeiPos = glGetUniformLocation(program, "viewportHei");
    renderer->texturePos = glGetUniformLocation(program, "texture");
    renderer->transformationTypePos = glGetUniformLocation(program, "transformationType");
    renderer->viewportOriginPos = glGetUniformLocation(program, "viewportOrigin");
    renderer->alphaCutOffPos = glGetUniformLocation(program, "alphaCutOff");

    renderer->vertexPos = glGetAttribLocation(program, "vertex");
    renderer->offsetPos = glGetAttribLocation(program, "offset");
    renderer->texCoordPos = glGetAttribLocation(program, "texCoord");
}

namespace {

// Generates the renderer's own texture object with nearest filtering, leaving
// the caller's active unit and its unit-0 2D binding as they were.
void ReserveTexture(QvGLSLTextureRenderer *renderer)
{
    GLint previousUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    glActiveTexture(GL_TEXTURE0);

    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);

    glGenTextures(1, &renderer->reservedTextureIdent);
    glBindTexture(GL_TEXTURE_2D, renderer->reservedTextureIdent);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
    glActiveTexture(static_cast<GLenum>(previousUnit));

    std::printf("Reserve Texture Id=%d\n", static_cast<int>(renderer->reservedTextureIdent));
}

// Uniform defaults, set with the renderer's program in use and the caller's
// program put back afterwards. The default mode places corners in window
// pixels, which divides by the viewport size: it starts as the current
// viewport's (1 x 1 for an empty one), never 0. The matrices start as the
// identity, so that modes 0 and 2 never divide by a clip w of 0 either.
void SetDefaults(const QvGLSLTextureRenderer *renderer)
{
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(renderer->programIdent);

    glUniform1i(renderer->texturePos, 0);
    glUniform1i(renderer->transformationTypePos, 1);  // window pixels
    glUniform1i(renderer->viewportOriginPos, 0);
    glUniform1f(renderer->alphaCutOffPos, 0.01f);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform1f(renderer->viewportWidPos, viewport[2] > 0 ? static_cast<float>(viewport[2]) : 1.0f);
    glUniform1f(renderer->viewportHeiPos, viewport[3] > 0 ? static_cast<float>(viewport[3]) : 1.0f);
    QvGLSLSetUniformIdentity(renderer->projectionPos);
    QvGLSLSetUniformIdentity(renderer->modelViewPos);

    glUseProgram(static_cast<GLuint>(previousProgram));
}

}  // namespace

QvGLSLTextureRenderer *QvGLSLTextureRendererCreate()
{
    QvGLSLTextureRenderer *renderer = new (std::nothrow) QvGLSLTextureRenderer();  // zero-filled
    if (!renderer)
        return nullptr;
    renderer->projectionPos = -1;
    renderer->modelViewPos = -1;
    renderer->viewportWidPos = -1;
    renderer->viewportHeiPos = -1;
    renderer->texturePos = -1;
    renderer->transformationTypePos = -1;
    renderer->viewportOriginPos = -1;
    renderer->alphaCutOffPos = -1;
    renderer->vertexPos = -1;
    renderer->offsetPos = -1;
    renderer->texCoordPos = -1;

    QvGLSLTextureRendererCreateProgram(renderer);

    std::printf("projectionPos=%d\n", renderer->projectionPos);
    std::printf("modelViewPos=%d\n", renderer->modelViewPos);
    std::printf("viewportWidPos=%d\n", renderer->viewportWidPos);
    std::printf("viewportHeiPos=%d\n", renderer->viewportHeiPos);
    std::printf("texturePos=%d\n", renderer->texturePos);
    std::printf("transformationTypePos=%d\n", renderer->transformationTypePos);
    std::printf("viewportOriginPos=%d\n", renderer->viewportOriginPos);
    std::printf("alphaCutOffPos=%d\n", renderer->alphaCutOffPos);
    std::printf("vertexPos=%d\n", renderer->vertexPos);
    std::printf("offsetPos=%d\n", renderer->offsetPos);
    std::printf("texCoordPos=%d\n", renderer->texCoordPos);

    ReserveTexture(renderer);
    SetDefaults(renderer);
    return renderer;
}
