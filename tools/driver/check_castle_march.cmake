# The castle march script: the player's army marches on the neighbouring city of the other force
# and besieges it on the map; an army of the other force sets out of the city at him, and the
# battle at the city is fought in battle mode on the city's castle stage (stage 3, city 3's), with
# the sallying army's three units on side 0 inside their standing gate and the city's three fixed
# weapons, and the player's three units on side 1 before it. The player's ram breaks gate part 1,
# his archers loose their volleys, units of both sides go through the broken gateway, the
# sallying army's leader routs when his morale is gone under the losses of his side and the
# press of the player's units about him, and once beaten he is taken by the player's archers, as
# an officer fighting away from his own city may be; the battle is decided. Two runs end with the
# same digests.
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
foreach(unit_side "0 side 0" "1 side 0" "2 side 0" "3 side 1" "4 side 1" "5 side 1")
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
foreach(side 0 1)
  string(REGEX MATCH "battle frame ([0-9]+): unit [0-9]+ side ${side} passes broken gate part 1\n" passed "${march_out}")
  if(NOT passed OR CMAKE_MATCH_1 LESS broken_at)
    message(FATAL_ERROR "no unit of side ${side} passed through the broken gate part 1")
  endif()
endforeach()
# A unit of the sallying army routs: its morale gone while its soldiers stand.
if(NOT march_out MATCHES "battle frame ([0-9]+): unit [0-2] side 0 routs, its morale from [0-9]+ to 0\n")
  message(FATAL_ERROR "no unit of the city's side routed")
endif()
set(routed_at ${CMAKE_MATCH_1})
# The sallying army's leader, of city 4, beaten and taken by the player's unit that beat him, by
# the rules' own capture test (a defender of his own home city is never taken).
if(NOT march_out MATCHES "battle frame [0-9]+: unit 0 side 0 is beaten\nbattle frame [0-9]+: officer 8 of unit record 30 is taken by unit record 4[01]\n")
  message(FATAL_ERROR "the sallying army's leader was not taken when his unit was beaten")
endif()
message("march: gate part 1 broken at frame ${broken_at}; a unit of side 0 routed at frame ${routed_at}; ${march_end}")
