# The reference board's Secure Boot keys: a platform key, a key-exchange key and a db key of its own, made
# once for all presets of this build folder, as the development signing key is. The board enrolls the
# signed lists of generated/secure_boot/ from its volume; every image that the build links is signed with the
# db key, so that the platform starts them with Secure Boot on.
cmake_path(GET PROJECT_BINARY_DIR PARENT_PATH keys)
set(VEMO_SECURE_BOOT_KEYS ${keys}/secure_boot)
# The owner of the board's signature lists.
set(owner 6D3A9F1E-2B47-4C85-9E0D-71C4B5A8F362)

file(LOCK ${VEMO_SECURE_BOOT_KEYS}.lock GUARD FILE)
if(NOT EXISTS ${VEMO_SECURE_BOOT_KEYS}/db.auth)
  file(MAKE_DIRECTORY ${VEMO_SECURE_BOOT_KEYS})
  foreach(key PK KEK db)
    execute_process(COMMAND openssl req -new -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
                            -subj "/CN=${VEMO_BOARD_MODEL} development ${key}/"
                            -keyout ${key}.key -out ${key}.crt
                    WORKING_DIRECTORY ${VEMO_SECURE_BOOT_KEYS} COMMAND_ERROR_IS_FATAL ANY ERROR_QUIET)
    execute_process(COMMAND cert-to-efi-sig-list -g ${owner} ${key}.crt ${key}.esl
                    WORKING_DIRECTORY ${VEMO_SECURE_BOOT_KEYS} COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  endforeach()
  # Each list is signed by the key above it; the platform key signs itself.
  foreach(pair "PK;PK" "KEK;PK" "db;KEK")
    list(GET pair 0 list)
    list(GET pair 1 signer)
    execute_process(COMMAND sign-efi-sig-list -g ${owner} -k ${signer}.key -c ${signer}.crt
                            ${list} ${list}.esl ${list}.auth
                    WORKING_DIRECTORY ${VEMO_SECURE_BOOT_KEYS} COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  endforeach()
  message(WARNING "Made the development Secure Boot keys in ${VEMO_SECURE_BOOT_KEYS}. "
                  "The board enrolls them; only images signed with their db key start with Secure Boot on.")
endif()
file(LOCK ${VEMO_SECURE_BOOT_KEYS}.lock RELEASE)

foreach(list PK KEK db)
  configure_file(${VEMO_SECURE_BOOT_KEYS}/${list}.auth generated/secure_boot/${list}.auth COPYONLY)
endforeach()
set(VEMO_DB_KEY ${VEMO_SECURE_BOOT_KEYS}/db.key)
set(VEMO_DB_CERTIFICATE ${VEMO_SECURE_BOOT_KEYS}/db.crt)
