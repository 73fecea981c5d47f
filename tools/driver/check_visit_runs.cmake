# The visit script over a year: computer-run officers holding recruiting, sounding-out and
# invitation letters call on their targets, and the visits go on as scheduled actions of kinds
# 20, 23 and 24; two runs give one game, and a run saved on day 180 and resumed gives the
# unbroken run's.
function(run_visits name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --days 360 --key 7 --slot 9 --march ${SCRIPT} --home ${HOME_DIR}/${name} ${ARGN}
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

run_visits(first)
run_visits(again)
run_visits(resumed --save-at 180)

message("visit runs: ${first_digest} ${again_digest} ${resumed_digest}")
if(NOT first_out MATCHES "scheduled actions started by kind:[0-9: ]* 20:[1-9][0-9]* 23:[1-9][0-9]* 24:[1-9][0-9]*")
  message(FATAL_ERROR "the recruiting, sounding-out and invitation visits do not all start:\n${first_out}")
endif()
if(NOT first_out MATCHES "saved: scheduled actions free [0-9]+, broken 0,")
  message(FATAL_ERROR "a record is left broken:\n${first_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key and script give another game: ${first_digest} then ${again_digest}")
endif()
if(NOT resumed_digest STREQUAL first_digest)
  message(FATAL_ERROR "a save on day 180 and the resume give another game: ${resumed_digest}, not ${first_digest}")
endif()
