# A new game of the full-size scenario with the demo's registered officers (the officer editor's
# data file EDIT_DATA put into the save folder): the set-up's entry step shows them, one dead
# before the start and two not yet of age, the first of age founds a new force, and the game
# repeats: the same key gives the same game, and a save on day 10 reloaded and run on to day 30
# ends in the game of the unbroken run.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--scenario 1 --key 7 --slot 6 --new-force 1 --home ${HOME_DIR}/${name}
    --edit-data ${EDIT_DATA} ${ARGN})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest:\n${out}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  message("${name}: ${CMAKE_MATCH_1}")
endfunction()

run_driver(first --days 30)
run_driver(again --days 30)
run_driver(reloaded --days 30 --save-at 10)
if(NOT first_out MATCHES "entry officers 20: dead at the start: 701; not of age: 702 711\n")
  message(FATAL_ERROR "the set-up did not show the demo's entry officers:\n${first_out}")
endif()
if(NOT first_out MATCHES "new force 50: ruler 700, base city [0-9]+, colour 50\n")
  message(FATAL_ERROR "the set-up founded no new force:\n${first_out}")
endif()
if(NOT first_out MATCHES "saved: scenario 1, day 30")
  message(FATAL_ERROR "the game did not play scenario 1 to day 30:\n${first_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the second scenario's game repeats as another: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "the second scenario's game saved on day 10 and reloaded gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
