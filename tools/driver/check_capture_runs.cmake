# The driver's scripted capture: on day 10 the ruler of another force is handed to the player's
# officer, and the captive's window decides his fate: release in one pair of runs, execution in
# the other. Each pair gives one digest twice, a save on day 5 loaded and played on to day 30
# gives the same digest again, and the two answers leave two different games.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 30 --capture 10)

run_scripted(released --slot 44 --captives 0)
run_scripted(released_again --slot 44 --captives 0)
run_scripted(released_reloaded --slot 45 --captives 0 --save-at 5)
run_scripted(executed --slot 46 --captives 1)
run_scripted(executed_again --slot 46 --captives 1)
run_scripted(executed_reloaded --slot 47 --captives 1 --save-at 5)

foreach(answer released executed)
  foreach(name ${answer} ${answer}_again ${answer}_reloaded)
    # A ruler set free goes home alive; an executed one is dead (state 5).
    if(answer STREQUAL "released")
      set(state "[0-4]")
    else()
      set(state "5")
    endif()
    if(NOT ${name}_out MATCHES "capture: ruler [0-9]+ of force [0-9]+ taken by the player's officer [0-9]+, window run 1, ${answer}; state now ${state}\n")
      message(FATAL_ERROR "the ${name} run did not have its captive ${answer} through the window:\n${${name}_out}")
    endif()
  endforeach()
  if(NOT ${answer}_again_digest STREQUAL ${answer}_digest)
    message(FATAL_ERROR "thirty days with the captive ${answer} twice give two games: ${${answer}_digest} then ${${answer}_again_digest}")
  endif()
  if(NOT ${answer}_reloaded_digest STREQUAL ${answer}_digest)
    message(FATAL_ERROR "saving on day 5 and reloading gives another game: ${${answer}_reloaded_digest}, not ${${answer}_digest}")
  endif()
endforeach()
if(released_digest STREQUAL executed_digest)
  message(FATAL_ERROR "the answer changed nothing: ${released_digest}")
endif()
message("thirty days with a captured ruler released: ${released_digest} (twice and reloaded); executed: ${executed_digest} (twice and reloaded)")
