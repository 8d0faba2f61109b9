# Everything that differs from one board or release to the next. Override with -DNAME=VALUE.
# The code sees these through generated/build_settings.h.
set(VEMO_BOARD_MODEL "VYX Q200X-LTD SERIES" CACHE STRING "The board's model name")
set(VEMO_VERSION "1201" CACHE STRING "The firmware version, four digits")
set(VEMO_DATE "04/22/2019" CACHE STRING "The firmware's date, as MM/DD/YYYY")
set(VEMO_LOCK_PASSWORD "VemoLock-01" CACHE STRING "Locks the console's input while the flash is written")
set(VEMO_PUBLIC_KEY "" CACHE FILEPATH "The RSA key (PEM) whose signature an update must bear")
set(VEMO_SIGNING_KEY "" CACHE FILEPATH "Its private half; without it no .CAP file is built")
set(VEMO_FTM_DOWNLOAD_HOST "ftm.vemo.test" CACHE STRING "The update server while FTMActiveFlag is missing or 1")
set(VEMO_DOWNLOAD_HOST "download.vemo.test" CACHE STRING "The update server otherwise")
set(VEMO_FALLBACK_DNS_SERVER "192.0.2.53" CACHE STRING "The name server of a DHCP link, and when another is silent")
# The firmware knows of no such certificate until the porter names one. The host build runs the tests, which
# make a certificate of their own with this digest.
if(VEMO_FIRMWARE)
  set(VEMO_DEFAULT_TEST_KEY_DIGESTS "")
else()
  set(VEMO_DEFAULT_TEST_KEY_DIGESTS "85daa3a0b198641b61ca1759722c371092976b54cf93592ac369cc4ee28f0b87")
endif()
set(VEMO_TEST_KEY_DIGESTS "${VEMO_DEFAULT_TEST_KEY_DIGESTS}" CACHE STRING
    "SHA-256 of up to two certificates that must never ship, such as development keys: hex, ';' between")
set(VEMO_CORE_VERSION "1.00" CACHE STRING "The version of the setup core, as D.DD")

string(SUBSTRING ${VEMO_DATE} 6 4 VEMO_RELEASE_YEAR)

# The digests become byte arrays; one that is not a digest fails here rather than matching nothing.
set(VEMO_TEST_KEY_DIGEST_BYTES "")
list(LENGTH VEMO_TEST_KEY_DIGESTS VEMO_TEST_KEY_COUNT)
if(VEMO_TEST_KEY_COUNT GREATER 2)
  message(FATAL_ERROR "VEMO_TEST_KEY_DIGESTS holds at most two digests")
endif()
foreach(digest IN LISTS VEMO_TEST_KEY_DIGESTS)
  string(LENGTH "${digest}" digits)
  if(NOT digest MATCHES "^[0-9a-fA-F]+$" OR NOT digits EQUAL 64)
    message(FATAL_ERROR "A digest of VEMO_TEST_KEY_DIGESTS is 64 hexadecimal digits, not \"${digest}\"")
  endif()
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " bytes "${digest}")
  string(APPEND VEMO_TEST_KEY_DIGEST_BYTES "{${bytes}}, ")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in generated/build_settings.h)
