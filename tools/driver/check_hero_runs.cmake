# A hero-story game: the set-up goes through the hero-story chart, whose card of scenario 50
# starts the game. Thirty days of it twice give one digest, and a save on day 10 reloaded and
# played on gives the digest of the unbroken run. A game won on day 5 goes back to the set-up,
# whose chart plays the clearing of 50 and the opening of what it leads to; after a restart the
# system data still holds those marks.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  play_driver(--hero 50 --key 7 --home ${HOME_DIR}/${name} ${ARGN})
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
  if(out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

foreach(name first again reloaded won)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
endforeach()
run_driver(first --days 30 --slot 8)
run_driver(again --days 30 --slot 8)
run_driver(reloaded --days 30 --slot 9 --save-at 10)

if(NOT first_out MATCHES "saved: scenario 50, day 30, hour 0")
  message(FATAL_ERROR "the chart's card did not start a game of scenario 50")
endif()
if(NOT first_digest OR NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "thirty days of the hero-story game twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_out MATCHES "saved on day 10: digest [0-9a-f]+\nresumed: scenario 50, day 10, hour 0")
  message(FATAL_ERROR "the hero-story game did not save on day 10 and resume there")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "the hero-story game saved on day 10 and reloaded gives another game: ${reloaded_digest}, not ${first_digest}")
endif()

run_driver(won --days 30 --slot 10 --complete-at 5)
if(NOT won_out MATCHES "hero-story marks at the start: cleared; opened\n")
  message(FATAL_ERROR "a fresh home holds hero-story marks")
endif()
if(NOT won_out MATCHES "completing hero-story scenario 50 on day 5\n"
   OR NOT won_out MATCHES "chart: showed the clearing of 50, the opening of 51 and the branch opening of -1\n")
  message(FATAL_ERROR "the won game's chart did not play the clearing of 50 and the opening of 51")
endif()
run_driver(won --days 3 --slot 10)
if(NOT won_out MATCHES "hero-story marks at the start: cleared 50; opened 50 51\n")
  message(FATAL_ERROR "after a restart the system data does not hold the marks of the won game")
endif()
message("hero-story game, thirty days: ${first_digest}, again: ${again_digest}, saved on day 10 and reloaded: ${reloaded_digest}")
