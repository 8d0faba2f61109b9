# What the firmware, the host build and the tools have in common.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Holds what outlives a build folder: library sources, rendered pictures, precompiled system headers.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(VEMO_CACHE $ENV{XDG_CACHE_HOME}/vemo-setup)
else()
  set(VEMO_CACHE $ENV{HOME}/.cache/vemo-setup)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${VEMO_ROOT} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Designated initialisers leave fields out on purpose.
set(VEMO_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
