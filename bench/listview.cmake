# Page list: text search and marking in a list of 10,000 rows x 3 columns
# (time per keystroke, the repaint included), beside a plain substring scan of
# the same texts.
add_executable(ke_listview_bench ${CMAKE_CURRENT_LIST_DIR}/listview_bench.cpp)
target_link_libraries(ke_listview_bench PRIVATE ke_dialogs benchmark::benchmark)
