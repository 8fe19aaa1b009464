# Cross build for 64-bit Windows: the same program and tests, for machines whose kernel cannot
# run 32-bit Linux programs (there Wine's 32-bit loader fails with "Exec format error").
# Debian's `wine` wrapper always picks the 32-bit loader when it is installed, so the 64-bit
# loader is named directly; its prefixes are made with WINEARCH=win64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUNMERE_MINGW x86_64-w64-mingw32)
set(DUNMERE_WINE /usr/lib/wine/wine64 CACHE STRING "Wine loader that runs this tree's programs")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
