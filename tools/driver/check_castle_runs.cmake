# The castle script: the other force's armies besiege the player's city and meet its defenders at
# the city's node; the player takes the battle, which is fought on the city's walled castle stage
# with every unit of both sides, and it ends with a side beaten or a main camp taken. The player's
# unit walks out of the keep to the court behind the wall it was sent to, and his second officer
# builds his volley weapon inside the gate, whose arrows fly on; the city's three fixed weapons
# inside the gate shoot at the besiegers, who set a wall ramp up before the moat, a ram against
# gate part 1 and a thrower before the gate, whose shots break part 0; the city's stone thrower
# wears the ram down until it falls. Two runs
# end with the same digests, and so do two resumes of a save made on that walk and build (frame
# 100), at the gate with a thrower's shot and arrows in flight (frame 1858) and after a gate part
# broke and the first unit fell (frame 10200).
include(${CMAKE_CURRENT_LIST_DIR}/battle_check_run.cmake)
function(run_castle name)
  run_battle_check(${name} 200 "decided" ${ARGN})
  foreach(v out end digests)
    set(${name}_${v} "${${name}_${v}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Each save's two resumes are a check of their own (-DRESUME=frame), so that the long battles run
# side by side; without it the check plays the battle twice and reads what happened in it.
if(DEFINED RESUME)
  run_castle(saved_${RESUME} --battle-save-at ${RESUME})
  run_castle(saved_${RESUME}_again --battle-save-at ${RESUME})
  if(NOT saved_${RESUME}_out MATCHES "battle frame ${RESUME}: saved from the battle\n" OR NOT saved_${RESUME}_out MATCHES "battle resumes on stage 0\n")
    message(FATAL_ERROR "the castle battle was not saved at frame ${RESUME} and resumed on its stage")
  endif()
  if(NOT saved_${RESUME}_digests STREQUAL saved_${RESUME}_again_digests OR NOT saved_${RESUME}_end STREQUAL saved_${RESUME}_again_end)
    message(FATAL_ERROR "two resumes of the castle battle's save at frame ${RESUME} end in two games")
  endif()
  # The save at 1858 is made with a shot of the besiegers' thrower in the air and arrows in flight.
  string(REGEX MATCH "battle frame [0-9]+: weapon ([0-9]+) kind 21 side 1 placed" thrower "${saved_${RESUME}_out}")
  if(RESUME EQUAL 1858 AND (NOT thrower OR NOT saved_${RESUME}_out MATCHES
     "battle frame 1858: siege: [^\n]* arrows [1-9][0-9]*, in the air from weapons[ 0-9]* ${CMAKE_MATCH_1}[ \n]"))
    message(FATAL_ERROR "the save at 1858 was not made with the thrower's shot and arrows in the air")
  endif()
  return()
endif()

run_castle(castle)
run_castle(castle_again)
if(NOT castle_end MATCHES "winner [01] end kind [01] ")
  message(FATAL_ERROR "the castle battle did not end with a side beaten or a main camp taken:\n${castle_end}")
endif()
if(NOT castle_out MATCHES "battle starts on stage 0, the player deploying his units\n")
  message(FATAL_ERROR "the battle at the player's city did not start on its castle stage")
endif()
foreach(unit 0 1 2 3 4 5)
  if(NOT castle_out MATCHES "battle frame 600: unit ${unit} side [01] at ")
    message(FATAL_ERROR "unit ${unit} is not in the castle battle")
  endif()
endforeach()
if(NOT castle_out MATCHES "battle frame [0-9]+: unit 0 stops at cell 112 118 \\(sent to 112 118\\)\n")
  message(FATAL_ERROR "the player's unit did not walk out of the keep to the cell behind the wall it was sent to")
endif()
if(NOT castle_out MATCHES "battle frame [0-9]+: weapon [0-9]+ kind 20 side 0 placed, durability [1-9][0-9]*\n")
  message(FATAL_ERROR "the defenders' volley weapon was not built")
endif()
foreach(kind 18 19 21)
  if(NOT castle_out MATCHES "battle frame [0-9]+: weapon [0-9]+ kind ${kind} side 1 placed, durability [1-9][0-9]*\n")
    message(FATAL_ERROR "the besiegers did not set up their weapon of kind ${kind}")
  endif()
endforeach()
# The defenders' fixed weapons (battle indexes 20-22) stand from the start and shoot.
foreach(kind 26 27 28)
  if(NOT castle_out MATCHES "battle frame 1: weapon 2[0-4] kind ${kind} side 0 placed, durability [1-9][0-9]*\n")
    message(FATAL_ERROR "the city's fixed weapon of kind ${kind} does not stand on its wall")
  endif()
endforeach()
if(NOT castle_out MATCHES "battle frame [0-9]+: weapon 2[0-4] shoots toward cell ")
  message(FATAL_ERROR "the city's fixed weapons never shot")
endif()
if(NOT castle_out MATCHES "battle frame 1800: siege: weapons 7, gate parts standing 2, in flight: shots [1-9] arrows [1-9]")
  message(FATAL_ERROR "at frame 1800 the three fixed weapons, the volley weapon, the ramp, the ram and the thrower do not stand with both gate parts, shots and arrows in the air")
endif()
# The thrower shoots at gate part 0 (cells 121-123 112) until it breaks.
string(REGEX MATCH "battle frame [0-9]+: weapon ([0-9]+) kind 21 side 1 placed" thrower "${castle_out}")
if(NOT thrower OR NOT castle_out MATCHES "battle frame [0-9]+: weapon ${CMAKE_MATCH_1} shoots toward cell 12[123] 112\n")
  message(FATAL_ERROR "the besiegers' thrower never shot at the gate")
endif()
if(NOT castle_out MATCHES "battle frame [0-9]+: gate part 0 is broken\n")
  message(FATAL_ERROR "the thrower's gate part 0 did not break")
endif()
string(REGEX MATCH "battle frame ([0-9]+): gate part [0-3] is broken\n" broken "${castle_out}")
if(NOT broken OR NOT CMAKE_MATCH_1 GREATER 1858 OR NOT CMAKE_MATCH_1 LESS 10200)
  message(FATAL_ERROR "no gate part broke between the saves at 1858 and 10200")
endif()
string(REGEX MATCH "battle frame ([0-9]+): unit [0-9]+ side [01] is beaten" first "${castle_out}")
if(NOT CMAKE_MATCH_1 GREATER 1858 OR NOT CMAKE_MATCH_1 LESS 10200)
  message(FATAL_ERROR "the first unit fell at frame ${CMAKE_MATCH_1}, not between the saves at 1858 and 10200")
endif()
if(NOT castle_digests STREQUAL castle_again_digests OR NOT castle_end STREQUAL castle_again_end)
  message(FATAL_ERROR "the same castle battle gives another end on its second run")
endif()
