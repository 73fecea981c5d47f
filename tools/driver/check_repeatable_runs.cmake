# A run with a given key repeats exactly, and a run that saves on the way, reloads the slot and
# plays on ends in the same game as the unbroken run: all three print the same final digest. The
# last month driver runs after the reload. Without --key the same holds for sixty days with a save
# on day 20 (the driver's own key is fixed). A scenario that the data does not have ends the run
# with a message.
function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --slot 4 --home ${HOME_DIR}/${name} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  if(NOT out MATCHES "cpu per game year: [0-9.]+ s" OR NOT out MATCHES "memory: peak [1-9][0-9]* KiB, at the end [1-9][0-9]* KiB")
    message(FATAL_ERROR "the ${name} run prints no CPU time per game year or no memory")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --days 70 --key 7)
run_driver(again --days 70 --key 7)
run_driver(reloaded --days 70 --key 7 --save-at 45)
run_driver(keyless --days 60)
run_driver(keyless_again --days 60)
run_driver(keyless_reloaded --days 60 --save-at 20)

if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "the same key gives another game: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 45 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(NOT reloaded_out MATCHES "saved on day 45: digest [0-9a-f]+\nresumed: scenario 0, day 45, hour 0")
  message(FATAL_ERROR "the run did not save on day 45 and resume there")
endif()
if(NOT reloaded_out MATCHES "month driver ran on days: 30 60\n")
  message(FATAL_ERROR "the month driver did not run on exactly days 30 and 60 around the reload")
endif()

if(NOT keyless_again_digest STREQUAL keyless_digest)
  message(FATAL_ERROR "two runs without a key give two games: ${keyless_digest} then ${keyless_again_digest}")
endif()
if(NOT keyless_reloaded_out MATCHES "saved on day 20: digest [0-9a-f]+\nresumed: scenario 0, day 20, hour 0")
  message(FATAL_ERROR "the run without a key did not save on day 20 and resume there")
endif()
if(NOT keyless_reloaded_digest STREQUAL keyless_digest)
  message(FATAL_ERROR "without a key, saving on day 20 and reloading gives another game: ${keyless_reloaded_digest}, not ${keyless_digest}")
endif()

file(REMOVE_RECURSE ${HOME_DIR}/missing)
execute_process(COMMAND ${DRIVER} --scenario 99 --days 5 --home ${HOME_DIR}/missing
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1 OR NOT err MATCHES "scenario 99 cannot be started")
  message(FATAL_ERROR "a scenario the data does not have: status ${result}, ${out}${err}")
endif()

# A new game whose set-up founds a new force: the same key gives the same game, and a save on
# day 10 reloaded and run on to day 30 ends in the game of the unbroken run.
run_driver(new_force --days 30 --key 7 --new-force 1)
run_driver(new_force_again --days 30 --key 7 --new-force 1)
run_driver(new_force_reloaded --days 30 --key 7 --new-force 1 --save-at 10)
if(NOT new_force_out MATCHES "new force 50: ruler [0-9]+, base city [0-9]+, colour 50\n")
  message(FATAL_ERROR "the set-up founded no new force")
endif()
if(NOT new_force_again_digest STREQUAL new_force_digest)
  message(FATAL_ERROR "the new force's game repeats as another: ${new_force_digest} then ${new_force_again_digest}")
endif()
if(NOT new_force_reloaded_digest STREQUAL new_force_digest)
  message(FATAL_ERROR "the new force's game saved on day 10 and reloaded gives another game: ${new_force_reloaded_digest}, not ${new_force_digest}")
endif()
