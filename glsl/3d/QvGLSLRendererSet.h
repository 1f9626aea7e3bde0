// The shared renderer set: thirteen renderers built once at start so that any
// part of the program can draw without building shader programs on the fly.
#pragma once

#include "QvGLSL3DRenderer.h"
#include "QvGLSLPlain2DRenderer.h"
#include "QvGLSLTextureRenderer.h"

// Fills every empty slot, in slot order, with its creator's result; a slot
// that is already filled is left alone, so a second call only retries the
// slots whose creation failed. Each creation prints its build output. Needs a
// current OpenGL context. Always returns 1.
int QvGLSLRendererSetCreate();

// The same for the slots from firstSlot to lastSlot (both included; numbers
// outside 1 to 13 are left out), in slot order: a program that builds the
// set in two steps, lowest slots first, fills it as one call would and
// prints the same. Always returns 1.
int QvGLSLRendererSetCreateSlots(int firstSlot, int lastSlot);

// The Plain 2D renderer of slot 9, or null if it does not exist.
Plain2DRenderer *QvGLSLRendererSetPlain2D();

// Slots, numbered 1 to 13 in creation order:
//   1 QvGLSLVariColorBillBoard3DRenderer      8 QvGLSLVariColorPerPixShading3DRenderer
//   2 QvGLSLFlash3DRenderer                   9 Plain2DRenderer
//   3 QvGLSLFlashByPointSprite3DRenderer     10 QvGLSLTextureRenderer
//   4 QvGLSLVariColor3DRenderer              11 QvGLSLVariColorMarker3DRenderer
//   5 QvGLSLVariColorPerVtxShading3DRenderer 12 QvGLSLVariColorMarkerByPointSprite3DRenderer
//   6 QvGLSLVariColorPerPixShading3DRenderer 13 QvGLSLVariColorPointSprite3DRenderer
//   7 QvGLSLVariColorPerVtxShading3DRenderer
// Slots 7 and 8 are second, independent instances of the kinds of 5 and 6.
const int QvGLSLRendererSetSlotCount = 13;
const int QvGLSLRendererSetPlain2DSlot = 9;
const int QvGLSLRendererSetTextureSlot = 10;

// The 3D renderer of a slot, or null when the slot is empty, out of range or
// not of the 3D family (slots 9 and 10).
QvGLSL3DRenderer *QvGLSLRendererSet3D(int slot);

// The texture renderer of slot 10, or null if it does not exist.
QvGLSLTextureRenderer *QvGLSLRendererSetTexture();

// The program object of a slot's renderer, 0 when the slot is empty or out of
// range.
GLuint QvGLSLRendererSetProgram(int slot);
