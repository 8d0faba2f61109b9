# Where the library sources lie, and how each is compiled: for the driver's targets and for the tools.
set(VEMO_SOURCES ${VEMO_CACHE}/sources)
if(NOT EXISTS ${VEMO_SOURCES}/bearssl)
  message(FATAL_ERROR "The library sources are missing: run scripts/install.")
endif()

set(third_party_include ${PROJECT_BINARY_DIR}/third_party)

function(third_party_library name root)
  list(TRANSFORM ARGN PREPEND ${root}/ OUTPUT_VARIABLE sources)
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE -O2 -w -fno-sanitize=undefined)
  target_include_directories(${name} SYSTEM PUBLIC ${third_party_include})
endfunction()
