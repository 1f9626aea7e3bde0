/*
 * Joins the common prelude and a stage's own lines; only pointers are copied, so the strings must
 * outlive the result.
 */
#include "QvGLSLShaderLines.h"

#include "QvGLSLBuild.h"

std::vector<const char *> QvGLSLPrependPrelude(std::size_t bodyLineCount,
                                               const char *const body[])
{
    std::vector<const char *> lines(QvGLSLPrelude, QvGLSLPrelude + QvGLSLPreludeLineCount);
    lines.insert(lines.end(), body, body + bodyLineCount);
    return lines;
}
