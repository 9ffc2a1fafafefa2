# velmora_library(NAME DEPS...): a static library from the *.cpp/*.h of the
# current folder (not its sub-folders; main.cpp is left to the program).
# A folder with no sources yet gives an interface library, so dependants link.
# Production code never turns a C string into a QString by accident.
function(velmora_production target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

function(velmora_library name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set(_has_cpp FALSE)
  foreach(_f ${_src})
    if(_f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_src})
    velmora_production(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${VELMORA_GENERATED_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE ${_src})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${VELMORA_GENERATED_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# velmora_test(NAME SOURCES... LIBS ... [LABELS ...]): one Qt Test program
# registered with ctest, run headless. NAME is test_<area>_<subject>, the area
# being the source folder tested (test_data_datasets, test_shell_startup).
# LABELS, for `ctest -L` / `-LE`: db (uses a database), gui (widgets),
# process (starts processes).
function(velmora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT name MATCHES "^test_[a-z0-9]+_[a-z0-9_]+$")
    message(WARNING "velmora_test: ${name} is not named test_<area>_<subject>")
  endif()
  foreach(_l ${T_LABELS})
    if(NOT _l MATCHES "^(db|gui|process)$")
      message(FATAL_ERROR "velmora_test: ${name}: unknown label ${_l} (db, gui, process)")
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${VELMORA_GENERATED_DIR})
  target_compile_definitions(${name} PRIVATE
    VELMORA_BIN_DIR="${VELMORA_BIN_DIR}"
    VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  add_test(NAME ${name} COMMAND ${name})
  # A Firebird lock folder of the test run's own, apart from the user's programs.
  set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/firebird-lock")
  # The fonts pinned by ./test.sh, also when ctest is run by hand.
  if(EXISTS ${CMAKE_BINARY_DIR}/fonts/fonts.conf)
    list(APPEND _env "FONTCONFIG_FILE=${CMAKE_BINARY_DIR}/fonts/fonts.conf")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
