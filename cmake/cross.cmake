# What a cross build needs besides its toolchain file: a GoogleTest built with
# that toolchain, and for a Windows build the wine prefix that its tests run in.
# Where the toolchain found no emulator (a Windows build on a machine without
# wine), the tests cannot run: it says so, and only the tool is built.
#
# The host's GoogleTest cannot link into a foreign executable, so GoogleTest's
# sources (Debian ships them in /usr/src/googletest) join this build as a
# subproject, compiled with the same toolchain when a test needs them, under
# the names GTest::gtest and GTest::gtest_main that an installed one has.
# Checked by the cross legs of .ci/run, which configure a fresh folder each,
# and by its reproducibility step, which configures the Windows build without
# wine.

set(RATSPAN_GTEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources to build with the cross toolchain (empty: find an installed one)")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(WIN32)
    set(ratspan_needs "wine (Debian: wine wine64)")
  else()
    set(ratspan_needs "an emulator for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  message(WARNING "ratspan: no emulator found: the tests need ${ratspan_needs}, so they are "
                  "left out and only the tool is built; ctest has no tests to run")
  return()
endif()

if(RATSPAN_GTEST_SOURCE)
  if(NOT EXISTS "${RATSPAN_GTEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "RATSPAN_GTEST_SOURCE is ${RATSPAN_GTEST_SOURCE}, which holds no CMake "
                        "project (Debian: googletest); empty finds an installed GoogleTest")
  endif()
  # GoogleTest's own options (it asks for policy CMP0077, so that these
  # settings stand): no GoogleMock, and nothing of it in ratspan's install.
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory("${RATSPAN_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Debian 12's GoogleTest (1.12) names its targets GTest::gtest and
  # GTest::gtest_main itself, as its installed package does; an older one
  # does not. It declares its headers system headers, so the project's
  # warnings are not turned on them, as they are not on an installed one's.
  foreach(library IN ITEMS gtest gtest_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()

# A prefix made on first use would cost the first test more than its timeout.
if(WIN32 AND RATSPAN_WINEPREFIX AND NOT EXISTS ${RATSPAN_WINEPREFIX}/system.reg)
  message(STATUS "ratspan: making the wine prefix ${RATSPAN_WINEPREFIX}")
  file(MAKE_DIRECTORY ${RATSPAN_WINEPREFIX})
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot -i
                  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS ${RATSPAN_WINEPREFIX}/system.reg)
    message(FATAL_ERROR "ratspan: wine could not make its prefix ${RATSPAN_WINEPREFIX} (${failed})")
  endif()
endif()
