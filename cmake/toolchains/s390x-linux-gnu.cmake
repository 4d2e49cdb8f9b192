# Cross toolchain for big-endian Linux on IBM Z (s390x, where char is also
# unsigned): Debian's s390x-linux-gnu cross compilers, and qemu-user with the
# cross C library as the emulator, so that test discovery, ctest and the
# end-to-end suite run the foreign executables through it rather than relying
# on the kernel to start them.
# Checked by the s390x leg of .ci/run (cmake --preset s390x), which runs the
# whole suite under the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ratspan_sysroot /usr/s390x-linux-gnu)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

include(${CMAKE_CURRENT_LIST_DIR}/sysroot.cmake)

find_program(RATSPAN_QEMU_S390X qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RATSPAN_QEMU_S390X} -L ${ratspan_sysroot})
