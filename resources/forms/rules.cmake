# The board's description. A file may use the options, records and variables of the files before it.
set(form_sources options engine_variables board_variables tuning_variables fan_variables)
list(TRANSFORM form_sources REPLACE "(.+)" "${CMAKE_CURRENT_LIST_DIR}/\\1.forms")
file(GLOB board_languages CONFIGURE_DEPENDS strings/board/*.txt)

set(form_headers ${generated}/board_variables.h)
add_custom_command(
  OUTPUT ${form_headers}
  COMMAND ${VEMO_TOOLS}/forms_tool ${CMAKE_CURRENT_SOURCE_DIR}/strings/board ${generated} ${form_sources}
  DEPENDS ${VEMO_TOOLS}/forms_tool ${form_sources} ${board_languages}
  COMMENT "Compiling the board's forms")
list(APPEND generated_headers ${form_headers})
