# Compiler options of the two targets.
set(VEMO_ROOT ${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/common_options.cmake)

if(VEMO_FIRMWARE)
  set(VEMO_OPTIONS -Os -mno-stack-arg-probe -mno-ms-bitfields -fno-asynchronous-unwind-tables -fno-ident
      -fno-math-errno -fno-strict-aliasing -ffunction-sections -D_CRTIMP= -D__USE_MINGW_ANSI_STDIO=0)
  set(VEMO_CXX_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics)
  # GCC 12 reports these for correct uses of the standard containers.
  list(APPEND VEMO_WARNINGS -Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
       -Wno-stringop-overread)
else()
  # Protocol members are called through tables of function pointers, which the function check would refuse.
  set(VEMO_SANITIZERS -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
  if(VEMO_FUZZ)
    list(APPEND VEMO_SANITIZERS -fsanitize=fuzzer-no-link)
  endif()
  set(VEMO_OPTIONS -gline-tables-only -fno-omit-frame-pointer -fno-strict-aliasing -fno-pie
      -D_GLIBCXX_ASSERTIONS -DGTEST_HAS_PTHREAD=1 ${VEMO_SANITIZERS})
  set(VEMO_CXX_OPTIONS -fno-exceptions)
  add_link_options(-fuse-ld=lld -no-pie ${VEMO_SANITIZERS})
endif()
add_compile_options(${VEMO_OPTIONS} "$<$<COMPILE_LANGUAGE:CXX>:${VEMO_CXX_OPTIONS}>")

# Parsing the standard library and GoogleTest is most of a host compile, so they are parsed once. The result
# lies in the cache and not in the build folder, so that ccache can serve one checkout from another's objects.
function(vemo_precompiled_headers out_options)
  set(text "")
  foreach(header IN LISTS ARGN)
    string(APPEND text "#include <${header}>\n")
  endforeach()
  set(options -std=c++20 ${VEMO_OPTIONS} ${VEMO_CXX_OPTIONS})
  file(TIMESTAMP ${CMAKE_CXX_COMPILER} compiler_time)
  string(SHA1 key "${text} ${options} ${compiler_time} ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
  set(header ${VEMO_CACHE}/headers/${key}.h)
  file(MAKE_DIRECTORY ${VEMO_CACHE}/headers)
  file(LOCK ${header}.lock GUARD FUNCTION)
  if(NOT EXISTS ${header}.pch)
    file(WRITE ${header} "${text}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${options} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                            -x c++-header ${header} -o ${header}.pch COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${out_options} "SHELL:-Xclang -include-pch -Xclang ${header}.pch" PARENT_SCOPE)
endfunction()

if(NOT VEMO_FIRMWARE)
  set(standard_headers algorithm array cmath cstring functional map memory optional span string variant vector)
  vemo_precompiled_headers(VEMO_SOURCE_HEADERS ${standard_headers})
  vemo_precompiled_headers(VEMO_TEST_HEADERS ${standard_headers} gtest/gtest.h gmock/gmock.h)
endif()
