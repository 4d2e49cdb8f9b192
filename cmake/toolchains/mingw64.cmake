# Cross toolchain for Windows x86-64: Debian's MinGW-w64 cross compilers in
# their POSIX-threads variant (GoogleTest needs its threads), every executable
# linked statically, C and C++ runtimes and winpthread included, so that each
# runs on a bare Windows, and wine as the emulator.
#
# The emulator runs wine with a prefix inside the build folder, never the
# user's, with no display and without its own diagnostics. cmake/cross.cmake
# creates that prefix when configuring; starting its server persistently
# (`wineserver -p`) before a build and stopping it afterwards (`wineserver -k`)
# saves each test a server start. Wine is needed for the tests only: where it
# is missing there is no emulator, and cmake/cross.cmake leaves the tests out.
# RATSPAN_WINE64 set empty (-DRATSPAN_WINE64=) means the same where wine is
# installed.
# Checked by the mingw64 leg of .ci/run (cmake --preset mingw64), which runs
# the whole suite under wine, and by its reproducibility step, which builds the
# tool where wine is hidden and where RATSPAN_WINE64 is empty.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ratspan_sysroot /usr/x86_64-w64-mingw32)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

include(${CMAKE_CURRENT_LIST_DIR}/sysroot.cmake)

# Debian keeps the 64-bit loader out of PATH, in /usr/lib/wine. A wine not
# found is looked for again at the next configure; an empty one is not.
if(NOT DEFINED CACHE{RATSPAN_WINE64} OR NOT RATSPAN_WINE64 STREQUAL "")
  find_program(RATSPAN_WINE64 NAMES wine64 wine PATHS /usr/lib/wine
               DOC "wine, which runs the tests (empty: none, the tests are left out)")
endif()
if(RATSPAN_WINE64)
  find_program(RATSPAN_ENV env REQUIRED)
  set(RATSPAN_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The wine prefix the tests run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${RATSPAN_ENV} -u DISPLAY WINEPREFIX=${RATSPAN_WINEPREFIX} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${RATSPAN_WINE64})
endif()
