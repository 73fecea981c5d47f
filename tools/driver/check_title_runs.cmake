# The driver's scripted rise to the top rank: on day 30 the month's rank step raises the player's
# ruler to it, and his force's state title is chosen in the real title list (the fifth row, title
# 4). The run gives one digest twice, and a save on day 60 loaded and played on to day 120 gives
# it again; a player who closes the list leaves his force without a title and another game.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 120 --supreme 30)

run_scripted(chosen --slot 48 --title 4)
run_scripted(chosen_again --slot 48 --title 4)
run_scripted(chosen_reloaded --slot 49 --title 4 --save-at 60)
run_scripted(closed --slot 50)

# The list offers the titles 0-34 that no living force bears, in their order.
set(free "0")
foreach(t RANGE 1 34)
  string(APPEND free " ${t}")
endforeach()
foreach(name chosen chosen_again chosen_reloaded closed)
  if(name STREQUAL "closed")
    set(title "255")
  else()
    set(title "4")
  endif()
  if(NOT ${name}_out MATCHES "supreme rank: ruler [0-9]+ of force [0-9]+ now rank 0 \\(influence [0-9]+\\); title lists run 1, rows \\[${free}\\]; title 255 before, ${title} now\n")
    message(FATAL_ERROR "the ${name} run did not bring the ruler to the top rank with title ${title} from the list:\n${${name}_out}")
  endif()
endforeach()
if(NOT chosen_again_digest STREQUAL chosen_digest)
  message(FATAL_ERROR "120 days with the title chosen twice give two games: ${chosen_digest} then ${chosen_again_digest}")
endif()
if(NOT chosen_reloaded_digest STREQUAL chosen_digest)
  message(FATAL_ERROR "saving on day 60 and reloading gives another game: ${chosen_reloaded_digest}, not ${chosen_digest}")
endif()
if(closed_digest STREQUAL chosen_digest)
  message(FATAL_ERROR "the title changed nothing: ${chosen_digest}")
endif()
message("120 days with the ruler at the top rank from day 30: title 4 chosen ${chosen_digest} (twice and reloaded); list closed ${closed_digest}")
