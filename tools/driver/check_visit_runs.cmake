# The visit script over a year: computer-run officers holding recruiting, sounding-out and
# invitation letters call on their targets, and the visits go on as scheduled actions of kinds
# 20, 23 and 24. A year and a half without the script: the computer forces' own town letters,
# a few a year, send officers to work towns and debate for them (kinds 40 and 41), the longer
# run giving the debates more than one chance. Each run twice gives one game, and a run saved
# half-way and resumed gives the unbroken run's.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)

# Three runs under DRIVER_ARGS, named after the year, the third saved and resumed on the day
# given; the actions started must match the pattern, and no record is left broken.
function(hold_year year resume started what)
  run_scripted(${year})
  run_scripted(${year}_again)
  run_scripted(${year}_resumed --save-at ${resume})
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
    message(FATAL_ERROR "in the ${year} year a save on day ${resume} and the resume give another game: ${${year}_resumed_digest}, not ${${year}_digest}")
  endif()
endfunction()

set(DRIVER_ARGS --days 360 --key 7 --slot 9 --march ${SCRIPT})
hold_year(visit 180 " 20:[1-9][0-9]* 23:[1-9][0-9]* 24:[1-9][0-9]*" "the recruiting, sounding-out and invitation visits")

# Key 25: a history in which the computer forces' town letters lead to both a town work and a
# debate within the year and a half (with the default key, on this land, the run's two town
# letters bring one debate and no town work).
set(DRIVER_ARGS --days 540 --slot 9 --key 25)
hold_year(town 270 " 40:[1-9][0-9]* 41:[1-9][0-9]*" "the computer forces' town works and debates")
