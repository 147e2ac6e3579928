# Builds the empty project database source.mdb beside the executable from resources/source.sql.
# Run as a script (cmake -P) it does the generation itself: the schema goes into a temporary file
# that replaces source.mdb only when sqlite3 succeeded, so a failed build never leaves half a database.

if(CMAKE_SCRIPT_MODE_FILE)
  get_filename_component(folder ${OUTPUT} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(REMOVE ${OUTPUT}.tmp)
  execute_process(COMMAND ${SQLITE3} -bail -batch ${OUTPUT}.tmp
    INPUT_FILE ${SCHEMA} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err)
    file(REMOVE ${OUTPUT}.tmp)
    message(FATAL_ERROR "source.mdb: sqlite3 failed on ${SCHEMA}: ${rc} ${err}")
  endif()
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
  return()
endif()

find_program(ORVEL_SQLITE3 sqlite3 REQUIRED)
set(ORVEL_SOURCE_DB ${ORVEL_PROGRAM_DIR}/source.mdb)
add_custom_command(OUTPUT ${ORVEL_SOURCE_DB}
  COMMAND ${CMAKE_COMMAND} -DSQLITE3=${ORVEL_SQLITE3} -DSCHEMA=${CMAKE_SOURCE_DIR}/resources/source.sql
          -DOUTPUT=${ORVEL_SOURCE_DB} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/source.sql ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Generating source.mdb"
  VERBATIM)
add_custom_target(orvel_source_db DEPENDS ${ORVEL_SOURCE_DB})
add_dependencies(orvel_resources orvel_source_db)
