# Cross build for 32-bit Windows (the program we ship), run under Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUNMERE_MINGW i686-w64-mingw32)
set(DUNMERE_WINE wine CACHE STRING "Wine loader that runs this tree's programs")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
