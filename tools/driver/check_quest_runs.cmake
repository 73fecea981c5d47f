# A year with the quests played (every offer accepted, every step event taken): quests are
# offered, moved on and reported; the same key twice gives the same final digest, and so does a
# run that saves on day 180, reloads the slot and plays on.
function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --days 360 --key 7 --slot 7 --quests 1 --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first)
run_driver(again)
run_driver(reloaded --save-at 180)
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "360 days with quests run twice end apart: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 180 and reloading gives ${reloaded_digest}, not ${first_digest}")
endif()
if(NOT first_out MATCHES "quests: offered [1-9][0-9]*, first steps [1-9][0-9]*, second steps [1-9][0-9]*, reports [1-9][0-9]*, finished [1-9]")
  message(FATAL_ERROR "no quest was offered, moved on and reported:\n${first_out}")
endif()
