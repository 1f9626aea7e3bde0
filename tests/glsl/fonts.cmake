# Bitmap fonts: chooser, glyph designs and rasteriser (no display needed).
zentaku_add_test(test_glsl_bitmap_font
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitmapFontTest.cpp
  LIBS qvglsl_fonts
  LABELS core)
