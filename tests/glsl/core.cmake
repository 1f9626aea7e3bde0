# Tests of the entry points, the build helpers and the Plain 2D and bitmap
# font renderers, on real Mesa under an X display.
add_library(testsupport_glsl_core STATIC ${CMAKE_CURRENT_LIST_DIR}/CoreTestSupport.cpp)
target_include_directories(testsupport_glsl_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(testsupport_glsl_core PUBLIC qvglsl_2d qvglsl_text testsupport_gl GTest::gtest ${CMAKE_DL_LIBS})
zentaku_warnings(testsupport_glsl_core)

zentaku_add_test(test_glsl_entry_points
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntryPointsTest.cpp
  LIBS testsupport_glsl_core
  LABELS gl)

zentaku_add_test(test_glsl_build
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildTest.cpp
  LIBS testsupport_glsl_core
  LABELS gl)

zentaku_add_test(test_glsl_plain2d
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Plain2DTest.cpp
  LIBS testsupport_glsl_core
  LABELS gl)

zentaku_add_test(test_glsl_font_renderer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontRendererTest.cpp
  LIBS testsupport_glsl_core
  LABELS gl)

zentaku_add_test(test_glsl_font_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontTextTest.cpp
  LIBS testsupport_glsl_core
  LABELS gl)
