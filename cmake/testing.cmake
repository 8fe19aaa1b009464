# GoogleTest: the Debian packages natively, built from /usr/src/googletest for Windows.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # The win32 thread model has no std::mutex, on which GoogleTest builds its Notification:
  # GoogleTest gets one of ours on a Win32 event.
  set(notification ${PROJECT_SOURCE_DIR}/tests/gtest_win32/notification)
  target_sources(gtest PRIVATE ${notification}.cpp)
  target_compile_options(gtest PRIVATE -include ${notification}.h)
  target_compile_options(gtest_main PRIVATE -include ${notification}.h)
  # A test program takes it as the first of its precompiled headers (dunmere_precompile_gtest).
  set(dunmere_test_prefix_headers ${notification}.h)
else()
  find_package(GTest REQUIRED)
endif()

# The native tree's dunmere-sim, which the Windows tree's integration tests run beside
# the programs under Wine.
set(DUNMERE_NATIVE_BUILD "" CACHE PATH "Native build tree (for dunmere-sim in Windows tests)")

# One ctest entry per test program: under Wine each start costs a second or more. Labelled
# "unit": programs that run on their own, with no virtual LAN (on the x86_64 tree ./test runs
# only these).
# GoogleTest's header is most of what a test file costs to compile, in each of the three trees:
# each test program parses it once, precompiled (after the Windows trees' Notification, which
# must come first).
function(dunmere_precompile_gtest target)
  target_precompile_headers(${target} PRIVATE ${dunmere_test_prefix_headers} <gtest/gtest.h>)
endfunction()

function(dunmere_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  dunmere_precompile_gtest(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

# The Windows tests run two at a time (scripts/run-windows-tests), on one X display. Those that
# show windows take turns on it: a window of one must not cover another's, nor take the clicks
# and keys sent to it.
function(dunmere_shows_windows test)
  # Among the longest Windows tests, and one after another: they start first, so that the
  # others fill the second slot beside them rather than leave them to run alone at the end.
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK display COST 1000)
endfunction()
