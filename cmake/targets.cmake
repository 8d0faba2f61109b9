# The kinds of target that the project is made of.

# Gives a target our warnings, include roots and generated headers.
function(vemo_own_code target)
  target_compile_options(${target} PRIVATE ${VEMO_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  add_dependencies(${target} generated_headers)
endfunction()

# vemo_library(NAME DIRECTORY folder [EXCLUDE folders...] [USES libraries...] [OPTIMISED])
# All sources below a folder. A main.cpp is the entry of an image or program and belongs to no library.
# OPTIMISED compiles for speed on both targets.
function(vemo_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OPTIMISED" "DIRECTORY" "EXCLUDE;USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_DIRECTORY}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(folder IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${folder}/")
  endforeach()
  if(NOT sources)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
  endif()
  add_library(vemo_${name} STATIC ${sources})
  vemo_own_code(vemo_${name})
  target_link_libraries(vemo_${name} PUBLIC ${arg_USES})
  if(arg_OPTIMISED)
    target_compile_options(vemo_${name} PRIVATE -O2)
  else()
    target_compile_options(vemo_${name} PRIVATE ${VEMO_SOURCE_HEADERS})
  endif()
endfunction()

# Signs the image FROM with the board's db key into TO: Debian's sbsign, quiet unless it fails.
set(VEMO_SIGN_IMAGE sh -c "out=$(sbsign --key \"$0\" --cert \"$1\" --output \"$3\" \"$2\" 2>&1) || ! echo \"$out\""
    ${VEMO_DB_KEY} ${VEMO_DB_CERTIFICATE})

# vemo_image(NAME KIND driver|application SOURCES files... [USES libraries...] [HII package-list-file])
# A PE32+ image, NAME.efi in the build folder, whose sources define ImageMain. The package list becomes the
# image's HII resource, which the platform hands over as the HII Package List protocol. The image is signed with
# the board's db key.
function(vemo_image name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND;HII" "SOURCES;USES")
  set(subsystem_application 10)
  set(subsystem_driver 11)
  if(arg_HII)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${name}_hii)
    file(CONFIGURE OUTPUT ${resource}.rc CONTENT "1 HII \"${arg_HII}\"\n")
    add_custom_command(OUTPUT ${resource}.o DEPENDS ${arg_HII} ${resource}.rc
                       COMMAND x86_64-w64-mingw32-windres --preprocessor=cat ${resource}.rc ${resource}.o)
    list(APPEND arg_SOURCES ${resource}.o)
  endif()
  add_executable(${name} ${arg_SOURCES})
  vemo_own_code(${name})
  set_target_properties(${name} PROPERTIES SUFFIX .efi RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE vemo_runtime ${arg_USES} vemo_platform stdc++ mingwex gcc)
  target_link_options(${name} PRIVATE -nostdlib -static -s
    LINKER:--subsystem,${subsystem_${arg_KIND}},-e,ImageEntry,--dynamicbase,--gc-sections,--no-insert-timestamp
    LINKER:--disable-runtime-pseudo-reloc,-Map,${PROJECT_BINARY_DIR}/${name}.map)
  add_custom_command(TARGET ${name} POST_BUILD COMMAND ${VEMO_SIGN_IMAGE} $<TARGET_FILE:${name}>
                     $<TARGET_FILE:${name}> VERBATIM)
endfunction()
