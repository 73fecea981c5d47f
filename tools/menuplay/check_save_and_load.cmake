# The game on SDL's offscreen video and dummy audio drivers, in a home of its own: the system
# menu saves the demo game to slot 3 with the comment typed as key events, loads slot 3, and the
# resumed game saves the same body. The tool ends itself after a number of frames, so that a slow
# machine makes the run longer, never failed.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR}/home ${HOME_DIR}/config ${HOME_DIR}/runtime)
file(CHMOD ${HOME_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${HOME_DIR}/home XDG_CONFIG_HOME=${HOME_DIR}/config
          XDG_RUNTIME_DIR=${HOME_DIR}/runtime --unset=XDG_DOCUMENTS_DIR --unset=DISPLAY
          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${TOOL}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zorel_menuplay ended with ${result}:\n${out}${err}")
endif()
if(NOT out MATCHES "slot 3: \"12:30\"\n" OR NOT out MATCHES "the resumed game saves the same body\n")
  message(FATAL_ERROR "the menu did not save slot 3 with 12:30 and load the same game:\n${out}${err}")
endif()
message("${out}")
