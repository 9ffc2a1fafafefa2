# Installation settings. Every program and the script scrambler read them from
# one generated header, so a site can change them at configure time.
set(VELMORA_STREAM_KEY 47251 CACHE STRING "System stream scrambler start key (0-65535)")
set(VELMORA_STREAM_MULT 52845 CACHE STRING "Stream scrambler multiplier (0-65535)")
set(VELMORA_STREAM_ADD 22719 CACHE STRING "Stream scrambler addend (0-65535)")
set(VELMORA_ARCHIVER_KEY 31417 CACHE STRING "Archiver's second stream key for the other products (0-65535)")
set(VELMORA_PWDFILE_KEY "Tq7#Vr2mLk9pZx4Wn8Ye" CACHE STRING "Password-file key string, 20 printable ASCII characters")
set(VELMORA_ADMIN_LOGIN "administrator" CACHE STRING "Login of the administrator account")
set(VELMORA_ADMIN_PASSWORD "admin" CACHE STRING "Initial password of the administrator account")
set(VELMORA_STAFF_PASSWORD "pracownik" CACHE STRING "Initial password of the account pracownik")
set(VELMORA_SERVER_PASSWORD "masterkey" CACHE STRING "Default password of the database server's SYSDBA")

string(LENGTH "${VELMORA_PWDFILE_KEY}" _pwdkey_len)
if(NOT _pwdkey_len EQUAL 20)
  message(FATAL_ERROR "VELMORA_PWDFILE_KEY must be 20 characters long")
endif()
foreach(_k VELMORA_STREAM_KEY VELMORA_STREAM_MULT VELMORA_STREAM_ADD VELMORA_ARCHIVER_KEY)
  if(NOT ${_k} MATCHES "^[0-9]+$" OR ${_k} GREATER 65535)
    message(FATAL_ERROR "${_k} must be a number from 0 to 65535")
  endif()
endforeach()

set(VELMORA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora_config.h.in ${VELMORA_GENERATED_DIR}/velmora_config.h @ONLY)
