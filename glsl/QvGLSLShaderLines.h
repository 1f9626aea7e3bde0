// Shader sources of the texture renderer and the 3D renderer family are kept
// as a stage's own lines; the full source that the build compiles is the
// common prelude followed by those lines.
#pragma once

#include <cstddef>
#include <vector>

// QvGLSLPrelude's lines, then the bodyLineCount lines of body, in order.
std::vector<const char *> QvGLSLPrependPrelude(std::size_t bodyLineCount,
                                               const char *const body[]);
