# The three fonts of the firmware volume, which hold every character of the strings and forms, and the small
# one in the driver.
set(font_script ${VEMO_ASSET_SCRIPTS}/fonts.py)
set(font_files ${generated}/fonts/regular.ttf ${generated}/fonts/heading.ttf ${generated}/fonts/condensed.ttf)
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS strings/* forms/*)

add_custom_command(
  OUTPUT ${font_files}
  COMMAND ${VEMO_PYTHON} ${font_script} ${generated} ${VEMO_CACHE}/fonts ${font_texts}
  DEPENDS ${font_script} ${font_texts}
  COMMENT "Building the fonts")
add_custom_command(
  OUTPUT ${generated}/builtin_font.h
  COMMAND ${VEMO_PYTHON} ${font_script} ${generated} ${VEMO_CACHE}/fonts
  DEPENDS ${font_script}
  COMMENT "Building the driver's own font")

list(APPEND generated_headers ${generated}/builtin_font.h)
list(APPEND volume_inputs ${font_files})

# The glyphs that the first frames draw, rendered ahead of time from the fonts.
set(glyph_list ${CMAKE_CURRENT_SOURCE_DIR}/fonts/common_glyphs.txt)
add_custom_command(
  OUTPUT ${generated}/fonts/common_glyphs.atlas
  COMMAND ${VEMO_TOOLS}/glyphs_tool ${glyph_list} ${generated}/fonts ${generated}/fonts/common_glyphs.atlas
  DEPENDS ${VEMO_TOOLS}/glyphs_tool ${glyph_list} ${font_files}
  COMMENT "Rendering the common glyphs")
list(APPEND volume_inputs ${generated}/fonts/common_glyphs.atlas)
