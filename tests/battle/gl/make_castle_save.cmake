# The castle battle saved from the driver's castle run for the castle's scene on SDL's offscreen
# driver: the besiegers' march on the player's city is played headless, the battle runs to frame
# FRAME (the thrower's shot and the arrows of the volley weapon in the air) and is saved there
# through the game's own save flow into slot SLOT of HOME_DIR, whose resume ends the run at once.
# The script is the castle run's own, with its frame limit brought down to the save's frame. With
# STAGE 3 the script is the player's march on city 3 (tools/driver/castle_march_view_script.txt),
# saved with his archers' arrows in the air before the standing gate; with ROUT given as well, the
# march's own script (tools/driver/castle_march_script.txt), saved just after unit ROUT of the
# city's side routs.
if(NOT DEFINED STAGE)
  set(STAGE 0)
endif()
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
file(READ ${SCRIPT} script)
string(REGEX REPLACE "\nframes +[0-9]+" "\nframes ${FRAME}" script "${script}")
if(NOT script MATCHES "\nframes ${FRAME}\n")
  message(FATAL_ERROR "the castle script ${SCRIPT} has no frame limit to bring down")
endif()
file(WRITE ${HOME_DIR}/castle_to_save.txt "${script}")
execute_process(COMMAND ${DRIVER} --key 11 --slot ${SLOT} --days 200 --home ${HOME_DIR}/home
                        --battle ${HOME_DIR}/castle_to_save.txt --battle-save-at ${FRAME}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${HOME_DIR}/driver_out.txt "${out}${err}")
if(NOT out MATCHES "battle frame ${FRAME}: saved from the battle\n" OR NOT out MATCHES "battle resumes on stage ${STAGE}\n")
  message(FATAL_ERROR "the castle battle was not saved at frame ${FRAME} and resumed (${result}):\n${out}${err}")
endif()
if(DEFINED ROUT)
  if(NOT out MATCHES "battle frame [0-9]+: unit ${ROUT} side 0 routs, its morale from [0-9]+ to 0\n" OR
     out MATCHES "battle frame [0-9]+: unit ${ROUT} side 0 is beaten\n")
    message(FATAL_ERROR "the save at ${FRAME} was not made with unit ${ROUT} routing:\n${out}")
  endif()
elseif(STAGE EQUAL 3)
  if(NOT out MATCHES "battle frame [0-9]+: unit [0-9]+ side 1 of troop type 2 looses a volley\n" OR
     NOT out MATCHES "battle frame ${FRAME}: siege: weapons [0-9]+, gate parts standing 2, in flight: shots [0-9]+ arrows [1-9]")
    message(FATAL_ERROR "the save at ${FRAME} was not made with the archers' arrows in the air before the standing gate:\n${out}")
  endif()
else()
  string(REGEX MATCH "battle frame [0-9]+: weapon ([0-9]+) kind 21 side 1 placed" thrower "${out}")
  if(NOT thrower OR NOT out MATCHES "battle frame ${FRAME}: siege: [^\n]* arrows [1-9][0-9]*, in the air from weapons[ 0-9]* ${CMAKE_MATCH_1}[ \n]")
    message(FATAL_ERROR "the save at ${FRAME} was not made with the thrower's shot and arrows in the air:\n${out}")
  endif()
endif()
file(GLOB_RECURSE saves ${HOME_DIR}/home/savedata*.zrl)
if(NOT saves)
  message(FATAL_ERROR "the driver's save of the castle battle is not in ${HOME_DIR}/home")
endif()
message("castle battle saved at frame ${FRAME}: ${saves}")
