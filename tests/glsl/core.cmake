# Tests of the entry points, the build helpers and the Plain 2D and bitmap
# font renderers, on real Mesa under an X display.
if(NOT WIN32)
  add_library(qvglsl_coretest STATIC ${CMAKE_CURRENT_LIST_DIR}/CoreTestSupport.cpp)
  target_include_directories(qvglsl_coretest PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(qvglsl_coretest PUBLIC qvglsl zentaku_gltest GTest::gtest ${CMAKE_DL_LIBS})
  zentaku_warnings(qvglsl_coretest)

  zentaku_add_test(qvglsl_entrypoints_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntryPointsTest.cpp
    LIBS qvglsl_coretest
    LABELS gl)

  zentaku_add_test(qvglsl_build_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildTest.cpp
    LIBS qvglsl_coretest
    LABELS gl)

  zentaku_add_test(qvglsl_plain2d_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Plain2DTest.cpp
    LIBS qvglsl_coretest
    LABELS gl)

  zentaku_add_test(qvglsl_fontrenderer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontRendererTest.cpp
    LIBS qvglsl_coretest
    LABELS gl)

  zentaku_add_test(qvglsl_fonttext_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontTextTest.cpp
    LIBS qvglsl_coretest
    LABELS gl)
endif()
