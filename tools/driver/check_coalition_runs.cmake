# The driver's coalition: from day 360 a new game of the full-size scenario is played at the easy
# level and, on a day when the player's force and two others could march on a force, that force is
# marked for a broken agreement and the coalition rule is run. Early in the second year of key 50
# the forces band against another and invite the player, who declines in the participation window
# and confirms in its question box; the coalition forms without his force. (On the demo's small
# scenario the player's cities lie too many days' march from any other force's for him to be
# counted among its attackers.) Two runs give one digest, and the run without the coalition ends
# elsewhere.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--scenario 1 --key 50 --days 600 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --slot 37 --coalition 360)
run_driver(again --slot 37 --coalition 360)
run_driver(plain --slot 38)

foreach(name first again)
  if(NOT ${name}_out MATCHES "coalition staged on day [0-9]+: force [0-9]+ marked for a broken agreement, [3-9] forces against it: formed by [2-9] forces, leader [0-9]+; the player asked in the dialog, his force stands aside\n")
    message(FATAL_ERROR "the ${name} run formed no coalition that invited the player and went on without him:\n${${name}_out}")
  endif()
  if(NOT ${name}_out MATCHES "coalition confirmations answered in their dialog: 1\n")
    message(FATAL_ERROR "the ${name} run answered no coalition in its dialog:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "six hundred days with the coalition twice give two games: ${first_digest} then ${again_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the coalition changed nothing: ${first_digest}")
endif()
message("six hundred days with the coalition declined: ${first_digest}, again: ${again_digest}; without it: ${plain_digest}")
