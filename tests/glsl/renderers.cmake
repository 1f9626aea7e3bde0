# Tests of the texture renderer, the 3D renderer family with its shaders and
# the shared renderer set, on real Mesa under an X display.
# The GL tests use the GLX test window.
if(NOT WIN32)
  add_library(qvglsl3d_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/RendererTestSupport.cpp)
  target_include_directories(qvglsl3d_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(qvglsl3d_test_support PUBLIC qvglsl3d zentaku_gltest GTest::gtest)
  zentaku_warnings(qvglsl3d_test_support)

  zentaku_add_test(qvglsl_renderer_set_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererSetTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_texture_renderer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextureRendererTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_shader3d_shading_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DShadingPixelTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_shader3d_screen_facing_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DScreenFacingPixelTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_shader3d_billboard_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DBillBoardPixelTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_shader3d_lighting_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DLightingPixelTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)

  zentaku_add_test(qvglsl_renderer_defaults_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererDefaultsTest.cpp
    LIBS qvglsl3d_test_support
    LABELS gl)
endif()

# The line arrays alone; needs no display.
zentaku_add_test(qvglsl_shader3d_source_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Shader3DSourceTest.cpp
  LIBS qvglsl3d)
