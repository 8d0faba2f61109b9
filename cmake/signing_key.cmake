# Turns the public key of the build settings into generated/public_key.h. Without one, a development pair is
# made, which all presets of this build folder share.
if(NOT VEMO_PUBLIC_KEY)
  cmake_path(GET PROJECT_BINARY_DIR PARENT_PATH keys)
  set(VEMO_SIGNING_KEY ${keys}/development_key.pem)
  set(VEMO_PUBLIC_KEY ${keys}/development_key.pub)
  file(LOCK ${VEMO_SIGNING_KEY}.lock GUARD FILE)
  if(NOT EXISTS ${VEMO_PUBLIC_KEY})
    execute_process(COMMAND openssl genrsa -out ${VEMO_SIGNING_KEY} 2048
                    COMMAND_ERROR_IS_FATAL ANY ERROR_QUIET)
    execute_process(COMMAND openssl rsa -in ${VEMO_SIGNING_KEY} -pubout -out ${VEMO_PUBLIC_KEY}
                    COMMAND_ERROR_IS_FATAL ANY ERROR_QUIET)
    message(WARNING "VEMO_PUBLIC_KEY is not set: made the development key ${VEMO_SIGNING_KEY}. "
                    "Firmware built with it accepts only updates built with it.")
  endif()
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEMO_PUBLIC_KEY})
execute_process(COMMAND openssl rsa -pubin -in ${VEMO_PUBLIC_KEY} -noout -text -modulus
                OUTPUT_VARIABLE key_text COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "Exponent: ([0-9]+).*Modulus=([0-9A-F]+)" key_text "${key_text}")
set(exponent ${CMAKE_MATCH_1})
string(REGEX REPLACE ".." "0x\\0, " modulus "${CMAKE_MATCH_2}")
file(CONFIGURE OUTPUT generated/public_key.h CONTENT "// Generated from VEMO_PUBLIC_KEY.
#pragma once

#include <cstdint>

namespace settings {
inline constexpr uint8_t kPublicModulus[] = {${modulus}};
inline constexpr uint32_t kPublicExponent = ${exponent};
}
")
