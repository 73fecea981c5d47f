# The strategic-map screen never steers the game: a run whose first 100 frames of play are drawn
# with the screen open over the map (its on-map windows shown, the pointer wandering over it) ends
# in the same game as the run whose frames go undrawn.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_screen name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 15470 --days 10 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_screen(screen_open --map-frames 100)
run_screen(undrawn)
if(NOT screen_open_out MATCHES "map screen open and drawn for 100 frames\n")
  message(FATAL_ERROR "the run did not draw 100 frames with the map screen open:\n${screen_open_out}")
endif()
if(NOT screen_open_digest STREQUAL undrawn_digest)
  message(FATAL_ERROR "the map screen changes the game: ${screen_open_digest} with it open, ${undrawn_digest} without")
endif()
