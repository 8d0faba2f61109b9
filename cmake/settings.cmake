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
set(VEMO_TEST_CERTIFICATE_DIGEST_1 "85daa3a0b198641b61ca1759722c371092976b54cf93592ac369cc4ee28f0b87"
    CACHE STRING "SHA-256 of a Secure Boot certificate that setup flags as a test key")
set(VEMO_TEST_CERTIFICATE_DIGEST_2 "37c1427a34eb2b963fd6688b5680ec18334ef51c7feb7c538ee03c3a1a954b72"
    CACHE STRING "SHA-256 of another such certificate")
set(VEMO_CORE_VERSION "1.00" CACHE STRING "The version of the setup core, as D.DD")

string(SUBSTRING ${VEMO_DATE} 6 4 VEMO_RELEASE_YEAR)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in generated/build_settings.h)
