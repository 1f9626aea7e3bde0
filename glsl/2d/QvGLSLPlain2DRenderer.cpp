/*
 * Draws flat-coloured 2D primitives with one small GLSL program whose state lives in a
 * Plain2DRenderer record. Creation builds the program, stores its uniform and attribute locations
 * and loads an identity transform; the other functions work through those locations. Activation
 * makes the program current, which the transform upload and the draws rely on because OpenGL sets
 * uniforms on the current program. Colour takes another path: it is only stored in the record, and
 * each draw hands it to OpenGL. The activated and colorArrayEnabled flags mirror OpenGL state, so
 * they must change together with the calls they describe.
 */
#include "QvGLSLPlain2DRenderer.h"

#include "QvGLSLBuild.h"
#include "QvGLSLConsole.h"

#include <cstdio>
#include <new>

// The declared count has to match the contents: 18 strings follow the prelude here, so a count of
// 66 leaves 48 for the prelude. Adding or removing a line means changing the constant in the
// header too.
const char *const QvGLSLPlain2DRendererVertexShader[QvGLSLPlain2DRendererVertexShaderLineCount] = {
    QVGLSL_PRELUDE_LINES,
    "uniform HIGHP mat4 transform;\n",
    "attribute LOWP vec2 vertex;\n",
    "attribute MIDP vec2 texCoordIn;\n",
    "attribute LOWP vec4 colorIn;\n",
    "attribute MIDP float pointSizeIn;\n",
    "varying LOWP vec4 colorOut;\n",
    "varying MIDP vec2 texCoordOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    HIGHP vec4 vertex4=vec4(vertex.x,vertex.y,0.0,1.0);\n",
    "    gl_Position=transform*vertex4;\n",
    "\n",
    "    colorOut=colorIn;\n",
    "    texCoordOut=texCoordIn;\n",
    "    gl_PointSize=pointSizeIn;\n",
    "}\n",
    "\n",
};

// The two adjacent literals in the avg line join into one array element, so this stage has 13
// strings of its own. With useTexture at 0 the texture term vanishes and avg is 1 in every
// component, leaving colorOut unchanged.
const char *const QvGLSLPlain2DRendererFragmentShader[QvGLSLPlain2DRendererFragmentShaderLineCount] = {
    QVGLSL_PRELUDE_LINES,
    "uniform HIGHP mat4 transform;\n",
    "varying LOWP vec4 colorOut;\n",
    "varying MIDP vec2 texCoordOut;\n",
    "uniform LOWP float useTexture;\n",
    "uniform sampler2D textureIdent;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    LOWP vec4 avg=texture2D(textureIdent,texCoordOut.xy)*useTexture+"
    "vec4(1.0,1.0,1.0,1.0)*(1.0-useTexture);\n",
    "    gl_FragColor=colorOut*avg;\n",
    "}\n",
    "\n",
    "\n",
};

Plain2DRenderer *QvGLSLPlain2DRendererCreate()
{
    // Zero-filling also makes the stored colour 0, 0, 0, 0 until SetColor is called, and leaves
    // both state flags off.
    Plain2DRenderer *renderer = new (std::nothrow) Plain2DRenderer();  // zero-filled
    if (!renderer)
        return nullptr;

    renderer->transformPos = -1;
    renderer->vertexPos = -1;
    renderer->colorInPos = -1;
    renderer->pointSizePos = -1;

    QvGLSLPlain2DRendererCreateProgram(renderer);

    // Uniforms can only be set this way on the current program, so the new one is made current
    // briefly and the caller's program is put back afterwards.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(renderer->programIdent);
    QvGLSLSetUniformIdentity(renderer->transformPos);
    QvGLSLMakeIdentityMatrix4(renderer->transform);
    glUseProgram(static_cast<GLuint>(previousProgram));

    return renderer;
}

void QvGLSLPlain2DRendererCreateProgram(Plain2DRenderer *renderer)
{
    // The shader names stay in the record because deletion releases them separately from the
    // program.
    renderer->vertexShaderIdent = glCreateShader(GL_VERTEX_SHADER);
    renderer->fragmentShaderIdent = glCreateShader(GL_FRAGMENT_SHADER);
    renderer->programIdent = glCreateProgram();

    // A failed build still yields a renderer; the report is on the console.
    QvGLSLCompileAndLinkProgram(renderer->programIdent, renderer->vertexShaderIdent,
                                QvGLSLPlain2DRendererVertexShaderLineCount, QvGLSLPlain2DRendererVertexShader,
                                renderer->fragmentShaderIdent, QvGLSLPlain2DRendererFragmentShaderLineCount,
                                QvGLSLPlain2DRendererFragmentShader);

    const GLuint program = renderer->programIdent;
    // The names must match the shader sources exactly. OpenGL returns -1 for a name that is not
    // active in the linked program.
    renderer->transformPos = glGetUniformLocation(program, "transform");
    renderer->useTexturePos = glGetUniformLocation(program, "useTexture");
    renderer->textureIdentPos = glGetUniformLocation(program, "textureIdent");
    renderer->vertexPos = glGetAttribLocation(program, "vertex");
    renderer->colorInPos = glGetAttribLocation(program, "colorIn");
    renderer->pointSizePos = glGetAttribLocation(program, "pointSizeIn");
    renderer->texCoordPos = glGetAttribLocation(program, "texCoordIn");

    QvGLSLConsolePrintf(stdout, "Verify locations\n");
    QvGLSLConsolePrintf(stdout, "transformPos: %d\n", renderer->transformPos);
    QvGLSLConsolePrintf(stdout, "useTexturePos: %d\n", renderer->useTexturePos);
    QvGLSLConsolePrintf(stdout, "textureIdentPos: %d\n", renderer->textureIdentPos);
    QvGLSLConsolePrintf(stdout, "vertexPos: %d\n", renderer->vertexPos);
    QvGLSLConsolePrintf(stdout, "colorInPos: %d\n", renderer->colorInPos);
    QvGLSLConsolePrintf(stdout, "pointSizePos: %d\n", renderer->pointSizePos);
    QvGLSLConsolePrintf(stdout, "texCoordPos: %d\n", renderer->texCoordPos);
}

void QvGLSLPlain2DRendererDelete(Plain2DRenderer *renderer)
{
    if (!renderer)
        return;
    // An active renderer leaves its attribute arrays enabled, the vertex
    // array pointing at the caller's last points: deactivate first, so that
    // no array stays enabled for a program that no longer exists.
    if (renderer->activated)
        QvGLSLPlain2DRendererDeactivate(renderer);
    // If this program is still current, OpenGL only marks it for deletion and frees it once
    // another program takes its place.
    glDeleteProgram(renderer->programIdent);
    glDeleteShader(renderer->vertexShaderIdent);
    glDeleteShader(renderer->fragmentShaderIdent);
    delete renderer;
}

GLuint QvGLSLPlain2DRendererActivate(Plain2DRenderer *renderer)
{
    // The warning does not stop the call; activation goes on as usual.
    if (renderer->activated == 1) {
        QvGLSLConsolePrintf(stdout, "Warning!!!! A Plain2DRenderer is activated again without being de-activated "
                                    "after last use!!!!\n");
    }
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(renderer->programIdent);

    glEnableVertexAttribArray(static_cast<GLuint>(renderer->vertexPos));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer->colorInPos));
    // Draw reads this flag to decide whether the colour array still has to be switched off.
    renderer->colorArrayEnabled = 1;
    renderer->activated = 1;
    return static_cast<GLuint>(previousProgram);
}

void QvGLSLPlain2DRendererSetWindowTransform(Plain2DRenderer *renderer, int topLeftOrigin)
{
    // Only the viewport's size is used, not its position, so pixel coordinates count from the
    // viewport's own corner.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float w = static_cast<float>(viewport[2]);
    const float h = static_cast<float>(viewport[3]);

    float matrix[16];
    for (float &m : matrix)
        m = 0.0f;
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        // An empty viewport (minimised window) has no pixel scale; send every
        // point to clip x = 2, outside the clip volume, instead of dividing
        // by zero.
        matrix[12] = 2.0f;
        matrix[15] = 1.0f;
    } else {
        // The matrix is column-major, so elements 12 and 13 are the translation. In an 800 by 600
        // viewport x = 400 gives 2/800 * 400 - 1 = 0, the centre.
        matrix[0] = 2.0f / w;
        matrix[10] = 1.0f;
        matrix[15] = 1.0f;
        matrix[12] = -1.0f;
        if (topLeftOrigin != 0) {
            // The negative scale flips y: with a height of 600, y = 0 maps to 1 at the top and y =
            // 600 to -1 at the bottom.
            matrix[5] = -2.0f / h;
            matrix[13] = 1.0f;
        } else {
            matrix[5] = 2.0f / h;
            matrix[13] = -1.0f;
        }
    }

    // This writes to whichever program is current, so the renderer must be active.
    glUniformMatrix4fv(renderer->transformPos, 1, GL_FALSE, matrix);
    QvGLSLCopyMatrix4(renderer->transform, matrix);
}

void QvGLSLPlain2DRendererSetColor(Plain2DRenderer *renderer, float red, float green, float blue, float alpha)
{
    // Nothing reaches OpenGL here; the colour takes effect at the next Draw and stays for later
    // ones.
    renderer->color[0] = red;
    renderer->color[1] = green;
    renderer->color[2] = blue;
    renderer->color[3] = alpha;
}

void QvGLSLPlain2DRendererDraw(Plain2DRenderer *renderer, GLenum mode, int count, const float points[])
{
    // One flat colour for every vertex: the colour array gives way to the
    // attribute's constant value.
    if (renderer->colorArrayEnabled == 1) {
        glDisableVertexAttribArray(static_cast<GLuint>(renderer->colorInPos));
        renderer->colorArrayEnabled = 0;
    }
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->texCoordPos));
    glUniform1f(renderer->useTexturePos, 0.0f);
    // OpenGL uses this constant value only while the attribute's array is disabled, hence the
    // disabling above.
    glVertexAttrib4fv(static_cast<GLuint>(renderer->colorInPos), renderer->color);
    // Stride 0 means tightly packed pairs, so points must hold at least 2 * count floats. It is
    // read as a client memory address only while no buffer is bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(static_cast<GLuint>(renderer->vertexPos), 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(mode, 0, count);
}

void QvGLSLPlain2DRendererDeactivate(Plain2DRenderer *renderer)
{
    glDisableVertexAttribArray(static_cast<GLuint>(renderer->vertexPos));
    // After a Draw the colour array is already off and the flag is 0, so this applies only when
    // nothing was drawn since activation.
    if (renderer->colorArrayEnabled == 1)
        glDisableVertexAttribArray(static_cast<GLuint>(renderer->colorInPos));
    renderer->activated = 0;
    renderer->colorArrayEnabled = 0;
}
