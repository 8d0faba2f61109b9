# Everything that differs from one board or release to the next. Override with -DNAME=VALUE.
# The code sees these through generated/build_settings.h.
set(VEMO_BOARD_MODEL "VYX Q200X-LTD SERIES" CACHE STRING "The board's model name")
set(VEMO_VERSION "1201" CACHE STRING "The firmware version, four digits")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in generated/build_settings.h)
