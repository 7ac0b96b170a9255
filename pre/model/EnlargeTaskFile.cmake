# The particle-enlargement task file (".RUD2") written from the enlargement solver item's record,
# and its byte-level tests. The round trip through the enlargement solver's reader is in
# tests/handoff.
target_sources(vorex_premodel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CPreEnlargeTaskExport.cpp)

vorex_add_gtest(test_enlargetaskfile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/test_EnlargeTaskExport.cpp
  LIBS vorex_premodel)
