# Bitmap fonts: chooser, glyph designs and rasteriser (no display needed).
zentaku_add_test(test_glsl_bitmap_font
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitmapFontTest.cpp
  LIBS qvglsl_fonts
  LABELS core)

# UTF-8 kana to the fonts' JIS X 0201 codes (no display needed).
zentaku_add_test(test_glsl_jis_x0201
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/JisX0201Test.cpp
  LIBS qvglsl_text
  LABELS core)
