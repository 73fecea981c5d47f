# The player's own city work: the player's officer takes up a market work through its dialog on
# the second day (the dialog answered by the script) and it falls due within the run; two runs give
# one game, and a run saved on day 8 and resumed gives the unbroken run's.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 20 --key 7 --slot 6 --march ${SCRIPT})

run_scripted(first)
run_scripted(again)
run_scripted(resumed --save-at 8)

if(NOT first_out MATCHES "player work 0 taken up, action [0-9]+ due on day ([0-9]+)")
  message(FATAL_ERROR "the player's market work is not taken up:\n${first_out}")
endif()
if(CMAKE_MATCH_1 GREATER_EQUAL 20)
  message(FATAL_ERROR "the player's market work does not fall due within the run: day ${CMAKE_MATCH_1}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key and script give another game: ${first_digest} then ${again_digest}")
endif()
if(NOT resumed_digest STREQUAL first_digest)
  message(FATAL_ERROR "a save on day 8 and the resume give another game: ${resumed_digest}, not ${first_digest}")
endif()
