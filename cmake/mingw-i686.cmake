# Cross build for 32-bit Windows (the program we ship), run under Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUNMERE_MINGW i686-w64-mingw32)
set(DUNMERE_WINE wine CACHE STRING "Wine loader that runs this tree's programs")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
# Windows 95 and NT 4.0 refuse an exe whose header asks for a later OS or subsystem version.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -Wl,--major-os-version,4,--minor-os-version,0,--major-subsystem-version,4,--minor-subsystem-version,0")
