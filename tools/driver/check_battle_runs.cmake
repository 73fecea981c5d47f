# The player takes the battle of the battle script and gives no order: the computer's planner
# commands every unit he does not hold, his own units act on their own minds, and they fight until
# a side has no unit left (or a main camp falls), within the script's frame limit. The battle
# names its winner, end kind and battle time; two runs end with the same digests, and so do two
# resumes of a save made before the first contact (frame 100), in the melee (frame 3001, inside a
# combat tick) and after the first unit fell (frame 6500). Another key gives another battle that
# also ends. The two runs of the whole battle go on ten days once it has closed, the second saved
# and loaded through the resume flow as soon as it closed, and both end those days in one game.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_battle name key)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key ${key} --slot 4 --days 100 --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN})
  if(NOT result EQUAL 0)
    message("${name}:\n${out}${err}")
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  if(NOT out MATCHES "battle ends \\(decided\\) after ([0-9]+) frames: winner ([01]) end kind ([01]) battle time ([0-9]+)\n")
    message("${name}:\n${out}")
    message(FATAL_ERROR "the ${name} run: the battle did not end with a side beaten or a main camp taken")
  endif()
  set(end "${CMAKE_MATCH_0}")
  if(NOT out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no digests")
  endif()
  set(digests "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  string(REGEX MATCHALL "battle frame [0-9]+: unit [0-9]+ side [01] is beaten\n" beaten "${out}")
  message("${name}: ${end}${beaten}digests ${digests}")
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_end "${end}" PARENT_SCOPE)
  set(${name}_beaten "${beaten}" PARENT_SCOPE)
  set(${name}_digests "${digests}" PARENT_SCOPE)
endfunction()

# The days after the battle begin once its digests are printed, so the two runs still compare the
# battle's end as they do without them.
run_battle(battle 11 --after-battle 10 --after-battle-save 0)
run_battle(battle_again 11 --after-battle 10 --after-battle-save 1)
if(NOT battle_out MATCHES "battle starts on stage 68, the player deploying his units\n")
  message(FATAL_ERROR "the player's battle did not start on the field stage with his deployment")
endif()
if(battle_out MATCHES "sent to")
  message(FATAL_ERROR "the battle script gave an order of its own")
endif()
# The field puts the army further west (or north) on side 0: the computer's army, coming from the
# west, is unit 0 of side 0.
if(NOT battle_out MATCHES "battle frame 600: unit 0 side 0 at [0-9]+ [0-9]+ troops [0-9]+ command 3\n")
  message(FATAL_ERROR "the computer's unit is not attacking at frame 600")
endif()
if(NOT battle_digests STREQUAL battle_again_digests OR NOT battle_end STREQUAL battle_again_end)
  message(FATAL_ERROR "the same battle gives another end on its second run")
endif()

# The first unit falls between the save in the melee and the last save.
string(REGEX MATCH "battle frame ([0-9]+): unit" first "${battle_beaten}")
if(NOT CMAKE_MATCH_1 GREATER 3001 OR NOT CMAKE_MATCH_1 LESS 6500)
  message(FATAL_ERROR "the first unit fell at frame ${CMAKE_MATCH_1}, not between the saves at 3001 and 6500")
endif()
foreach(at 100 3001 6500)
  run_battle(saved_${at} 11 --battle-save-at ${at})
  run_battle(saved_${at}_again 11 --battle-save-at ${at})
  if(NOT saved_${at}_out MATCHES "battle frame ${at}: saved from the battle\n" OR NOT saved_${at}_out MATCHES "battle resumes on stage 68\n")
    message(FATAL_ERROR "the battle was not saved at frame ${at} and resumed on its stage")
  endif()
  if(NOT saved_${at}_digests STREQUAL saved_${at}_again_digests OR NOT saved_${at}_end STREQUAL saved_${at}_again_end)
    message(FATAL_ERROR "two resumes of the battle's save at frame ${at} end in two games")
  endif()
endforeach()

run_battle(other_key 12)
if(other_key_end STREQUAL battle_end AND other_key_digests STREQUAL battle_digests)
  message(FATAL_ERROR "another key gives the same battle")
endif()

# The game after the battle: once the battle has closed each of the two runs went on ten days; the
# second, saved as soon as the battle had closed and loaded through the resume flow, ends those ten
# days in the game of the unbroken first.
function(read_after_battle name save)
  if(NOT ${name}_out MATCHES "the battle has closed on day ([0-9]+): the run goes on to day ([0-9]+)\n")
    message("${name}:\n${${name}_out}")
    message(FATAL_ERROR "the ${name} run did not go on after its battle")
  endif()
  set(closed ${CMAKE_MATCH_1})
  if(save AND NOT ${name}_out MATCHES "saved on day ${closed}: digest")
    message(FATAL_ERROR "the ${name} run did not save as the battle closed")
  endif()
  if(NOT ${name}_out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  message("${name}: closed on day ${closed}, final ${CMAKE_MATCH_1}")
  set(${name}_final "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

read_after_battle(battle 0)
read_after_battle(battle_again 1)
if(NOT battle_final STREQUAL battle_again_final)
  message(FATAL_ERROR "the game saved after the battle ends its ten days in another game than the unbroken run")
endif()
