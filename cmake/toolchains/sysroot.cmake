# What every cross toolchain here shares: libraries, headers and packages are
# looked for only in the target's root, `ratspan_sysroot`, and programs only on
# the build machine. Included by each toolchain file once it has set the root.
set(CMAKE_FIND_ROOT_PATH ${ratspan_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
