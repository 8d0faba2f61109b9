# The board's description. A variable may use the options and records of the files before its own, and the
# forms become pages, and tabs, in this order.
set(form_sources options engine_variables board_variables tuning_variables fan_variables
    formset main tuning advanced monitor boot tools exit)
list(TRANSFORM form_sources REPLACE "(.+)" "${CMAKE_CURRENT_LIST_DIR}/\\1.forms")
file(GLOB board_languages CONFIGURE_DEPENDS strings/board/*.txt)

set(form_headers ${generated}/board_variables.h ${generated}/board_stores.h ${generated}/form_ids.h)
set(form_data ${generated}/board_forms.hpk ${generated}/setup_data.bin)
add_custom_command(
  OUTPUT ${form_headers} ${form_data}
  COMMAND ${VEMO_TOOLS}/forms_tool ${CMAKE_CURRENT_SOURCE_DIR}/strings/board ${generated} ${form_sources}
  DEPENDS ${VEMO_TOOLS}/forms_tool ${form_sources} ${board_languages}
  COMMENT "Compiling the board's forms")
list(APPEND generated_headers ${form_headers})
list(APPEND volume_inputs ${form_data})
