include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

# A driver run for the check scripts: run_scripted(name arg...) runs the driver with DRIVER_ARGS,
# the home folder HOME_DIR/name and the further arguments, fails the check when it ends badly or
# prints no final digest, and leaves <name>_digest and <name>_out behind.
function(run_scripted name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(${DRIVER_ARGS} --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()
