# The driver's scripted sortie: on day 5 the player sends a sortie of his own from the military
# menu, its dialog worked over the map through the headless input (the first target offered, the
# auto plan, OK). Thirty days twice give one digest, a save on day 10 loaded and played on to day
# 30 gives the same digest again, and the run without it ends elsewhere.
function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --days 30 --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --slot 41 --sortie 5)
run_driver(again --slot 41 --sortie 5)
run_driver(reloaded --slot 42 --sortie 5 --save-at 10)
run_driver(plain --slot 43)

foreach(name first again reloaded)
  if(NOT ${name}_out MATCHES "sortie sent from its dialog against place [0-9]+: armies planned [1-9][0-9]*, marched [1-9][0-9]*\n")
    message(FATAL_ERROR "the ${name} run sent no sortie from its dialog:\n${${name}_out}")
  endif()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "thirty days with the sortie twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 10 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the sortie changed nothing: ${first_digest}")
endif()
message("thirty days with the sortie: ${first_digest}, again: ${again_digest}, saved on day 10 and reloaded: ${reloaded_digest}; without it: ${plain_digest}")
