# The driver's scripted stratagems: on day 5 the player orders an investigation and then a
# recruiting from the stratagem menu, each dialog worked through the headless input. The demo land
# hides nobody in the player's cities, so the driver first brings the officers hiding elsewhere to
# his first city; the investigation of that city and the recruiting each write their letter. Sixty
# days twice give one digest, a save on day 20 loaded and played on to day 60 gives the same digest
# again, and the run without them ends elsewhere.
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

run_driver(first --slot 44 --stratagems 5)
run_driver(again --slot 44 --stratagems 5)
run_driver(reloaded --slot 45 --stratagems 5 --save-at 20)
run_driver(plain --slot 46)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "recruiting ordered in its dialog: target [0-9]+, city -1, envoy [0-9]+, letter [0-9]+\n")
    message(FATAL_ERROR "the ${name} run wrote no recruiting letter through its dialog:\n${${name}_out}")
  endif()
  if(NOT ${name}_out MATCHES "investigation ordered in its dialog: target -1, city [0-9]+, envoy [0-9]+, letter [0-9]+\n")
    message(FATAL_ERROR "the ${name} run wrote no investigation letter through its dialog:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the stratagems twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the recruiting changed nothing: ${first_digest}")
endif()
message("sixty days with the stratagems: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without them: ${plain_digest}")
