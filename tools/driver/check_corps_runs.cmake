# The driver's scripted personnel orders: on day 5 the player, a ruler, founds a new corps from the
# personnel menu (its leader's card, his city on the map, OK) and gives a transfer order (a city
# on the map, one officer ticked in its list, decide), each worked through the headless input.
# The records agree with each other every day after; sixty days twice give one digest, a save on
# day 20 loaded and played on to day 60 gives the same digest again, and the run without them
# ends elsewhere.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 60 --check 1)

run_scripted(first --slot 42 --corps 5)
run_scripted(again --slot 42 --corps 5)
run_scripted(reloaded --slot 43 --corps 5 --save-at 20)
run_scripted(plain --slot 44)

foreach(name first again reloaded)
  foreach(expected
      "new corps founded in its dialog: leader [0-9]+, seat [0-9]+, [1-9][0-9]* cities\n"
      "transfer ordered in its dialog: officer [0-9]+ to city [0-9]+, [1-9][0-9]* moved\n"
      "records checked at hour 0 on [0-9]+ days, faulty on 0\n")
    if(NOT ${name}_out MATCHES "${expected}")
      message(FATAL_ERROR "the ${name} run lacks: ${expected}\n${${name}_out}")
    endif()
  endforeach()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the corps and the transfer twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the corps and the transfer changed nothing: ${first_digest}")
endif()
message("sixty days with the corps and the transfer: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without them: ${plain_digest}")
