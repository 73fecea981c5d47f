# A month and a day with --profile 1: after the run the driver prints the main thread's CPU time by
# step, a row for each hour handler (hour 0 with its relation marks, daily processing and letters), month driver, the computer forces' walk, the march, the
# battles, the frames and the save and load, with shares that add up to the total; the hour
# handlers and the month driver were entered as often as they ran. The profile leaves the game as
# it is (the same final digest as without it), and a run without it prints no table.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 31 --key 7 --slot 4 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(profiled --profile 1)
run_driver(plain)
message("${profiled_out}")
if(NOT profiled_digest STREQUAL plain_digest)
  message(FATAL_ERROR "the profiled run ends on ${profiled_digest}, the plain one on ${plain_digest}")
endif()
if(plain_out MATCHES "profile:")
  message(FATAL_ERROR "a run without --profile prints a profile:\n${plain_out}")
endif()

set(number "[0-9]+\\.[0-9][0-9][0-9]")
set(share "[0-9]+\\.[0-9]%")
# Each row with the times it was entered: the first hour of the run (hour 0 of day 0) comes
# before the profile starts, so hour 0 ran 31 times and every other hour 31 times a day for 30 days.
foreach(row "hour 0;31" "hour 0: relation marks;31" "hour 0: daily processing;31" "hour 0: letters;31" "hour 1;31" "hour 2;31" "hour 3;31" "hour 4;31" "hour 5;31" "hour 6;31" "hour 7;31"
            "hours 8-22;465" "hour 23;31" "month: January;0" "month: April;0" "month: July;0" "month: October;0"
            "month: ordinary;1" "computer forces' walk;[0-9]+" "march;[0-9]+" "battles;[0-9]+"
            "frames: update;[0-9]+" "frames: draw and present;[0-9]+" "save and load;3"
            "driver tallies;[0-9]+")
  list(GET row 0 name)
  list(GET row 1 entries)
  if(NOT profiled_out MATCHES "profile: ${name} +${number} +${entries} +${share}\n")
    message(FATAL_ERROR "no row \"${name}\" entered ${entries} times in the profile")
  endif()
endforeach()
if(NOT profiled_out MATCHES "profile: total +(${number}) +100\\.0%\n")
  message(FATAL_ERROR "the profile has no total")
endif()
set(total ${CMAKE_MATCH_1})
# The rows, the rest included, add up to the total to within the rounding of their shares.
string(REGEX MATCHALL "profile: [^\n]*[0-9]%\n" rows "${profiled_out}")
set(sum 0)
foreach(row IN LISTS rows)
  if(row MATCHES "profile: total")
    continue()
  endif()
  string(REGEX MATCH "(-?[0-9]+)\\.([0-9])%" _ "${row}")
  math(EXPR sum "${sum} + ${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
endforeach()
if(sum LESS 990 OR sum GREATER 1010)
  message(FATAL_ERROR "the shares add up to ${sum} tenths of a per cent, not 1000")
endif()
