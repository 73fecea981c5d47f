# The mission battle: the player and an officer of his force lead two armies against two of the
# next force; the other officer hands the player missions, one ends at its deadline and one is won
# when its target is beaten; two runs give the same digests, and a run saved from the battle while
# a mission runs and the units fight (frame 1600: the first mission runs to frame 2061, the
# attacks began at 1500) resumes with the mission and the fight where they stood, ends the same on
# two resumes, and beats the mission's target in the frame after the unbroken battle does (the
# resumed battle's first frame starts its clock). A unit's paths, sub-units and ticks in the fight
# are built again on loading, so the rest of the battle goes its own way.
include(${CMAKE_CURRENT_LIST_DIR}/battle_runs.cmake)

run_battle(missions ${SCRIPT} 120)
run_battle(missions_again ${SCRIPT} 120)
run_battle(saved ${SCRIPT} 120 --battle-save-at 1600)
run_battle(saved_again ${SCRIPT} 120 --battle-save-at 1600)
if(NOT missions_out MATCHES "battle frame [0-9]+: mission in slot 0, kind [0-9]+ from officer [0-9]+")
  message(FATAL_ERROR "no mission was handed to the player's officer")
endif()
if(NOT missions_out MATCHES "mission in slot [0-2] failed\n")
  message(FATAL_ERROR "no mission failed")
endif()
if(NOT missions_out MATCHES "mission in slot [0-2] won\n")
  message(FATAL_ERROR "no mission was won")
endif()
expect_same_battle(missions missions_again "the missions_again run ends in another game than the missions run")
expect_same_battle(saved saved_again "the saved_again run ends in another game than the saved run")
if(NOT saved_out MATCHES "battle frame 1600: saved from the battle\n" OR NOT saved_out MATCHES "mission in slot 0 won\n")
  message(FATAL_ERROR "the battle saved while its mission ran did not resume with it")
endif()
if(NOT missions_out MATCHES "battle frame ([0-9]+): mission in slot 0 won\n")
  message(FATAL_ERROR "the unbroken battle's mission was not won")
endif()
math(EXPR resumed_win "${CMAKE_MATCH_1} + 1")
if(NOT saved_out MATCHES "battle frame ${resumed_win}: unit 0 side 0 is beaten\n")
  message(FATAL_ERROR "the resumed battle did not beat the mission's target in the frame after the unbroken battle (frame ${resumed_win})")
endif()
# The units come back from the save fighting: each with the rout, fight and strike timers, the
# idle count and the losses it was saved with.
string(REGEX MATCHALL "unit timers at the save: [^\n]*" timers_saved "${saved_out}")
string(REGEX MATCHALL "unit timers on resuming: [^\n]*" timers_resumed "${saved_out}")
string(REPLACE "unit timers at the save: " "" timers_saved "${timers_saved}")
string(REPLACE "unit timers on resuming: " "" timers_resumed "${timers_resumed}")
if(NOT timers_saved MATCHES "fight [1-9]" OR NOT timers_saved MATCHES "loss [1-9]")
  message(FATAL_ERROR "no unit was fighting at the save: ${timers_saved}")
endif()
if(NOT timers_saved STREQUAL timers_resumed)
  message(FATAL_ERROR "the resumed battle's units lost their timers:\n  saved ${timers_saved}\n  resumed ${timers_resumed}")
endif()
