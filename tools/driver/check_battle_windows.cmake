# The player plays the battle on the battle screen's fixed windows with the mouse of the headless
# back end: his click on his own face selects his unit and turns the camera to it, his click in
# the middle of the minimap centres the camera on the field's middle cell, and two clicks on the
# plate-style button change the plates' style and bring it back; two runs end in the same digests,
# and two resumes of a save taken after the clicks end alike. The plates are only shown: the same
# battle with the plates left off after the first click (twice) and never switched ends in the
# same digests as the clicks.
include(${CMAKE_CURRENT_LIST_DIR}/battle_runs.cmake)

run_battle(windows ${SCRIPT} 60)
run_battle(windows_again ${SCRIPT} 60)
# The script without the second click on the plate-style button, and without both.
file(READ ${SCRIPT} whole_script)
string(REGEX REPLACE "\nmouse  5[012] [^\n]*" "" off_script "${whole_script}")
string(REGEX REPLACE "\nmouse  4[012] [^\n]*" "" on_script "${off_script}")
file(MAKE_DIRECTORY ${HOME_DIR})
file(WRITE ${HOME_DIR}/plates_off_script.txt "${off_script}")
file(WRITE ${HOME_DIR}/plates_on_script.txt "${on_script}")
run_battle(plates_off ${HOME_DIR}/plates_off_script.txt 60)
run_battle(plates_off_again ${HOME_DIR}/plates_off_script.txt 60)
run_battle(plates_on ${HOME_DIR}/plates_on_script.txt 60)
if(NOT plates_off_out MATCHES "battle frame 58: the plates in style 0," OR NOT plates_on_out MATCHES "battle frame 58: the plates in style 1,")
  message(FATAL_ERROR "the plates were not left off, or not left on")
endif()
run_battle(saved ${SCRIPT} 60 --battle-save-at 60)
run_battle(saved_again ${SCRIPT} 60 --battle-save-at 60)
if(NOT windows_out MATCHES "battle frame 22: the plates in style 1, the camera at ([-0-9]+ [-0-9]+)\n")
  message(FATAL_ERROR "no report before the face's click")
endif()
set(before "${CMAKE_MATCH_1}")
foreach(step "battle frame 24: the player has moved his hand; selected 1,"
             "battle frame 34: the plates in style 1, the camera at 32125 32125\n"
             "battle frame 44: the plates in style 0,"
             "battle frame 54: the plates in style 1,")
  if(NOT windows_out MATCHES "${step}")
    message(FATAL_ERROR "the player's clicks did not reach: ${step}")
  endif()
endforeach()
if(windows_out MATCHES "battle frame 24: the plates in style 1, the camera at ${before}\n")
  message(FATAL_ERROR "the face's click left the camera where it was")
endif()
if(NOT windows_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the battle prints no digests")
endif()
set(clicked_digests "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
if(NOT windows_again_out MATCHES "${clicked_digests}")
  message(FATAL_ERROR "the same clicks give other digests on their second run")
endif()
foreach(run plates_off plates_off_again plates_on)
  if(NOT ${run}_out MATCHES "${clicked_digests}")
    message(FATAL_ERROR "the ${run} run's digests differ from the clicks': the plates changed the battle")
  endif()
endforeach()
if(NOT saved_out MATCHES "battle frame 60: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the clicks")
endif()
expect_same_battle(saved saved_again "two resumes of the save taken after the clicks end in two games")
