/*
 * Keeps one process-wide set of renderers: an array for the 3D family and one pointer each for
 * slots 9 and 10. Creation walks a range of slots and fills the entries that are still null, using
 * the creator table for the 3D ones. The lookups read the same variables and create nothing, so
 * they give null or 0 until creation has run. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "QvGLSLRendererSet.h"

#include <algorithm>

namespace {

// The thirteen process-wide slots, null at start; never emptied.
QvGLSL3DRenderer *slots3D[QvGLSLRendererSetSlotCount + 1];  // by slot number, 9 and 10 unused
Plain2DRenderer *plain2D = nullptr;
QvGLSLTextureRenderer *textureRenderer = nullptr;

typedef QvGLSL3DRenderer *(*Creator3D)();

// The creator of each slot of the 3D family, by slot number.
const Creator3D creators3D[QvGLSLRendererSetSlotCount + 1] = {
    nullptr,
    QvGLSLVariColorBillBoard3DRendererCreate,
    QvGLSLFlash3DRendererCreate,
    QvGLSLFlashByPointSprite3DRendererCreate,
    QvGLSLVariColor3DRendererCreate,
    QvGLSLVariColorPerVtxShading3DRendererCreate,
    QvGLSLVariColorPerPixShading3DRendererCreate,
    QvGLSLVariColorPerVtxShading3DRendererCreate,
    QvGLSLVariColorPerPixShading3DRendererCreate,
    nullptr,  // Plain2DRenderer
    nullptr,  // QvGLSLTextureRenderer
    QvGLSLVariColorMarker3DRendererCreate,
    QvGLSLVariColorMarkerByPointSprite3DRendererCreate,
    QvGLSLVariColorPointSprite3DRendererCreate,
};

}  // namespace

int QvGLSLRendererSetCreate()
{
    return QvGLSLRendererSetCreateSlots(1, QvGLSLRendererSetSlotCount);
}

int QvGLSLRendererSetCreateSlots(int firstSlot, int lastSlot)
{
    // The clamp keeps the index inside both arrays: 0 and 20 walk slots 1 to 13, while 12 and 5 do
    // nothing.
    for (int slot = std::max(firstSlot, 1); slot <= std::min(lastSlot, QvGLSLRendererSetSlotCount); ++slot) {
        if (slot == QvGLSLRendererSetPlain2DSlot) {
            if (!plain2D)
                plain2D = QvGLSLPlain2DRendererCreate();
        } else if (slot == QvGLSLRendererSetTextureSlot) {
            if (!textureRenderer)
                textureRenderer = QvGLSLTextureRendererCreate();
        } else if (!slots3D[slot]) {
            // The null creators at 9 and 10 are not reached, because the branches above take those
            // slots.
            slots3D[slot] = creators3D[slot]();
        }
    }
    return 1;
}

Plain2DRenderer *QvGLSLRendererSetPlain2D()
{
    return plain2D;
}

QvGLSL3DRenderer *QvGLSLRendererSet3D(int slot)
{
    if (slot < 1 || slot > QvGLSLRendererSetSlotCount)
        return nullptr;
    // Entries 9 and 10 are never written, so they give null without a test.
    return slots3D[slot];
}

QvGLSLTextureRenderer *QvGLSLRendererSetTexture()
{
    return textureRenderer;
}

GLuint QvGLSLRendererSetProgram(int slot)
{
    if (slot == QvGLSLRendererSetPlain2DSlot)
        return plain2D ? plain2D->programIdent : 0;
    if (slot == QvGLSLRendererSetTextureSlot)
        return textureRenderer ? textureRenderer->programIdent : 0;
    const QvGLSL3DRenderer *renderer = QvGLSLRendererSet3D(slot);
    return renderer ? renderer->programIdent : 0;
}
