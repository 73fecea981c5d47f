# The demo's story events with their one-on-one matches: the duel on day 44 and the debate on day
# 69 are played through their scenes headless, the player's side choosing as the computer would.
# A hundred and twenty days twice give one digest, and a save on day 60 loaded and played on to day
# 120 gives it again, each run settling both matches with a valid result.
function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --days 120 --events 1 --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first)
run_driver(again)
run_driver(reloaded --save-at 60)

foreach(name first again reloaded)
  foreach(match duel debate)
    if(NOT ${name}_out MATCHES "${match} settled: day [0-9]+ hour [0-9]+ officers [0-9]+ [0-9]+ result [012] valid 1\n")
      message(FATAL_ERROR "the ${name} run settled no ${match} through its scene:\n${${name}_out}")
    endif()
  endforeach()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "a hundred and twenty days of events twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 60 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
message("a hundred and twenty days with the duel and the debate: ${first_digest}, again: ${again_digest}, saved on day 60 and reloaded: ${reloaded_digest}")
