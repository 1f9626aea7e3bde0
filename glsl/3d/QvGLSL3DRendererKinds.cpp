// The nine kinds of the 3D renderer family: what each program-build step
// compiles and locates, and the creators that run them.
#include "QvGLSL3DRenderer.h"

#include "QvGLSL3DShaders.h"
#include "QvGLSLBuild.h"

#include <cstdio>

namespace {

// Points to an int member of the record rather than to an address, so one constant table can serve
// every renderer instance.
typedef int QvGLSL3DRenderer::*LocationField;

// Ties a GLSL name to the record field that receives its location. The two need not be spelled
// alike: "color" goes to colorInPos, and "pointSizeIn" goes to one field as a uniform and to
// another as an attribute.
struct Lookup {
    const char *name;
    LocationField field;
    bool counted;  // false: a compiler may drop the name, so it is not an error
};

// GROUP_NONE skips the group's lookups, so its fields keep what they had. GROUP_NOT_COUNTED runs
// them and stores the locations, but a miss does not fail the build.
enum GroupUse { GROUP_NONE, GROUP_COUNTED, GROUP_NOT_COUNTED };

// Everything in which one kind's build differs from another's; CreateProgram holds the common
// steps. The line arrays are pointed to, not owned, and each count must match its array.
struct Kind {
    const char *stepName;  // caller name of every lookup
    int vertexLineCount;
    const char *const *vertexLines;
    int fragmentLineCount;
    const char *const *fragmentLines;
    std::vector<Lookup> uniforms;
    GroupUse texturing;
    GroupUse shadowMap;
    std::vector<Lookup> attribs;
    // Affects the message only: a misplaced vertex counts as an error either way.
    bool printVerify;  // print the line when vertex is not at location 0
};

typedef QvGLSL3DRenderer R;

// Indexed by QvGLSL3DRendererKind, so the rows must stand in the order of the enum; a row out of
// place would build another kind's shaders under this kind's name. A name marked true has to be
// active in the linked program, which means that a shader edit that stops using a uniform makes
// the creator return null until its row is changed. The vectors make the table dynamically
// initialised, so no creator may run from a static initialiser in another source file.
const Kind kinds[QVGLSL3D_KIND_COUNT] = {
    {"QvGLSLFlash3DRendererCreateProgram",
     QvGLSLFlash3DVertexShaderLineCount,
     QvGLSLFlash3DVertexShader,
     QvGLSLFlash3DFragmentShaderLineCount,
     QvGLSLFlash3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"dimension", &R::dimensionPos, true},
      {"radius1", &R::radius1Pos, true},
      {"radius2", &R::radius2Pos, true},
      {"maxIntensity", &R::maxIntensityPos, true},
      {"angleInterval", &R::angleIntervalPos, true},
      {"angleOffset", &R::angleOffsetPos, true},
      {"exponent", &R::exponentPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true}, {"viewOffset", &R::viewOffsetPos, true}, {"colorIn", &R::colorInPos, true}},
     true},
    {"QvGLSLFlashByPointSprite3DRendererCreateProgram",
     QvGLSLFlashByPointSprite3DVertexShaderLineCount,
     QvGLSLFlashByPointSprite3DVertexShader,
     QvGLSLFlashByPointSprite3DFragmentShaderLineCount,
     QvGLSLFlashByPointSprite3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"radius1", &R::radius1Pos, true},
      {"radius2", &R::radius2Pos, true},
      {"maxIntensity", &R::maxIntensityPos, true},
      {"angleInterval", &R::angleIntervalPos, true},
      {"angleOffset", &R::angleOffsetPos, true},
      {"exponent", &R::exponentPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"viewportWid", &R::viewportWidPos, false},  // declared, never read
      {"viewportHei", &R::viewportHeiPos, true},
      {"usePointSizeInPixel", &R::usePointSizeInPixelPos, true},
      {"usePointSizeIn3D", &R::usePointSizeIn3DPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true},
      {"colorIn", &R::colorInPos, true},
      {"pointSizeIn", &R::pointSizeInAttribPos, true}},
     true},
    {"QvGLSLVariColor3DRendererCreateProgram",
     QvGLSLVariColor3DVertexShaderLineCount,
     QvGLSLVariColor3DVertexShader,
     QvGLSLVariColor3DFragmentShaderLineCount,
     QvGLSLVariColor3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"alphaCutOff", &R::alphaCutOffPos, true},
      {"textureIdent", &R::textureIdentPos, true},
      {"textureType", &R::textureTypePos, true},
      {"pointSizeIn", &R::pointSizeInUniformPos, true}},
     GROUP_COUNTED,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true}, {"colorIn", &R::colorInPos, true}, {"texCoord", &R::texCoordPos, true}},
     true},
    {"QvGLSLVariColorBillBoard3DRendererCreateProgram",
     QvGLSLVariColorBillBoard3DVertexShaderLineCount,
     QvGLSLVariColorBillBoard3DVertexShader,
     QvGLSLVariColorBillBoard3DFragmentShaderLineCount,
     QvGLSLVariColorBillBoard3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"usePointClippingCircle", &R::usePointClippingCirclePos, true},
      {"billBoardTransformType", &R::billBoardTransformTypePos, true},
      {"textureIdent", &R::textureIdentPos, true},
      {"useNegativeOneToPositiveOneTexCoord", &R::useNegativeOneToPositiveOneTexCoordPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"alphaCutOff", &R::alphaCutOffPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true},
      {"colorIn", &R::colorInPos, true},
      {"texCoord", &R::texCoordPos, true},
      {"viewOffset", &R::viewOffsetPos, true}},
     true},
    {"QvGLSLVariColorMarker3DRendererCreateProgram",
     QvGLSLVariColorMarker3DVertexShaderLineCount,
     QvGLSLVariColorMarker3DVertexShader,
     QvGLSLVariColorMarker3DFragmentShaderLineCount,
     QvGLSLVariColorMarker3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"viewportWid", &R::viewportWidPos, true},
      {"viewportHei", &R::viewportHeiPos, true},
      {"markerType", &R::markerTypePos, true},
      {"dimension", &R::dimensionPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true}, {"pixelOffset", &R::pixelOffsetPos, true}, {"colorIn", &R::colorInPos, true}},
     true},
    {"QvGLSLVariColorMarkerByPointSprite3DRenderer_CreateProgram",
     QvGLSLVariColorMarkerByPointSprite3DVertexShaderLineCount,
     QvGLSLVariColorMarkerByPointSprite3DVertexShader,
     QvGLSLVariColorMarkerByPointSprite3DFragmentShaderLineCount,
     QvGLSLVariColorMarkerByPointSprite3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"markerType", &R::markerTypePos, true},
      {"dimension", &R::dimensionPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true}, {"colorIn", &R::colorInPos, true}},
     true},
    {"QvGLSLVariColorPerPixShading3DRendererCreateProgram",
     QvGLSLVariColorPerPixShading3DVertexShaderLineCount,
     QvGLSLVariColorPerPixShading3DVertexShader,
     QvGLSLVariColorPerPixShading3DFragmentShaderLineCount,
     QvGLSLVariColorPerPixShading3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"lightEnabled", &R::lightEnabledPos, true},
      {"lightPos", &R::lightPosPos, true},
      {"lightColor", &R::lightColorPos, true},
      {"specularColor", &R::specularColorPos, true},
      {"specularExponent", &R::specularExponentPos, true},
      {"ambientColor", &R::ambientColorPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"alphaCutOff", &R::alphaCutOffPos, true}},
     GROUP_NOT_COUNTED,
     GROUP_NOT_COUNTED,
     {{"vertex", &R::vertexPos, true},
      {"normal", &R::normalPos, true},
      {"colorIn", &R::colorInPos, true},
      {"texCoord", &R::texCoordPos, true}},
     true},
    {"QvGLSLVariColorPerVtxShading3DRendererCreateProgram",
     QvGLSLVariColorPerVtxShading3DVertexShaderLineCount,
     QvGLSLVariColorPerVtxShading3DVertexShader,
     QvGLSLVariColorPerVtxShading3DFragmentShaderLineCount,
     QvGLSLVariColorPerVtxShading3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"lightEnabled", &R::lightEnabledPos, true},
      {"lightPos", &R::lightPosPos, true},
      {"lightColor", &R::lightColorPos, true},
      {"specularColor", &R::specularColorPos, true},
      {"specularExponent", &R::specularExponentPos, true},
      {"ambientColor", &R::ambientColorPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"alphaCutOff", &R::alphaCutOffPos, true}},
     GROUP_NOT_COUNTED,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true},
      {"normal", &R::normalPos, true},
      {"color", &R::colorInPos, true},
      {"texCoord", &R::texCoordPos, true}},
     true},
    {"QvGLSLVariColorPointSprite3DRendererCreateProgram",
     QvGLSLVariColorPointSprite3DVertexShaderLineCount,
     QvGLSLVariColorPointSprite3DVertexShader,
     QvGLSLVariColorPointSprite3DFragmentShaderLineCount,
     QvGLSLVariColorPointSprite3DFragmentShader,
     {{"projection", &R::projectionPos, true},
      {"modelView", &R::modelViewPos, true},
      {"textureIdent", &R::textureIdentPos, true},
      {"fogEnabled", &R::fogEnabledPos, true},
      {"fogDensity", &R::fogDensityPos, true},
      {"fogColor", &R::fogColorPos, true},
      {"useZOffset", &R::useZOffsetPos, true},
      {"zOffset", &R::zOffsetPos, true},
      {"viewportWid", &R::viewportWidPos, false},  // declared, never read
      {"viewportHei", &R::viewportHeiPos, true},
      {"usePointSizeInPixel", &R::usePointSizeInPixelPos, true},
      {"usePointSizeIn3D", &R::usePointSizeIn3DPos, true},
      {"usePointClippingCircle", &R::usePointClippingCirclePos, true},
      {"useTexture", &R::useTexturePos, true},
      {"texCoordRange", &R::texCoordRangePos, true},
      {"alphaCutOff", &R::alphaCutOffPos, true}},
     GROUP_NONE,
     GROUP_NONE,
     {{"vertex", &R::vertexPos, true},
      {"colorIn", &R::colorInPos, true},
      {"texCoordIn", &R::texCoordPos, true},
      {"pointSizeIn", &R::pointSizeInAttribPos, true}},
     false},
};

// Sources put in place of a kind's own by the test seam; null: the kind's own.
const std::vector<const char *> *replacedVertex[QVGLSL3D_KIND_COUNT];
const std::vector<const char *> *replacedFragment[QVGLSL3D_KIND_COUNT];

// Adds a group's misses to the build's error count, or drops them when the kind tolerates them.
// The locations are already stored by then.
void AddGroup(int *errorCount, GroupUse use, int notFound)
{
    if (use == GROUP_COUNTED)
        *errorCount += notFound;
}

// Builds the program of one kind and fills in the record's locations. It expects a freshly
// allocated record, since the three idents are overwritten without deleting what they named.
// Nothing stops at the first error: every step runs and the sum is returned, so one run reports
// all the problems. On errors the GL objects still exist and cleaning up is left to the caller.
int CreateProgram(QvGLSL3DRendererKind kindIndex, QvGLSL3DRenderer *renderer)
{
    const Kind &kind = kinds[kindIndex];
    int errorCount = 0;

    renderer->vertexShaderIdent = glCreateShader(GL_VERTEX_SHADER);
    renderer->fragmentShaderIdent = glCreateShader(GL_FRAGMENT_SHADER);
    renderer->programIdent = glCreateProgram();

    int vertexLineCount = kind.vertexLineCount;
    const char *const *vertexLines = kind.vertexLines;
    // Tests the pointer, not the contents: an empty replacement vector still replaces the source
    // and gives a line count of 0. Each stage is chosen on its own, so one may be replaced while
    // the other stays the kind's own.
    if (replacedVertex[kindIndex]) {
        vertexLineCount = static_cast<int>(replacedVertex[kindIndex]->size());
        vertexLines = replacedVertex[kindIndex]->data();
    }
    int fragmentLineCount = kind.fragmentLineCount;
    const char *const *fragmentLines = kind.fragmentLines;
    if (replacedFragment[kindIndex]) {
        fragmentLineCount = static_cast<int>(replacedFragment[kindIndex]->size());
        fragmentLines = replacedFragment[kindIndex]->data();
    }
    // A failed build adds 1 here and then fails the lookups too, as a program that did not link
    // has no locations. For the flash kind that makes 1 + 14 uniforms + 3 attributes + 1 for the
    // vertex check = 19, so the total is not a number of separate faults.
    if (QvGLSLCompileAndLinkProgram(renderer->programIdent, renderer->vertexShaderIdent, vertexLineCount, vertexLines,
                                    renderer->fragmentShaderIdent, fragmentLineCount, fragmentLines) != 1)
        ++errorCount;

    for (const Lookup &uniform : kind.uniforms) {
        // The member access binds tighter than ->*, so this assigns to the record field that
        // uniform.field selects. A null counter marks a name whose absence is accepted; its field
        // then holds -1.
        renderer->*uniform.field = QvGLSLLocateUniform(uniform.counted ? &errorCount : nullptr, kind.stepName,
                                                       renderer->programIdent, uniform.name);
    }
    // Runs after the kind's own list and may look up a name again, storing the same location. In
    // the plain kind textureIdent and textureType are in both, so a missing one counts twice.
    if (kind.texturing != GROUP_NONE)
        AddGroup(&errorCount, kind.texturing, QvGLSL3DRendererLocateTexturingUniforms(renderer, kind.stepName));
    if (kind.shadowMap != GROUP_NONE)
        AddGroup(&errorCount, kind.shadowMap, QvGLSL3DRendererLocateShadowMapUniforms(renderer, kind.stepName));

    // Attributes need the linked program as well: their locations are settled at link time.
    for (const Lookup &attrib : kind.attribs) {
        renderer->*attrib.field = QvGLSLLocateAttrib(attrib.counted ? &errorCount : nullptr, kind.stepName,
                                                     renderer->programIdent, attrib.name);
    }

    // The renderers rely on vertex being generic attribute 0.
    if (renderer->vertexPos != 0) {
        // A vertex attribute at location 2 adds one error here. A missing one has -1 and adds two,
        // one from its lookup and one from this check.
        ++errorCount;
        if (kind.printVerify)
            std::printf("Verify Vertex Attrib Location (Must be zero)=%d\n", renderer->vertexPos);
    }
    return errorCount;
}

// Common body of the creators: allocate, build, then set defaults. The build step comes in as a
// function pointer, so each creator goes through the same public step that can also be called
// alone. The caller owns the renderer returned.
QvGLSL3DRenderer *Create(int (*createProgram)(QvGLSL3DRenderer *))
{
    QvGLSL3DRenderer *renderer = QvGLSL3DRendererAlloc();
    if (!renderer)
        return nullptr;
    if (createProgram(renderer) > 0) {
        // The GL objects go first because their names are held only in the record. Deleting the
        // program detaches its shaders, so the shader deletions that follow take effect at once.
        glDeleteProgram(renderer->programIdent);
        glDeleteShader(renderer->vertexShaderIdent);
        glDeleteShader(renderer->fragmentShaderIdent);
        delete renderer;
        return nullptr;
    }
    // Comes last because it needs a linked program and uses the locations found by the build step.
    QvGLSL3DRendererSetDefaults(renderer);
    return renderer;
}

}  // namespace

// Keeps the pointers without copying, so the vectors must stay alive until they are replaced or
// set back to null. Only later builds see the change; programs already built keep their code. The
// kind is used as an index unchecked and must be below QVGLSL3D_KIND_COUNT.
void QvGLSL3DRendererReplaceShaderSource(QvGLSL3DRendererKind kind, const std::vector<const char *> *vertexLines,
                                         const std::vector<const char *> *fragmentLines)
{
    replacedVertex[kind] = vertexLines;
    replacedFragment[kind] = fragmentLines;
}

// Requires the attribute viewOffset and the uniform dimension, neither of which the point-sprite
// variant looks up.
int QvGLSLFlash3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_FLASH, renderer);
}

// Null can mean a failed allocation or a failed build; the result does not tell which.
QvGLSL3DRenderer *QvGLSLFlash3DRendererCreate()
{
    return Create(QvGLSLFlash3DRendererCreateProgram);
}

// Takes a pointSizeIn attribute in place of viewOffset. viewportWid may be absent, and its default
// is then skipped, while a missing viewportHei fails the build.
int QvGLSLFlashByPointSprite3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_FLASH_BY_POINT_SPRITE, renderer);
}

QvGLSL3DRenderer *QvGLSLFlashByPointSprite3DRendererCreate()
{
    return Create(QvGLSLFlashByPointSprite3DRendererCreateProgram);
}

// The only kind whose texturing group is counted: all nine of those uniforms must be active for
// the build to succeed.
int QvGLSLVariColor3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR, renderer);
}

// The new renderer starts with texturing off and pointSizeIn, a uniform in this kind, at 1.
QvGLSL3DRenderer *QvGLSLVariColor3DRendererCreate()
{
    return Create(QvGLSLVariColor3DRendererCreateProgram);
}

// Looks up billBoardTransformType, textureIdent and useNegativeOneToPositiveOneTexCoord itself
// instead of using the group, so the other texturing locations, textureType among them, stay -1.
int QvGLSLVariColorBillBoard3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_BILLBOARD, renderer);
}

QvGLSL3DRenderer *QvGLSLVariColorBillBoard3DRendererCreate()
{
    return Create(QvGLSLVariColorBillBoard3DRendererCreateProgram);
}

// Requires both viewport sizes, which start at the fixed 640 x 320 and not at the current
// viewport.
int QvGLSLVariColorMarker3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_MARKER, renderer);
}

QvGLSL3DRenderer *QvGLSLVariColorMarker3DRendererCreate()
{
    return Create(QvGLSLVariColorMarker3DRendererCreateProgram);
}

// Looks up neither the viewport sizes nor a point size attribute, so those locations stay -1 and
// their defaults are skipped.
int QvGLSLVariColorMarkerByPointSprite3DRenderer_CreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE, renderer);
}

QvGLSL3DRenderer *QvGLSLVariColorMarkerByPointSprite3DRendererCreate()
{
    return Create(QvGLSLVariColorMarkerByPointSprite3DRenderer_CreateProgram);
}

// The only kind that uses the shadow-map group. Misses there and in the texturing group are
// tolerated, but the light uniforms are required.
int QvGLSLVariColorPerPixShading3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_PER_PIX_SHADING, renderer);
}

QvGLSL3DRenderer *QvGLSLVariColorPerPixShading3DRendererCreate()
{
    return Create(QvGLSLVariColorPerPixShading3DRendererCreateProgram);
}

// Has no shadow-map group, so those locations stay -1 and the shadow arrays of the record are
// never uploaded by the defaults.
int QvGLSLVariColorPerVtxShading3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_PER_VTX_SHADING, renderer);
}

QvGLSL3DRenderer *QvGLSLVariColorPerVtxShading3DRendererCreate()
{
    return Create(QvGLSLVariColorPerVtxShading3DRendererCreateProgram);
}

// The one kind that fails without the verify message when vertex is not at location 0.
int QvGLSLVariColorPointSprite3DRendererCreateProgram(QvGLSL3DRenderer *renderer)
{
    return CreateProgram(QVGLSL3D_VARI_COLOR_POINT_SPRITE, renderer);
}

// The new renderer starts with sizes taken in pixels, no clipping circle and useTexture at 0.
QvGLSL3DRenderer *QvGLSLVariColorPointSprite3DRendererCreate()
{
    return Create(QvGLSLVariColorPointSprite3DRendererCreateProgram);
}
