# Cross toolchain for 32-bit x86 Linux: Debian's i686-linux-gnu cross
# compilers, and qemu-user with the cross C library as the emulator, so that
# test discovery, ctest and the end-to-end suite run the foreign executables
# through it rather than relying on the kernel to start them.
# Checked by the i686 leg of .ci/run (cmake --preset i686), which runs the whole
# suite under the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ratspan_sysroot /usr/i686-linux-gnu)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# Under Debian 12's qemu-i386 (7.2) a dynamically linked guest that forks
# never gets its child going, and the end-to-end suite forks for every run.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

include(${CMAKE_CURRENT_LIST_DIR}/sysroot.cmake)

find_program(RATSPAN_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RATSPAN_QEMU_I386} -L ${ratspan_sysroot})
