# The driver saves and loads through the game's save and load flows, worked by mouse and
# keyboard: the comment it types (the day) is in the slot it scrolled to, sixty days twice give
# one digest, and a save on day 30 in another slot, loaded and played on to day 60, gives the
# same digest again.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 60 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --slot 9)
run_driver(again --slot 9)
run_driver(reloaded --slot 23 --save-at 30)

if(NOT first_out MATCHES "saved to slot 9: \"60\"\n")
  message(FATAL_ERROR "the save flow did not write slot 9 with the comment 60:\n${first_out}")
endif()
if(NOT reloaded_out MATCHES "saved to slot 23: \"30\"\nsaved on day 30: digest [0-9a-f]+\nresumed: scenario 0, day 30, hour 0")
  message(FATAL_ERROR "the run did not save to slot 23 on day 30 and resume there:\n${reloaded_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 30 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
message("sixty days: ${first_digest}, again: ${again_digest}, saved on day 30 and reloaded: ${reloaded_digest}")
