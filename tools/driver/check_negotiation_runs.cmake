# A mission letter negotiated in the host's hall: with key 32 the player's officer carries a letter
# of demand and negotiates it on day 31 through the hall's scene headless, the player's side
# choosing as the computer would. A hundred and twenty days twice give one digest, and a save on
# day 60 loaded and played on to day 120 gives it again, each run settling the negotiation with a
# valid result.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 120 --key 32 --slot 8 --events 1)

run_scripted(first)
run_scripted(again)
run_scripted(reloaded --save-at 60)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "negotiation held in the hall: day [0-9]+ hour [0-9]+ envoy [0-9]+ host [0-9]+ letter kind 3[0-5] result [012] valid 1\n")
    message(FATAL_ERROR "the ${name} run held no negotiation in the hall:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "a hundred and twenty days with a negotiation twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 60 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
message("a hundred and twenty days with a negotiation in the hall: ${first_digest}, again: ${again_digest}, saved on day 60 and reloaded: ${reloaded_digest}")
