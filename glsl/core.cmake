# qvglsl: OpenGL 2.0 entry points, shader build helpers, the Plain 2D and the
# bitmap font renderers. Public headers live in glsl/.
add_library(qvglsl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLEntryPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLPlain2DRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QvGLSLBitmapFontRenderer.cpp
)
target_include_directories(qvglsl PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qvglsl PUBLIC qvglsl_fonts qvglsl_text)
if(WIN32)
  target_link_libraries(qvglsl PUBLIC opengl32)
else()
  find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
  target_link_libraries(qvglsl PUBLIC OpenGL::GL OpenGL::GLX)
endif()
zentaku_warnings(qvglsl)
