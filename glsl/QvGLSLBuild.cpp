#include "QvGLSLBuild.h"

#include "QvGLSLConsole.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *const QvGLSLPrelude[QvGLSLPreludeLineCount] = {QVGLSL_PRELUDE_LINES};

const char QvGLSLVersionLine[] = "#version 120\n";

namespace {

const char *const versionLines[1] = {QvGLSLVersionLine};

// Drivers' logs are read into a buffer of this size, at most one less.
const int infoLogBufferSize = 1024;

// A status that the driver never wrote reads as failure.
const GLint unwrittenStatus = 99999;

// The numbered listing of a failed shader: the version line is line 1, so the
// numbers match the compiler's line numbers.
void PrintListing(int lineCount, const char *const lines[])
{
    QvGLSLConsolePrintf(stdout, "%3d: %s", 1, QvGLSLVersionLine);
    for (int i = 0; i < lineCount; ++i)
        QvGLSLConsolePrintf(stdout, "%3d: %s", i + 2, lines[i]);
}

// Compiles one shader; on failure prints status, log and listing. Returns
// whether the status was exactly 1.
bool CompileShader(GLuint shaderIdent, int lineCount, const char *const lines[])
{
    GLint compileStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    GLsizei messageLength = unwrittenStatus;
    char infoLog[infoLogBufferSize] = {};

    glCompileShader(shaderIdent);
    glGetShaderiv(shaderIdent, GL_COMPILE_STATUS, &compileStatus);
    glGetShaderiv(shaderIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    glGetShaderInfoLog(shaderIdent, infoLogBufferSize - 1, &messageLength, infoLog);
    if (compileStatus == 1)
        return true;

    QvGLSLConsolePrintf(stdout, "Compile Status %d Info Log Length %d Error Message Length %d\n",
                        static_cast<int>(compileStatus), static_cast<int>(infoLogLength),
                        static_cast<int>(messageLength));
    QvGLSLConsolePrintf(stdout, "Error Message: \n%s\n", infoLog);
    PrintListing(lineCount, lines);
    QvGLSLConsolePrintf(stdout, "\n");
    return false;
}

// The attribute name declared by a vertex source line, or false when the
// line declares none the build can use (not an attribute line, no ';', no
// blank before it, an empty name, or a name too long for the name buffer).
bool AttribNameOfLine(const char *line, char name[QvGLSLMaxAttribNameLength + 1])
{
    std::memset(name, 0, QvGLSLMaxAttribNameLength + 1);
    const char *text = line;
    while (*text == ' ' || *text == '\t')
        ++text;
    if (std::strncmp(text, "attribute", 9) != 0)
        return false;

    // From the end towards the start: the leftmost ';' seen so far ends the
    // name, the first blank met after a ';' starts it.
    const int length = static_cast<int>(std::strlen(line));
    int semicolon = -1;
    for (int i = length - 1; i >= 0; --i) {
        if (line[i] == ';') {
            semicolon = i;
        } else if ((line[i] == ' ' || line[i] == '\t') && semicolon >= 0) {
            const int nameLength = semicolon - (i + 1);
            if (nameLength <= 0 || nameLength > QvGLSLMaxAttribNameLength)
                return false;
            std::memcpy(name, line + i + 1, nameLength);
            return true;
        }
    }
    return false;
}

}  // namespace

char *QvGLSLJoinSource(int headLineCount, const char *const headLines[], int bodyLineCount,
                       const char *const bodyLines[])
{
    std::size_t total = 0;
    for (int i = 0; i < headLineCount; ++i)
        total += std::strlen(headLines[i]);
    for (int i = 0; i < bodyLineCount; ++i)
        total += std::strlen(bodyLines[i]);

    char *text = static_cast<char *>(std::malloc(total + 1));
    if (!text)
        return nullptr;
    char *end = text;
    for (int i = 0; i < headLineCount; ++i) {
        const std::size_t n = std::strlen(headLines[i]);
        std::memcpy(end, headLines[i], n);
        end += n;
    }
    for (int i = 0; i < bodyLineCount; ++i) {
        const std::size_t n = std::strlen(bodyLines[i]);
        std::memcpy(end, bodyLines[i], n);
        end += n;
    }
    *end = 0;
    return text;
}

void QvGLSLBindAttribLocations(GLuint programIdent, int vertexLineCount, const char *const vertexLines[])
{
    char name[QvGLSLMaxAttribNameLength + 1];
    GLuint nextLocation = 1;
    for (int i = 0; i < vertexLineCount; ++i) {
        if (!AttribNameOfLine(vertexLines[i], name))
            continue;
        if (std::strcmp(name, "vertex") == 0) {
            glBindAttribLocation(programIdent, 0, name);
            QvGLSLConsolePrintf(stdout, "Attrib Name=%s -> %d\n", name, 0);
        } else if (std::strcmp(name, "texCoord") == 0 || std::strcmp(name, "color") == 0 ||
                   std::strcmp(name, "colorIn") == 0) {
            glBindAttribLocation(programIdent, nextLocation, name);
            QvGLSLConsolePrintf(stdout, "Attrib Name=%s -> %d\n", name, static_cast<int>(nextLocation));
            ++nextLocation;
        } else {
            QvGLSLConsolePrintf(stdout, "Attrib Name=%s\n", name);
        }
    }
}

int QvGLSLCompileAndLinkProgram(GLuint programIdent, GLuint vertexShaderIdent, int vertexLineCount,
                                const char *const vertexLines[], GLuint fragmentShaderIdent, int fragmentLineCount,
                                const char *const fragmentLines[])
{
    int result = 1;
    GLint linkStatus = unwrittenStatus;
    GLint infoLogLength = unwrittenStatus;
    GLsizei messageLength = unwrittenStatus;

    char *vertexText = QvGLSLJoinSource(1, versionLines, vertexLineCount, vertexLines);
    char *fragmentText = QvGLSLJoinSource(1, versionLines, fragmentLineCount, fragmentLines);

    // Without memory for its text a shader gets no source; its compile then
    // fails and is reported like any other.
    if (vertexText)
        glShaderSource(vertexShaderIdent, 1, &vertexText, nullptr);
    if (fragmentText)
        glShaderSource(fragmentShaderIdent, 1, &fragmentText, nullptr);

    if (!CompileShader(vertexShaderIdent, vertexLineCount, vertexLines))
        result = 0;
    if (!CompileShader(fragmentShaderIdent, fragmentLineCount, fragmentLines))
        result = 0;

    // Bound before the link so that the link places them.
    QvGLSLBindAttribLocations(programIdent, vertexLineCount, vertexLines);

    glAttachShader(programIdent, vertexShaderIdent);
    glAttachShader(programIdent, fragmentShaderIdent);
    glLinkProgram(programIdent);

    char infoLog[infoLogBufferSize] = {};
    glGetProgramiv(programIdent, GL_LINK_STATUS, &linkStatus);
    glGetProgramiv(programIdent, GL_INFO_LOG_LENGTH, &infoLogLength);
    glGetProgramInfoLog(programIdent, infoLogBufferSize - 1, &messageLength, infoLog);
    if (linkStatus != 1) {
        QvGLSLConsolePrintf(stdout, "Link Status %d Info Log Length %d Error Message Length %d\n",
                            static_cast<int>(linkStatus), static_cast<int>(infoLogLength),
                            static_cast<int>(messageLength));
        QvGLSLConsolePrintf(stdout, "Error Message: \n%s\n", infoLog);
        result = 0;
    }

    std::free(vertexText);
    std::free(fragmentText);
    return result;
}

GLint QvGLSLLocateUniform(int *errorCount, const char *callerName, GLuint programIdent, const char *uniformName)
{
    const GLint location = glGetUniformLocation(programIdent, uniformName);
    if (location >= 0)
        return location;
    QvGLSLConsolePrintf(stderr, "Called from %s\n", callerName);
    QvGLSLConsolePrintf(stderr, "Cannot find uniform location: %s\n", uniformName);
    if (errorCount)
        ++*errorCount;
    else
        QvGLSLConsolePrintf(stderr, "Could be normal since error check is ignoring this uniform.\n");
    return location;
}

GLint QvGLSLLocateAttrib(int *errorCount, const char *callerName, GLuint programIdent, const char *attribName)
{
    const GLint location = glGetAttribLocation(programIdent, attribName);
    if (location >= 0)
        return location;
    QvGLSLConsolePrintf(stderr, "Called from %s\n", callerName);
    QvGLSLConsolePrintf(stderr, "Cannot find attrib location: %s\n", attribName);
    if (errorCount)
        ++*errorCount;
    else
        QvGLSLConsolePrintf(stderr, "Could be normal since error check is ignoring this attribute.\n");
    return location;
}

void QvGLSLSetUniformIdentity(GLint uniformPos)
{
    float identity[16];
    QvGLSLMakeIdentityMatrix4(identity);
    glUniformMatrix4fv(uniformPos, 1, GL_FALSE, identity);
}

void QvGLSLMakeIdentityMatrix4(float matrix[16])
{
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void QvGLSLCopyMatrix4(float destination[16], const float source[16])
{
    for (int i = 0; i < 16; ++i)
        destination[i] = source[i];
}
