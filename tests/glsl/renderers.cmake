# Tests of the texture renderer, the 3D renderer family with its shaders and
# the shared renderer set, on real Mesa under an X display.
add_library(testsupport_glsl_renderers STATIC ${CMAKE_CURRENT_LIST_DIR}/RendererTestSupport.cpp)
target_include_directories(testsupport_glsl_renderers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(testsupport_glsl_renderers PUBLIC qvglsl3d testsupport_gl GTest::gtest)
zentaku_warnings(testsupport_glsl_renderers)

zentaku_add_test(test_glsl_renderer_set
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererSetTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_texture_renderer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextureRendererTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_shader3d_shading
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DShadingPixelTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_shader3d_screen_facing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DScreenFacingPixelTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_shader3d_billboard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DBillBoardPixelTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_shader3d_lighting
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DLightingPixelTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

zentaku_add_test(test_glsl_renderer_defaults
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererDefaultsTest.cpp
  LIBS testsupport_glsl_renderers
  LABELS gl)

# The line arrays alone; needs no display.
zentaku_add_test(test_glsl_shader3d_source
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DSourceTest.cpp
  LIBS qvglsl3d)
