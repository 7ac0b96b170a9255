# The material stores, the model part of the project file and the model checks, added to the
# model library, with their tests and the project loader's fuzz target.
target_sources(vorex_premodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPreMaterialStores.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreDiskBondSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreModelFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreModelCheck.cpp)

vorex_add_gtest(test_premodelfile
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_MaterialStores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ProjectFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ModelChecks.cpp
  LIBS vorex_premodel)
vorex_no_restrict_warning(${CMAKE_CURRENT_LIST_DIR}/tests/test_MaterialStores.cpp)

vorex_add_fuzzer(fuzz_projectload
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/fuzz_ProjectLoad.cpp
  LIBS vorex_premodel)
