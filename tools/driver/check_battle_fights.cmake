# The player takes the battle of the fight script: both sides' units are sent to attack each other
# at the first frame, and the units' minds and the combat fight until one side has no unit left:
# the beaten unit is reported, the battle names its winner and end kind, and two runs end with
# the same digests. Saved from the battle at frame 600, and at frame 1202 inside a combat tick,
# each save resumes to the same end on two runs.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_fight name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 11 --slot 4 --days 60 --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN})
  if(NOT result EQUAL 0)
    message("${name}:\n${out}${err}")
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  if(NOT out MATCHES "battle frame [0-9]+: unit 1 side 1 is beaten\n")
    message(FATAL_ERROR "the ${name} run: the attacked unit was not beaten")
  endif()
  if(NOT out MATCHES "battle ends \\(decided\\) after [0-9]+ frames: winner 0 end kind 0")
    message(FATAL_ERROR "the ${name} run: the battle did not end with side 0 winning by units")
  endif()
  if(NOT out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no digests")
  endif()
  message("${name}: ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  set(${name}_digests "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

run_fight(fight)
run_fight(fight_again)
if(NOT fight_digests STREQUAL fight_again_digests)
  message(FATAL_ERROR "the same fight gives other digests on its second run")
endif()
foreach(at 600 1202)
  run_fight(saved_${at} --battle-save-at ${at})
  run_fight(saved_${at}_again --battle-save-at ${at})
  if(NOT saved_${at}_digests STREQUAL saved_${at}_again_digests)
    message(FATAL_ERROR "two resumes of the fight's save at frame ${at} end in two games")
  endif()
endforeach()
