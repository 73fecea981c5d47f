# The driver's scripted visit of the relationship screen: on day 5 the player opens the screen on
# his officer, takes a visit from a shown officer's context menu (one who receives him), and the
# screen is left as the entry leaves it. Thirty days twice give one digest, a save on day 15
# loaded and played on to day 30 gives the same digest again, and the run without it ends
# elsewhere.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 30)

run_scripted(first --slot 41 --social 5)
run_scripted(again --slot 41 --social 5)
run_scripted(reloaded --slot 42 --social 5 --save-at 15)
run_scripted(plain --slot 43)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "relationship screen: visit of officer [0-9]+ from its menu, received; screen left\n")
    message(FATAL_ERROR "the ${name} run made no visit from the relationship screen:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "thirty days with the screen visit twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 15 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the screen visit changed nothing: ${first_digest}")
endif()
message("thirty days with the screen visit: ${first_digest}, again: ${again_digest}, saved on day 15 and reloaded: ${reloaded_digest}; without it: ${plain_digest}")
