// Shader sources of QvGLSLVariColorBillBoard3DRenderer.
#include "QvGLSL3DShaders.h"

namespace {

// Vertex stage, after the prelude.
const char *const qvGLSLVariColorBillBoard3DVertexShaderBody[] = {
    "// Textured rectangles turned towards the viewer.\n",
    "//\n",
    "// Shared vertex-stage blocks:\n",
    "//   eye-space point  modelView*(vertex,1); clip position projection*that point\n",
    "//   depth offset     with useZOffset, clip z grows by zOffset*(clip w)\n",
    "//   fog depth        fogZ=-(eye-space z)*fogEnabled, so 0 while fog is off\n",
    "uniform HIGHP mat4 projection;\n",
    "uniform HIGHP mat4 modelView;\n",
    "uniform int billBoardTransformType;\n",
    "uniform bool useNegativeOneToPositiveOneTexCoord;\n",
    "uniform bool useZOffset;\n",
    "uniform MIDP float zOffset;\n",
    "\n",
    "uniform MIDP float fogEnabled;\n",
    "uniform MIDP float fogDensity;\n",
    "uniform LOWP vec4 fogColor;\n",
    "\n",
    "attribute HIGHP vec3 vertex;\n",
    "attribute LOWP vec4 colorIn;\n",
    "attribute MIDP vec2 texCoord;\n",
    "attribute MIDP vec3 viewOffset;\n",
    "\n",
    "varying LOWP vec4 color;\n",
    "varying HIGHP vec2 texCoordOut;\n",
    "varying HIGHP float fogZ;\n",
    "\n",
    "void main()\n",
    "{\n",
    "    HIGHP vec4 p=modelView*vec4(vertex,1.0);\n",
    "    if(billBoardTransformType==QVGLSL_TEX_BILLBOARD_ORTHO)\n",
    "    {\n",
    "        p.xyz+=viewOffset;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        // Face the eye point, not merely the view direction.\n",
    "        HIGHP vec3 v=normalize(p.xyz);\n",
    "        HIGHP float pitch=asin(v.y);\n",
    "        HIGHP float heading=-asin(v.x);\n",
    "        HIGHP vec3 axis0=vec3(cos(heading),0.0,-sin(heading));\n",
    "        HIGHP vec3 axis1=vec3(-sin(pitch)*sin(heading),cos(pitch),sin(pitch)*cos(heading));\n",
    "        HIGHP vec3 axis2=-v;\n",
    "        p.xyz+=axis0*viewOffset.x+axis1*viewOffset.y+axis2*viewOffset.z;\n",
    "    }\n",
    "\n",
    "    if(useNegativeOneToPositiveOneTexCoord)\n",
    "    {\n",
    "        texCoordOut=(texCoord+vec2(1.0,1.0))/2.0;\n",
    "    }\n",
    "    else\n",
    "    {\n",
    "        texCoordOut=texCoord;\n",
    "    }\n",
    "    color=colorIn;\n",
    "    fogZ=-p.z*fogEnabled;\n",
    "    gl_Position=projection*p;\n",
    "    if(useZOffset)\n",
    "    {\n",
    "        // Shifts the normalised depth by exactly zOffset.\n",
    "        gl_Position.z+=zOffset*gl_Position.w;\n",
    "    }\n",
    "}\n",
};

// Fragment stage, after the prelude.
const char *const qvGLSLVariColorBillBoard3DFragmentShaderBody[] = {
    "// Fragment stage of the billboard kind: always textured.\n",
    "//\n",
    "// Shared fragment-stage blocks:\n",
    "//   alpha cut-off    discard when alpha is less than alphaCutOff (equal stays)\n",
    "//   fog, last        f=exp(-(fogDensity*|fogZ|)^2); rgb=fogColor*(1-f)+rgb*f\n",
    "//\n",
    "// The colour is always multiplied by the texel of textureIdent; an untextured\n",
    "// billboard needs a white texture. texCoordOut runs from 0 to 1 across the\n",
    "// billboard when its corners carry -1..1 with the remap on (the default) or\n",
    "// 0..1 without it. With usePointClippingCircle 1 only the circle inscribed in\n",
    "// that square remains; with 0 nothing is cut.\n",
    "uniform sampler2D textureIdent;\n",
    "uniform LOWP float usePointClippingCircle;\n",
    "uniform LOWP float alphaCutOff;\n",
    "\n",
    "uniform MIDP float fogEnabled;\n",
    "uniform MIDP float fogDensity;\n",
    "uniform LOWP vec4 fogColor;\n",
    "\n",
    "varying LOWP vec4 color;\n",
    "varying HIGHP vec2 texCoordOut;\n",
    "varying HIGHP float fogZ;\n",
    "\n",
    "// Exponential-squared fog; alpha is left alone.\n",
    "LOWP vec4 QvApplyFog(LOWP vec4 col)\n",
    "{\n",
    "    HIGHP float d=fogDensity*abs(fogZ);\n",
    "    HIGHP float f=clamp(exp(-d*d),0.0,1.0);\n",
    "    return vec4(fogColor.rgb*(1.0-f)+col.rgb*f,col.a);\n",
    "}\n",
    "\n",
    "void main()\n",
    "{\n",
    "    // With weight 1 only the circle inscribed in the texture square remains.\n",
    "    HIGHP vec2 q=2.0*texCoordOut-vec2(1.0,1.0);\n",
    "    if(1.0<=usePointClippingCircle*dot(q,q))\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "\n",
    "    // Always textured.\n",
    "    LOWP vec4 col=color*texture2D(textureIdent,texCoordOut);\n",
    "    if(col.a<alphaCutOff)\n",
    "    {\n",
    "        discard;\n",
    "    }\n",
    "\n",
    "    // Fog last, after the cut-off.\n",
    "    gl_FragColor=QvApplyFog(col);\n",
    "}\n",
};

}  // namespace

// The vertex text moves each corner in eye space, before projection, so viewOffset is in eye-space
// units and its z also changes depth and fog. An anchor straight ahead at (0,0,-5) gives
// v=(0,0,-1), pitch and heading 0, and axes equal to the eye's x, y and z, so the offset is added
// unchanged, as in the ORTHO branch. The varyings color, texCoordOut and fogZ must keep the same
// names and types in the fragment text, or the two stages no longer link.
const std::vector<const char *> &QvGLSLVariColorBillBoard3DVertexShader()
{
    // Built on the first call and kept for later ones; the language makes this initialisation
    // happen once even when threads race to it. The body uses HIGHP, MIDP, LOWP and
    // QVGLSL_TEX_BILLBOARD_ORTHO without defining them, so it can't compile without text in front.
    // The sizeof quotient counts the lines, so lines can be added or removed without updating a
    // number; it works only while the body is an array, not a pointer.
    static const std::vector<const char *> lines = QvGLSLPrependPrelude(
        sizeof(qvGLSLVariColorBillBoard3DVertexShaderBody) / sizeof(qvGLSLVariColorBillBoard3DVertexShaderBody[0]), qvGLSLVariColorBillBoard3DVertexShaderBody);
    // The reference stays valid until static objects are destroyed at exit, and every caller
    // shares the same vector.
    return lines;
}

// Worked values for the fragment text: with usePointClippingCircle 1, texture corner (0,0) gives
// q=(-1,-1) and dot 2, so it is discarded; edge midpoint (1,0.5) gives exactly 1 and goes too,
// while centre (0.5,0.5) gives 0 and stays. Fog is switched through fogZ alone: 0 from the vertex
// stage makes f=1 and leaves the colour as it was, while density 0.5 at depth 2 gives d=1 and f of
// about 0.37.
const std::vector<const char *> &QvGLSLVariColorBillBoard3DFragmentShader()
{
    // Separate from the vertex stage's static, so asking for one stage doesn't build the other.
    static const std::vector<const char *> lines = QvGLSLPrependPrelude(
        sizeof(qvGLSLVariColorBillBoard3DFragmentShaderBody) / sizeof(qvGLSLVariColorBillBoard3DFragmentShaderBody[0]), qvGLSLVariColorBillBoard3DFragmentShaderBody);
    // The elements are pointers, not copies of text, so callers must not free them.
    return lines;
}
