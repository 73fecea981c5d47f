# The driver's scripted redistribution: on day 5 the player redistributes his cities' gold and food
# from the supplies menu, worked on the map through the headless input (everything pooled, spread
# over every city, decided). Thirty days twice give one digest, a save on day 10 loaded and played
# on to day 30 gives the same digest again, and the run without it ends elsewhere.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 30 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --slot 34 --share 5)
run_driver(again --slot 34 --share 5)
run_driver(reloaded --slot 35 --share 5 --save-at 10)
run_driver(plain --slot 36)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "redistribution decided on the map: [1-9][0-9]* cities changed\n")
    message(FATAL_ERROR "the ${name} run decided no redistribution on the map:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "thirty days with the redistribution twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 10 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the redistribution changed nothing: ${first_digest}")
endif()
message("thirty days with the redistribution: ${first_digest}, again: ${again_digest}, saved on day 10 and reloaded: ${reloaded_digest}; without it: ${plain_digest}")
