// Shader sources of QvGLSLTextureRenderer.
#include "QvGLSLTextureRenderer.h"

#include "QvGLSLBuild.h"

// The shader sources stay one GLSL line to a source line, as written.
// clang-format off

// Vertex stage: the prelude, then 49 lines of its own.
const char *const QvGLSLTextureRendererVertexShader[QvGLSLTextureRendererVertexShaderLineCount] = {
    QVGLSL_PRELUDE_LINES,
    "// Corners placed in 3D (mode 0), in window pixels (mode 1), or at a 3D\n",
    "// anchor pushed out by a pixel offset (any other mode).\n",
    "uniform HIGHP mat4 projection;\n",
    "uniform HIGHP mat4 modelView;\n",
    "uniform MIDP float viewportWid;\n",
    "uniform MIDP float viewportHei;\n",
    "uniform int transformationType;\n",
    "uniform int viewportOrigin;\n",
    "\n",
    "attribute HIGHP vec4 vertex;\n",
    "attribute MIDP vec2 offset;\n",
    "attribute MIDP vec2 texCoord;\n",
    "\n",
    "varying MIDP vec2 texCoordOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    texCoordOut=texCoord;\n",
    "\n",
    "    // Pixel offsets as clip-space distances.\n",
    "    HIGHP float xOffset=2.0*offset.x/viewportWid;\n",
    "    HIGHP float yOffset=2.0*offset.y/viewportHei;\n",
    "\n",
    "    if(1==transformationType)\n",
    "    {\n",
    "        HIGHP float x=-1.0+2.0*vertex.x/viewportWid+xOffset;\n",
    "        HIGHP float y=1.0-2.0*vertex.y/viewportHei;\n",
    "        if(0!=viewportOrigin)\n",
    "        {\n",
    "            y=-y;\n",
    "        }\n",
    "        // After the flip, so a positive offset always moves up the screen.\n",
    "        y+=yOffset;\n",
    "        gl_Position=vec4(x,y,0.0,1.0);\n",
    "    }\n",
    "    else if(0==transformationType)\n",
    "    {\n",
    "        // The offset is in eye-space units.\n",
    "        HIGHP vec4 vecInEye=modelView*vertex+vec4(offset.x,offset.y,0.0,0.0);\n",
    "        gl_Position=projection*vecInEye;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        // Added without scaling by w: exact pixels only where w is 1.\n",
    "        gl_Position=projection*modelView*vertex;\n",
    "        gl_Position.x+=xOffset;\n",
    "        gl_Position.y+=yOffset;\n",
    "    }\n",
    "}\n",
};

// Fragment stage: the prelude, then 17 lines of its own.
const char *const QvGLSLTextureRendererFragmentShader[QvGLSLTextureRendererFragmentShaderLineCount] = {
    QVGLSL_PRELUDE_LINES,
    "uniform sampler2D texture;\n",
    "uniform LOWP float alphaCutOff;\n",
    "\n",
    "varying MIDP vec2 texCoordOut;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    LOWP vec4 texel=texture2D(texture,texCoordOut);\n",
    "    if(alphaCutOff<texel.a)\n",
    "    {\n",
    "        gl_FragColor=texel;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "}\n",
};
// clang-format on
