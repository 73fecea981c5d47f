# The full-size scenario's game repeats on the frame clock, however long its frames take on the
# wall clock: two unbroken runs of 30 days end on one digest and one play time, and so do two runs
# saved on day 15 and resumed, which end in the unbroken run's game and count as many game hours.
# The music plays (it is read from the data set's folder, not from the folder the check runs in):
# the frames that a jingle's fade takes count as play time, so a game reloaded while the music
# played and one without music would end on other digests.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_runs.cmake)
set(DRIVER_ARGS --scenario 1 --key 7 --days 30 --slot 3)

function(run_figures name)
  if(NOT ${name}_out MATCHES "saved: play time ([0-9]+) ")
    message(FATAL_ERROR "the ${name} run prints no play time:\n${${name}_out}")
  endif()
  set(${name}_play ${CMAKE_MATCH_1} PARENT_SCOPE)
  if(NOT ${name}_out MATCHES "s over ([0-9]+) game hours\\)")
    message(FATAL_ERROR "the ${name} run prints no game hours:\n${${name}_out}")
  endif()
  set(${name}_hours ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

foreach(name first again resumed resumed_again)
  if(name MATCHES "^resumed")
    run_scripted(${name} --save-at 15)
  else()
    run_scripted(${name})
  endif()
  run_figures(${name})
  message("${name}: digest ${${name}_digest}, play time ${${name}_play}, game hours ${${name}_hours}")
endforeach()

if(NOT first_out MATCHES "saved: scenario 1, day 30")
  message(FATAL_ERROR "the game did not play scenario 1 to day 30:\n${first_out}")
endif()
if(NOT resumed_out MATCHES "saved on day 15: digest [0-9a-f]+\nresumed: scenario 1, day 15, hour 0")
  message(FATAL_ERROR "the run did not save on day 15 and resume there:\n${resumed_out}")
endif()
foreach(name first resumed)
  if(NOT ${name}_out MATCHES "music player: playing\n")
    message(FATAL_ERROR "the music player is silent at the end of the ${name} run:\n${${name}_out}")
  endif()
endforeach()
if(NOT first_hours EQUAL 720)
  message(FATAL_ERROR "the first run counts ${first_hours} game hours over 30 days")
endif()
foreach(name again resumed resumed_again)
  if(NOT ${name}_digest STREQUAL first_digest OR NOT ${name}_play STREQUAL first_play)
    message(FATAL_ERROR "the ${name} run ends on digest ${${name}_digest} after play time ${${name}_play}, "
                        "the first on ${first_digest} after ${first_play}")
  endif()
  if(NOT ${name}_hours EQUAL first_hours)
    message(FATAL_ERROR "the ${name} run counts ${${name}_hours} game hours, the first ${first_hours}")
  endif()
endforeach()
