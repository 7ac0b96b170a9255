# The line-element stores (bolts, fixed lines, movable lines, joints), the initial-contact store
# and the crack store, added to the model library, with their tests.
target_sources(vorex_premodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPreBoltStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreContactStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreCrackStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreFixedLineStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreJoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreJointStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreLineElementStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreLineElementStoreImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreLineSegment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreMovableLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreMovableLineStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IsPointInPolygon.cpp)

vorex_add_gtest(test_prelinestores
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineElementStores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_MovableLineStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_JointAndBoltStores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_CrackStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineSections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_IsPointInPolygon.cpp
  LIBS vorex_premodel)
