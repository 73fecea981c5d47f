# The driver's scripted council: on day 5 the player's ruler calls his force's council from the
# government office's menu, its order dialog worked through the headless input, and holds it in
# his office once the summoned are there; his proposal goes through the proposal choice and its
# objective dialog, his decision through the vote. Sixty days twice give one digest, a save on
# day 20 loaded and played on to day 60 gives the same digest again, and the run without the
# council ends elsewhere.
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

run_driver(first --slot 34 --council 5)
run_driver(again --slot 34 --council 5)
run_driver(reloaded --slot 35 --council 5 --save-at 20)
run_driver(plain --slot 36)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "force council called in its dialog: [1-9][0-9]* summoned, letter [0-9]+\n")
    message(FATAL_ERROR "the ${name} run called no council through its dialog:\n${${name}_out}")
  endif()
  if(NOT ${name}_out MATCHES "council held with the player: 1 proposals, 1 votes of his\n")
    message(FATAL_ERROR "the ${name} run held no council with the player's proposal and vote:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the council twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the council changed nothing: ${first_digest}")
endif()
message("sixty days with the council: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without it: ${plain_digest}")
