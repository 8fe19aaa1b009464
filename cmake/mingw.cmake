# What both Windows toolchains share; each sets DUNMERE_MINGW (the compilers' target triplet)
# and DUNMERE_WINE (the Wine loader that runs its programs) before including this.
#
# The win32 thread model, not the posix one: posix links winpthreads, whose imports
# (GetTickCount64 among them) Windows before Vista lacks, so the program would not load on the
# releases it is for. Everything is linked statically: the program needs no DLL of ours.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${DUNMERE_MINGW}-gcc-win32)
set(CMAKE_CXX_COMPILER ${DUNMERE_MINGW}-g++-win32)
set(CMAKE_RC_COMPILER  ${DUNMERE_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUNMERE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR ${DUNMERE_WINE})
