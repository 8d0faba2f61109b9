# The pictures: a header of their names, and a manifest of the firmware files that hold them.
set(picture_script ${VEMO_ASSET_SCRIPTS}/pictures.py)
set(palette ${PROJECT_SOURCE_DIR}/gui/toolkit/palette.h)
file(GLOB_RECURSE picture_sources CONFIGURE_DEPENDS pictures/*.txt pictures/*.svg)

add_custom_command(
  OUTPUT ${generated}/pictures.txt ${generated}/pictures.h
  COMMAND ${VEMO_PYTHON} ${picture_script} ${CMAKE_CURRENT_LIST_DIR} ${palette} ${generated} ${VEMO_CACHE}/pictures
  DEPENDS ${picture_script} ${palette} ${picture_sources}
  COMMENT "Rendering the pictures")

list(APPEND generated_headers ${generated}/pictures.h)
list(APPEND volume_inputs ${generated}/pictures.txt)
