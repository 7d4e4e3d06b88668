# GoogleTest: the installed one, or, for a cross-build, built here from a source tree (Debian's
# googletest package puts one in /usr/src/googletest).
set(QUIVANEL_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build with the tests (empty: the installed GoogleTest)")
if(QUIVANEL_GTEST_SOURCE_DIR)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUIVANEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest)  # the sources name them so themselves since 1.11
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
