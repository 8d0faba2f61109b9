# What the board shows at POST: each SVG file here as a BMP file, and the text console's font.
file(GLOB post_pictures CONFIGURE_DEPENDS post/*.svg)
foreach(picture IN LISTS post_pictures)
  cmake_path(GET picture STEM name)
  add_custom_command(
    OUTPUT ${generated}/post/${name}.bmp
    COMMAND ${VEMO_PYTHON} ${VEMO_ASSET_SCRIPTS}/post_picture.py ${picture} ${generated}/post/${name}.bmp
    DEPENDS ${VEMO_ASSET_SCRIPTS}/post_picture.py ${post_pictures}
    COMMENT "Rendering the POST picture ${name}")
  list(APPEND volume_inputs ${generated}/post/${name}.bmp)
endforeach()

file(GLOB_RECURSE console_texts CONFIGURE_DEPENDS strings/*)
add_custom_command(
  OUTPUT ${generated}/post/console_font.hpk
  COMMAND ${VEMO_PYTHON} ${VEMO_ASSET_SCRIPTS}/console_font.py ${generated}/post/console_font.hpk ${console_texts}
  DEPENDS ${VEMO_ASSET_SCRIPTS}/console_font.py ${VEMO_ASSET_SCRIPTS}/fonts.py ${console_texts}
  COMMENT "Building the text console's font")
list(APPEND volume_inputs ${generated}/post/console_font.hpk)
