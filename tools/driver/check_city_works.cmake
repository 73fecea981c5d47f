# The city-work script: computer-run officers holding work letters start the works of kinds 1-4
# and finish them on their due days, every record free or running at the end; two runs give one
# game, and a run saved on day 30 and resumed gives the unbroken run's.
function(run_works name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --days 60 --key 7 --slot 6 --march ${SCRIPT} --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_works(first)
run_works(again)
run_works(resumed --save-at 30)

if(NOT first_out MATCHES "scheduled actions started by kind: 1:[0-9]+ 2:[0-9]+ 3:[0-9]+ 4:[0-9]+[ \n]")
  message(FATAL_ERROR "the works of kinds 1-4 do not all start:\n${first_out}")
endif()
if(NOT first_out MATCHES "saved: scheduled actions free [0-9]+, broken 0, running by kind:")
  message(FATAL_ERROR "a record is left broken:\n${first_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key and script give another game: ${first_digest} then ${again_digest}")
endif()
if(NOT resumed_digest STREQUAL first_digest)
  message(FATAL_ERROR "a save on day 30 and the resume give another game: ${resumed_digest}, not ${first_digest}")
endif()
