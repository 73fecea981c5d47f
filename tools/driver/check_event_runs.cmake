# The demo's story events with their one-on-one matches: the duel on day 44 and the debate on day
# 69 are played through their scenes headless, the player's side choosing as the computer would.
# The codes of the conditions, entry actions and commands the scripts use are listed first.
# A hundred and twenty days twice give one digest, and a save on day 60 loaded and played on to day
# 120 gives it again, each run settling both matches with a valid result.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 120 --events 1)

run_scripted(first)
run_scripted(again)
run_scripted(reloaded --save-at 60)

foreach(name first again reloaded)
  foreach(match duel debate)
    if(NOT ${name}_out MATCHES "${match} settled: day [0-9]+ hour [0-9]+ officers [0-9]+ [0-9]+ result [012] valid 1\n")
      message(FATAL_ERROR "the ${name} run settled no ${match} through its scene:\n${${name}_out}")
    endif()
  endforeach()
endforeach()
# The codes the demo's scripts use are listed, and each has work in the game.
foreach(family conditions actions commands)
  if(NOT first_out MATCHES "event codes: ${family} [1-9][0-9]*:( -?[0-9]+ x[0-9]+)+\n")
    message(FATAL_ERROR "the first run lists no ${family} of the demo's scripts:\n${first_out}")
  endif()
endforeach()
string(REGEX MATCHALL "event code does nothing: [a-z]+ -?[0-9]+" idle "${first_out}")
if(idle)
  message(FATAL_ERROR "the demo's scripts use codes that do nothing: ${idle}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "a hundred and twenty days of events twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 60 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
message("a hundred and twenty days with the duel and the debate: ${first_digest}, again: ${again_digest}, saved on day 60 and reloaded: ${reloaded_digest}")
