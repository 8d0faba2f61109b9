# The programs that build the firmware run on this machine whatever the target, so they are a project of
# their own. Each folder of tools/ with a main.cpp is the program ${VEMO_TOOLS}/<folder>_tool.
include(ExternalProject)

set(VEMO_TOOLS ${PROJECT_BINARY_DIR}/tools)
file(GLOB tool_programs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*/main.cpp)
list(TRANSFORM tool_programs REPLACE "^.*/([^/]+)/main\\.cpp$" "${VEMO_TOOLS}/\\1_tool")

ExternalProject_Add(tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
  BINARY_DIR ${VEMO_TOOLS}
  CMAKE_ARGS -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 --log-level=WARNING
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${tool_programs}
  INSTALL_COMMAND "")

# Pictures and fonts are prepared in Python. Debian's modules belong to Debian's interpreter.
set(VEMO_PYTHON /usr/bin/python3 -B)
set(VEMO_ASSET_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/assets)
