# The visit script over a year: computer-run officers holding recruiting, sounding-out and
# invitation letters call on their targets, and the visits go on as scheduled actions of kinds
# 20, 23 and 24; two runs give one game, and a run saved on day 180 and resumed gives the
# unbroken run's.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --days 360 --key 7 --slot 9 --march ${SCRIPT})

run_scripted(first)
run_scripted(again)
run_scripted(resumed --save-at 180)

message("visit runs: ${first_digest} ${again_digest} ${resumed_digest}")
if(NOT first_out MATCHES "scheduled actions started by kind:[0-9: ]* 20:[1-9][0-9]* 23:[1-9][0-9]* 24:[1-9][0-9]*")
  message(FATAL_ERROR "the recruiting, sounding-out and invitation visits do not all start:\n${first_out}")
endif()
if(NOT first_out MATCHES "saved: scheduled actions free [0-9]+, broken 0,")
  message(FATAL_ERROR "a record is left broken:\n${first_out}")
endif()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key and script give another game: ${first_digest} then ${again_digest}")
endif()
if(NOT resumed_digest STREQUAL first_digest)
  message(FATAL_ERROR "a save on day 180 and the resume give another game: ${resumed_digest}, not ${first_digest}")
endif()
