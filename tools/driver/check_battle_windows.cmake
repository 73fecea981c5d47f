# The player plays the battle on the battle screen's fixed windows with the mouse of the headless
# back end: his click on his own face selects his unit and turns the camera to it, his click in
# the middle of the minimap centres the camera on the field's middle cell, and two clicks on the
# plate-style button change the plates' style and bring it back; two runs end in the same digests,
# and two resumes of a save taken after the clicks end alike.
function(run_windows name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --key 11 --slot 4 --days 60 --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_windows(windows)
run_windows(windows_again)
run_windows(saved --battle-save-at 60)
run_windows(saved_again --battle-save-at 60)
if(NOT windows_out MATCHES "battle frame 22: the plates in style 1, the camera at ([-0-9]+ [-0-9]+)\n")
  message(FATAL_ERROR "no report before the face's click")
endif()
set(before "${CMAKE_MATCH_1}")
foreach(step "battle frame 24: the player has moved his hand; selected 0,"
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
if(NOT windows_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "the same clicks give other digests on their second run")
endif()
if(NOT saved_out MATCHES "battle frame 60: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the clicks")
endif()
if(NOT saved_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the resumed battle prints no digests")
endif()
if(NOT saved_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "two resumes of the save taken after the clicks end in two games")
endif()
