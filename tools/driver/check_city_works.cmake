# The city-work script: computer-run officers holding work letters start the works of kinds 1-4
# and finish them on their due days, every record free or running at the end; two runs give one
# game, and a run saved on day 30 and resumed gives the unbroken run's.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 60 --key 7 --slot 6 --march ${SCRIPT})

run_scripted(first)
run_scripted(again)
run_scripted(resumed --save-at 30)

if(NOT first_out MATCHES "scheduled actions started by kind: 1:[0-9]+ 2:[0-9]+ 3:[0-9]+ 4:[0-9]+[ \n]")
  message(FATAL_ERROR "the works of kinds 1-4 do not all start:\n${first_out}")
endif()
if(NOT first_out MATCHES "saved: scheduled actions free [0-9]+, broken 0, running by kind:")
  message(FATAL_ERROR "a record is left broken:\n${first_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key and script give another game: ${first_digest} then ${again_digest}")
endif()
if(NOT resumed_digest STREQUAL first_digest)
  message(FATAL_ERROR "a save on day 30 and the resume give another game: ${resumed_digest}, not ${first_digest}")
endif()
