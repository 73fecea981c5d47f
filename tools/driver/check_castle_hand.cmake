# The castle script with a besieger's unit sent in: the frame after the thrower's shots broke gate
# part 0, the besiegers' unit 4, at the gateway, comes over to the player and is sent to a cell of
# the court behind it; it walks in through the broken gate and stops inside the wall, at that
# cell or a cell beside it, or on the way there, where it meets the city's stone thrower standing
# in its way and strikes it. Before that the city's stone thrower inside the gate (weapon 22) strikes
# the besiegers' ram until the ram falls, and a beaten unit's officer is taken. Two runs end with
# the same digests.
include(${CMAKE_CURRENT_LIST_DIR}/battle_check_run.cmake)
run_battle_check(castle_hand 200 "decided")
run_battle_check(castle_hand_again 200 "decided")
string(REGEX MATCH "battle frame ([0-9]+): gate part 0 is broken\n" broken "${castle_hand_out}")
if(NOT broken OR NOT CMAKE_MATCH_1 LESS 6953)
  message(FATAL_ERROR "gate part 0 was not broken before the besiegers' unit was sent in")
endif()
if(NOT castle_hand_out MATCHES "battle frame 6953: unit 4 side 1 is handed to the player\nbattle frame 6953: unit 4 sent to cell 122 118\n")
  message(FATAL_ERROR "the besiegers' unit 4 was not handed to the player and sent behind the gate at frame 6953")
endif()
string(REGEX MATCH "battle frame ([0-9]+): weapon ([0-9]+) kind 19 side 1 placed" ram "${castle_hand_out}")
set(ram_placed ${CMAKE_MATCH_1})
set(ram_weapon ${CMAKE_MATCH_2})
string(REGEX MATCH "battle frame ([0-9]+): weapon 22 strikes weapon ${ram_weapon}\n" struck "${castle_hand_out}")
set(ram_struck ${CMAKE_MATCH_1})
string(REGEX MATCH "battle frame ([0-9]+): weapon ${ram_weapon} kind 19 is gone\n" gone "${castle_hand_out}")
if(NOT ram OR NOT struck OR NOT gone OR ram_struck LESS ram_placed OR NOT CMAKE_MATCH_1 GREATER ram_struck)
  message(FATAL_ERROR "the city's stone thrower did not strike the besiegers' ram until it fell")
endif()
message("castle_hand: the ram placed at ${ram_placed}, struck from ${ram_struck}, gone at ${CMAKE_MATCH_1}")
if(NOT castle_hand_out MATCHES "battle frame ([0-9]+): unit 4 stops at cell ([0-9]+) ([0-9]+) \\(sent to 122 118\\)\n")
  message(FATAL_ERROR "the besiegers' unit sent behind the gate never stopped")
endif()
set(frame ${CMAKE_MATCH_1})
set(x ${CMAKE_MATCH_2})
set(z ${CMAKE_MATCH_3})
if(x LESS 121 OR x GREATER 123 OR z LESS 113 OR z GREATER 119)
  message(FATAL_ERROR "the besiegers' unit stopped at cell ${x} ${z}, not inside the gate on its way to the cell it was sent to")
endif()
message("castle_hand: unit 4 stops at cell ${x} ${z} at frame ${frame}")
# A beaten unit's officer is taken by the unit that beat it, by the rules' own capture test (in
# the battle without the hand, every beaten officer's draw lets him escape).
if(NOT castle_hand_out MATCHES "battle frame [0-9]+: officer [0-9]+ of unit record [0-9]+ is taken by unit record [0-9]+\n")
  message(FATAL_ERROR "no officer of a beaten unit was taken in the castle battle")
endif()
if(NOT castle_hand_digests STREQUAL castle_hand_again_digests OR NOT castle_hand_end STREQUAL castle_hand_again_end)
  message(FATAL_ERROR "the same castle battle with the besieger sent in gives another end on its second run")
endif()
