# The driver's scripted commerce order and house choice: on day 5 the player gives the order from
# the government office's menu, and his city's commerce is raised to its next facility stage, so
# that the month's end offers him a facility, which he chooses in the house-gain dialog; both
# dialogs are worked through the headless input. Sixty days twice give one digest, a save on day
# 20 loaded and played on to day 60 gives the same digest again (the month's end comes after the
# reload), and the run without them ends elsewhere.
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

run_driver(first --slot 31 --order 5 --house-at 5)
run_driver(again --slot 31 --order 5 --house-at 5)
run_driver(reloaded --slot 32 --order 5 --house-at 5 --save-at 20)
run_driver(plain --slot 33)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "commerce order given in its dialog: city [0-9]+, officer [0-9]+, amount [1-9][0-9]*, [1-9][0-9]* steps, letter [0-9]+\n")
    message(FATAL_ERROR "the ${name} run gave no commerce order through its dialog:\n${${name}_out}")
  endif()
  if(NOT ${name}_out MATCHES "house choice: city [0-9]+, facility [0-9]+ chosen in its dialog\n")
    message(FATAL_ERROR "the ${name} run made no house choice in its dialog:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the order twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the order and the house choice changed nothing: ${first_digest}")
endif()
message("sixty days with the order and the house choice: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without it: ${plain_digest}")
