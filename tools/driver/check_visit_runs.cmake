# The visit script over a year: computer-run officers holding recruiting, sounding-out and
# invitation letters call on their targets, and the visits go on as scheduled actions of kinds
# 20, 23 and 24. The same year without the script: the computer forces' own town letters send
# officers to work towns and debate for them (kinds 40 and 41). Each year run twice gives one
# game, and a run saved on day 180 and resumed gives the unbroken run's.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)

# Three runs of the year under DRIVER_ARGS, named after the year; the actions started must
# match the pattern, and no record is left broken.
function(hold_year year started what)
  run_scripted(${year})
  run_scripted(${year}_again)
  run_scripted(${year}_resumed --save-at 180)
  message("${year} runs: ${${year}_digest} ${${year}_again_digest} ${${year}_resumed_digest}")
  if(NOT ${year}_out MATCHES "scheduled actions started by kind:[0-9: ]*${started}")
    message(FATAL_ERROR "${what} do not all start:\n${${year}_out}")
  endif()
  if(NOT ${year}_out MATCHES "saved: scheduled actions free [0-9]+, broken 0,")
    message(FATAL_ERROR "a record is left broken in the ${year} year:\n${${year}_out}")
  endif()
  if(NOT ${year}_again_digest STREQUAL ${year}_digest)
    message(FATAL_ERROR "the ${year} year run twice gives two games: ${${year}_digest} then ${${year}_again_digest}")
  endif()
  if(NOT ${year}_resumed_digest STREQUAL ${year}_digest)
    message(FATAL_ERROR "in the ${year} year a save on day 180 and the resume give another game: ${${year}_resumed_digest}, not ${${year}_digest}")
  endif()
endfunction()

set(DRIVER_ARGS --days 360 --key 7 --slot 9 --march ${SCRIPT})
hold_year(visit " 20:[1-9][0-9]* 23:[1-9][0-9]* 24:[1-9][0-9]*" "the recruiting, sounding-out and invitation visits")

set(DRIVER_ARGS --days 360 --slot 9)
hold_year(town " 40:[1-9][0-9]* 41:[1-9][0-9]*" "the computer forces' town works and debates")
