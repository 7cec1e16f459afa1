# 32-bit Linux build on a 64-bit Debian machine (g++-multilib):
#   cmake -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
# It exists to hold 32-bit code to the same output bytes as the native build.
# Its programs run through qemu's user-mode emulator, so it works on machines
# whose kernel cannot execute 32-bit programs and needs no machine-wide
# registration of the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# SSE2 arithmetic instead of the x87 stack, as in the 32-bit Windows build.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# The emulator finds the 32-bit loader and libraries at their usual places.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static)
