# What a cross build needs besides its toolchain file: a GoogleTest built with
# that toolchain, and for a Windows build the wine prefix that its tests run in.
#
# The host's GoogleTest cannot link into a foreign executable, so GoogleTest is
# built from its sources (Debian ships them in /usr/src/googletest) with the
# same toolchain file and installed inside the build folder, where
# find_package then finds it. Both are made once a build folder.
# Proven by the cross legs of .ci/run, which configure a fresh folder each.

set(RATSPAN_GTEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources to build with the cross toolchain (empty: find an installed one)")

if(RATSPAN_GTEST_SOURCE)
  set(ratspan_gtest_prefix ${CMAKE_BINARY_DIR}/googletest)
  set(ratspan_gtest_config ${ratspan_gtest_prefix}/lib/cmake/GTest)
  if(NOT EXISTS ${ratspan_gtest_config}/GTestConfig.cmake)
    message(STATUS "ratspan: building GoogleTest from ${RATSPAN_GTEST_SOURCE} with this toolchain")
    set(ratspan_gtest_build ${CMAKE_BINARY_DIR}/googletest-build)
    set(ratspan_gtest_log ${ratspan_gtest_build}.log)
    file(REMOVE_RECURSE ${ratspan_gtest_build} ${ratspan_gtest_log})
    foreach(step IN ITEMS configure build install)
      if(step STREQUAL "configure")
        set(command
            ${CMAKE_COMMAND} -S ${RATSPAN_GTEST_SOURCE} -B ${ratspan_gtest_build}
            -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
            -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
            -DCMAKE_INSTALL_PREFIX=${ratspan_gtest_prefix} -DCMAKE_INSTALL_LIBDIR=lib)
      elseif(step STREQUAL "build")
        set(command ${CMAKE_COMMAND} --build ${ratspan_gtest_build} --parallel)
      else()
        set(command ${CMAKE_COMMAND} --install ${ratspan_gtest_build})
      endif()
      execute_process(COMMAND ${command} OUTPUT_FILE ${ratspan_gtest_log}.${step}
                      ERROR_FILE ${ratspan_gtest_log}.${step} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "ratspan: GoogleTest's ${step} step failed (${failed}); "
                            "see ${ratspan_gtest_log}.${step}")
      endif()
    endforeach()
  endif()
  set(GTest_DIR ${ratspan_gtest_config} CACHE PATH "GoogleTest built for this toolchain" FORCE)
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
