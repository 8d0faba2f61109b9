# The PE images of the firmware build.

# The runtime library is linked whole and first, so that nothing of MinGW's own takes its place.
file(GLOB runtime_sources CONFIGURE_DEPENDS platform/runtime/*.cpp platform/runtime/*.S)
add_library(vemo_runtime OBJECT ${runtime_sources})
vemo_own_code(vemo_runtime)
target_compile_options(vemo_runtime PRIVATE -O2 -fno-builtin -fno-tree-loop-distribute-patterns)

vemo_image(setup KIND driver SOURCES driver/main.cpp USES ${VEMO_DRIVER_LAYERS}
           HII ${PROJECT_BINARY_DIR}/generated/strings.hpk)
vemo_image(board KIND driver SOURCES board/main.cpp USES vemo_board)
vemo_image(loader KIND application SOURCES board/loader/main.cpp USES vemo_board)
vemo_image(updater KIND driver SOURCES board/update/main.cpp USES vemo_board)

# What a new board's flash chip holds.
add_custom_command(
  OUTPUT flash.img
  COMMAND ${VEMO_TOOLS}/flash_tool flash.img volume.fv ${VEMO_VERSION}
  DEPENDS ${VEMO_TOOLS}/flash_tool ${PROJECT_BINARY_DIR}/volume.fv volume
  COMMENT "Laying out the flash chip"
  VERBATIM)
add_custom_target(flash_image ALL DEPENDS flash.img)

# The flashable image, such as VYX-Q200X-LTD-SERIES-VEMO-1201.CAP.
if(VEMO_SIGNING_KEY)
  string(REPLACE " " "-" capsule "${VEMO_BOARD_MODEL}-VEMO-${VEMO_VERSION}.CAP")
  add_custom_command(
    OUTPUT ${capsule}
    COMMAND ${VEMO_TOOLS}/capsule_tool ${capsule} volume.fv updater.efi ${VEMO_SIGNING_KEY}
            ${VEMO_BOARD_MODEL} ${VEMO_VERSION} ${VEMO_DATE}
    DEPENDS ${VEMO_TOOLS}/capsule_tool ${PROJECT_BINARY_DIR}/volume.fv volume updater
    COMMENT "Signing ${capsule}"
    VERBATIM)
  add_custom_target(capsule ALL DEPENDS ${capsule})
endif()

# The boot loader on the reference board's system disk, Debian's systemd-boot, signed as an operating system's
# loader is by a key in db.
set(system_loader /usr/lib/systemd/boot/efi/systemd-bootx64.efi)
add_custom_command(OUTPUT system_loader.efi COMMAND ${VEMO_SIGN_IMAGE} ${system_loader} system_loader.efi
                   DEPENDS ${system_loader} VERBATIM)
add_custom_target(system_loader ALL DEPENDS system_loader.efi)

# The clients of the virtual-machine tests: tests/vm/clients/NAME.cpp becomes the application NAME.efi.
file(GLOB clients CONFIGURE_DEPENDS tests/vm/clients/*.cpp)
foreach(client IN LISTS clients)
  cmake_path(GET client STEM name)
  vemo_image(${name} KIND application SOURCES ${client} USES vemo_gfx)
endforeach()

# The loader that scripts/bench starts the firmware with.
vemo_image(bench_loader KIND application USES vemo_board vemo_engine
           SOURCES tests/bench/probe.cpp tests/bench/large_forms.cpp tests/support/ifr_builder.cpp)
