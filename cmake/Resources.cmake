# Copies resources/ beside the executable, so the program folder of a build is complete.
# Generated resources (built from text kept in resources/) are added to orvel_resources by the
# subsystem that owns them.
file(GLOB_RECURSE ORVEL_RESOURCE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources
  ${CMAKE_SOURCE_DIR}/resources/*)
set(ORVEL_RESOURCE_OUTPUTS)
foreach(rel IN LISTS ORVEL_RESOURCE_FILES)
  set(out ${ORVEL_PROGRAM_DIR}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/${rel}
    VERBATIM)
  list(APPEND ORVEL_RESOURCE_OUTPUTS ${out})
endforeach()
add_custom_target(orvel_resources ALL DEPENDS ${ORVEL_RESOURCE_OUTPUTS})
