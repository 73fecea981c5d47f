# The driver's scripted rewards: on day 5 the player, a ruler, opens the rank dialog from the
# rewards menu and the game quits inside it while a proposal stands (no rank or loyalty of it may
# stay in the records), then hands out ranks in the dialog and confirms, then grants a treasure of
# his keeping, each worked through the headless input. Sixty days twice give one digest, a save
# on day 20 loaded and played on to day 60 gives the same digest again, and the run without the
# rewards ends elsewhere.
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

run_driver(first --slot 37 --rewards 5)
run_driver(again --slot 37 --rewards 5)
run_driver(reloaded --slot 38 --rewards 5 --save-at 20)
run_driver(plain --slot 39)

foreach(name first again reloaded)
  foreach(expected
      "rank dialog quit inside \\(left\\): the records as they were\n"
      "ranks decided in the dialog: [1-9][0-9]* officers changed\n"
      "treasure [0-9]+ granted in the dialog to officer [0-9]+\n")
    if(NOT ${name}_out MATCHES "${expected}")
      message(FATAL_ERROR "the ${name} run lacks: ${expected}\n${${name}_out}")
    endif()
  endforeach()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the rewards twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the rewards changed nothing: ${first_digest}")
endif()
message("sixty days with the rewards: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without them: ${plain_digest}")
