# The castle march script: the player's army marches on the neighbouring city of the other force
# and besieges it on the map; an army of the other force sets out of the city at him, and the
# battle at the city is fought in battle mode on the city's castle stage (stage 3, city 3's), with
# the sallying army's three units on side 0 inside their standing gate and the city's three fixed
# weapons, and the player's four units on side 1 before it. Both sides cross the river before the
# gate by its ford: the player's units on their way to the gate, the city's garrison, which comes
# into the battle behind the sallying army as one unit of 7000 men and stays in it (gone into
# battle against the player's army, the map leaves it there), on its way to the player's camp.
# The player's ram breaks gate part 1 and his archers loose their volleys; his units go in through
# the broken gate and a unit of the sallying army comes out through it; in the court his own unit
# and his second footmen close on a unit of the sallying army from two sides, which routs as its
# morale runs out, falls and has its officer taken by the player's units; the garrison beats his
# footmen and takes the player's main camp: the battle is decided for the city. Two runs end with
# the same digests.
include(${CMAKE_CURRENT_LIST_DIR}/battle_check_run.cmake)
run_battle_check(march 200 "decided")
run_battle_check(march_again 200 "decided")
if(NOT march_digests STREQUAL march_again_digests OR NOT march_end STREQUAL march_again_end)
  message(FATAL_ERROR "two runs of the march on the city end in two games")
endif()
if(NOT march_out MATCHES "march day [0-9]+ hour [0-9]+: army 1 node [0-9]+ states 1,3,2,7,9 flags ")
  message(FATAL_ERROR "the player's army did not lay siege to the city on the map")
endif()
if(NOT march_out MATCHES "march day [0-9]+ hour [0-9]+: army 1 node [0-9]+ states 1,3,2,7,9,8,13 flags [^\n]*\nmarch day [0-9]+ hour [0-9]+: army 30 node 3 states 1,8,13 flags ")
  message(FATAL_ERROR "the other force's army did not sally out of the besieged city against the player's army")
endif()
if(NOT march_out MATCHES "battle starts on stage 3\n")
  message(FATAL_ERROR "the siege of the city did not become a battle on the city's castle stage")
endif()
foreach(unit_side "0 side 0" "1 side 0" "2 side 0" "3 side 1" "4 side 1" "5 side 1" "6 side 1")
  if(NOT march_out MATCHES "battle frame 600: unit ${unit_side} at ")
    message(FATAL_ERROR "unit ${unit_side} is not in the battle at the city")
  endif()
endforeach()
if(NOT march_out MATCHES "battle frame 30: unit 4 sent to attack unit 0\n")
  message(FATAL_ERROR "the player's archers were not sent at the city's defenders")
endif()
if(NOT march_out MATCHES "battle frame [0-9]+: weapon [0-9]+ kind 19 side 1 placed, durability [1-9][0-9]*\n")
  message(FATAL_ERROR "the player's ram was not set up before the gate")
endif()
foreach(kind 26 27 28)
  if(NOT march_out MATCHES "battle frame 1: weapon 2[0-4] kind ${kind} side 0 placed, durability [1-9][0-9]*\n")
    message(FATAL_ERROR "the city's fixed weapon of kind ${kind} does not stand on its wall")
  endif()
endforeach()
if(NOT march_out MATCHES "battle frame [0-9]+: weapon 2[0-4] shoots toward cell ")
  message(FATAL_ERROR "the city's fixed weapons never shot")
endif()
# The archers' volleys: the first of unit 4 (troop type 2, the bow), in the air at frame 600.
if(NOT march_out MATCHES "battle frame [0-9]+: unit 4 side 1 of troop type 2 looses a volley\n")
  message(FATAL_ERROR "the player's archers never loosed a volley")
endif()
if(NOT march_out MATCHES "battle frame 600: siege: weapons 4, gate parts standing 2, in flight: shots [0-9]+ arrows [1-9]")
  message(FATAL_ERROR "at frame 600 no volley is in the air before the standing gate")
endif()
string(REGEX MATCH "battle frame ([0-9]+): gate part 1 is broken\n" broken "${march_out}")
if(NOT broken)
  message(FATAL_ERROR "the ram did not break gate part 1")
endif()
set(broken_at ${CMAKE_MATCH_1})
# Both sides wade the ford: the player's units before the ram stands at the gate, the garrison on
# its way to his camp.
string(REGEX MATCH "battle frame ([0-9]+): weapon [0-9]+ kind 19 side 1 placed" ram "${march_out}")
set(ram_at ${CMAKE_MATCH_1})
string(REGEX MATCH "battle frame ([0-9]+): unit [3-6] side 1 wades the ford at cell [0-9]+ [0-9]+\n" ford_1 "${march_out}")
if(NOT ford_1 OR NOT CMAKE_MATCH_1 LESS ram_at)
  message(FATAL_ERROR "the player's units did not cross the river by its ford on their way to the gate")
endif()
set(ford_1_at ${CMAKE_MATCH_1})
if(NOT march_out MATCHES "battle frame [0-9]+: unit 7 side 0 wades the ford at cell [0-9]+ [0-9]+\n")
  message(FATAL_ERROR "the city's garrison did not cross the river by its ford")
endif()
# Both sides through the broken gate part: the player's units in, a unit of the sallying army out.
foreach(side 0 1)
  if(NOT march_out MATCHES "battle frame [0-9]+: unit [0-9]+ side ${side} passes broken gate part 1\n")
    message(FATAL_ERROR "no unit of side ${side} passed through the broken gate part")
  endif()
endforeach()
# The garrison beats the footmen.
if(NOT march_out MATCHES "battle frame [0-9]+: unit 5 side 1 is beaten\n")
  message(FATAL_ERROR "the garrison never beat the player's footmen")
endif()
# Held between the player's own unit and his second footmen, a unit of the sallying army loses its
# morale to the encirclement and routs; it falls and its officer is taken by the player's units,
# by the rules' own capture test.
string(REGEX MATCH "battle frame ([0-9]+): unit 1 side 0 routs, its morale from [1-9][0-9]* to 0\n" rout "${march_out}")
if(NOT rout)
  message(FATAL_ERROR "no unit of the sallying army routed when the player's units closed on it")
endif()
set(rout_at ${CMAKE_MATCH_1})
if(NOT march_out MATCHES "battle frame [0-9]+: unit 1 side 0 is beaten\nbattle frame [0-9]+: officer 42 of unit record 31 is taken by unit record 4[0-3]\n")
  message(FATAL_ERROR "the routed unit did not fall to the player's units or its officer was not taken")
endif()
# The city's garrison joins side 0 as unit 7 and is never taken off the field as lost (a unit lost
# shocks its whole side).
foreach(frame 600 1200 3000 6000 8400)
  if(NOT march_out MATCHES "battle frame ${frame}: unit 7 side 0 at [0-9]+ [0-9]+ troops [1-9][0-9]* ")
    message(FATAL_ERROR "the city's garrison is not in the battle at frame ${frame}")
  endif()
endforeach()
if(march_out MATCHES "battle frame [0-9]+: unit ([7-9]|1[0-9]) side 0 is beaten\n")
  message(FATAL_ERROR "a unit of the city's side that came in as reinforcements was counted lost")
endif()
# Side 0 takes the player's main camp.
if(NOT march_end MATCHES "winner 0 end kind 1 ")
  message(FATAL_ERROR "the battle was not decided by the city's side taking the player's main camp")
endif()
message("march: the ford waded from frame ${ford_1_at}, gate part 1 broken at frame ${broken_at}, a unit routed at frame ${rout_at}; ${march_end}")
