# Help documents and the geometry-hint store of the widget library.
ke_add_fuzzer(ke_fuzz_widget_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/widget_texts_fuzz.cpp
  LIBS ke_widgets)
