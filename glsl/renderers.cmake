# qvglsl3d: the texture renderer, the 3D renderer family with its shader
# sources, and the shared renderer set. Public headers live in glsl/.
add_library(qvglsl3d STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLTextureRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLTextureRendererShaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DRendererKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersVariColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersPerVtxShading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersPerPixShading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersBillBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersMarker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersPointSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSL3DShadersFlash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLRendererSet.cpp
)
target_include_directories(qvglsl3d PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qvglsl3d PUBLIC qvglsl)
zentaku_warnings(qvglsl3d)
