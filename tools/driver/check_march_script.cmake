# The march script: a run of 20 days with a given key repeats exactly, and a run of 8 days that
# saves, reloads and runs on 12 more days ends in the same game. The armies are printed marching.
function(run_march name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --key 11 --slot 5 --march ${SCRIPT} --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_march(twenty --days 20)
run_march(again --days 20)
run_march(runon --days 8 --run-on 12)

if(NOT twenty_out MATCHES "march day 1 hour 6: army 1 node 0 states")
  message(FATAL_ERROR "army 1 is not launched on day 1")
endif()
if(NOT twenty_out MATCHES "march day 12 hour 0: army 5 ")
  message(FATAL_ERROR "army 5, launched after day 8, does not march")
endif()
if(NOT again_digest STREQUAL twenty_digest)
  message(FATAL_ERROR "the same key and script give another game: ${twenty_digest} then ${again_digest}")
endif()
if(NOT runon_digest STREQUAL twenty_digest)
  message(FATAL_ERROR "8 days, a reload and 12 more give another game: ${runon_digest}, not ${twenty_digest}")
endif()
if(NOT runon_out MATCHES "running on 12 days to day 20\n")
  message(FATAL_ERROR "the run did not run on after the reload")
endif()

# The figures follow the march and never steer it: ten days with them switched off all the run
# end in the same game as ten days with them on.
run_march(figures_on --days 10 --figures 1)
run_march(figures_off --days 10 --figures 0)
if(NOT figures_on_digest STREQUAL figures_off_digest)
  message(FATAL_ERROR "the figures change the game: ${figures_on_digest} with them, ${figures_off_digest} without")
endif()
