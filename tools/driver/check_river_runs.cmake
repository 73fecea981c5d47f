# The river script: the armies meet on the road through the river valley (map area 6), whose
# field battles are fought on the open field or on the river; this one is drawn on the river
# stage. The player's second officer walks his unit along the river's northern bank and then
# across it to the southern bank, where the other side's units come out of their camp to meet
# him and fight him there; then one of those units, handed to the player, wades across the other
# way and the other, once it has beaten the second officer's unit, follows the fight over the water. Two runs end with the same digests, and so do two resumes of a
# save made while the first wades across (frame 450).
include(${CMAKE_CURRENT_LIST_DIR}/battle_check_run.cmake)
function(run_river name)
  run_battle_check(${name} 120 "decided|frame limit" ${ARGN})
  foreach(v out end digests)
    set(${name}_${v} "${${name}_${v}}" PARENT_SCOPE)
  endforeach()
endfunction()

run_river(river)
run_river(river_again)
if(NOT river_out MATCHES "battle starts on stage 77\n")
  message(FATAL_ERROR "the battle in the river valley was not fought on the river stage")
endif()
foreach(unit 0 1 2 3)
  if(NOT river_out MATCHES "battle frame 600: unit ${unit} side [01] at ")
    message(FATAL_ERROR "unit ${unit} is not in the river battle")
  endif()
endforeach()
if(NOT river_out MATCHES "battle frame [0-9]+: unit 1 stops at cell 150 124 \\(sent to 150 124\\)\n")
  message(FATAL_ERROR "the second officer's unit did not walk along the river's northern bank")
endif()
# Sent toward side 1's camp, the unit wades across and is met on the southern bank (cell z 135 and
# beyond), where its order ends in the fight.
if(NOT river_out MATCHES "battle frame ([0-9]+): unit 1 stops at cell [0-9]+ ([0-9]+) \\(sent to 128 146\\)\n" OR NOT CMAKE_MATCH_1 GREATER 450
   OR CMAKE_MATCH_2 LESS 135)
  message(FATAL_ERROR "the second officer's unit did not wade across the river after the save at 450")
endif()
# The other side's unit handed to the player wades across the river the other way, to the
# northern bank, and the computer's unit of that side follows the fight across once the unit it met
# on the southern bank is beaten: at frame 5400 it stands north of the water (west of the middle the river runs at cell z 123 and beyond, z 30750
# and more in the battle's units).
if(NOT river_out MATCHES "battle frame 700: unit 2 side 1 is handed to the player\n")
  message(FATAL_ERROR "the other side's unit was not handed to the player")
endif()
if(NOT river_out MATCHES "battle frame [0-9]+: unit 2 stops at cell 105 115 \\(sent to 105 115\\)\n")
  message(FATAL_ERROR "the other side's unit did not wade across the river to the northern bank")
endif()
if(NOT river_out MATCHES "battle frame 5400: unit 3 side 1 at [0-9]+ ([0-9]+) " OR NOT CMAKE_MATCH_1 LESS 30750)
  message(FATAL_ERROR "the computer's unit of the other side did not cross the river")
endif()
# Side 1's main camp is at cell 128 156 (z 39125 in the battle's units): its units leave it to
# meet the unit that crossed.
foreach(unit 2 3)
  if(NOT river_out MATCHES "battle frame 1200: unit ${unit} side 1 at [0-9]+ ([0-9]+) " OR NOT CMAKE_MATCH_1 LESS 38000)
    message(FATAL_ERROR "unit ${unit} of the other side did not come out of its camp to the river")
  endif()
endforeach()
if(NOT river_digests STREQUAL river_again_digests OR NOT river_end STREQUAL river_again_end)
  message(FATAL_ERROR "the same river battle gives another end on its second run")
endif()
run_river(saved --battle-save-at 450)
run_river(saved_again --battle-save-at 450)
if(NOT saved_out MATCHES "battle frame 450: saved from the battle\n" OR NOT saved_out MATCHES "battle resumes on stage 77\n")
  message(FATAL_ERROR "the river battle was not saved at frame 450 and resumed on its stage")
endif()
if(NOT saved_digests STREQUAL saved_again_digests OR NOT saved_end STREQUAL saved_again_end)
  message(FATAL_ERROR "two resumes of the river battle's save at frame 450 end in two games")
endif()
