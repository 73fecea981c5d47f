include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

# Battle runs for the check scripts.
# run_battle(name script days arg...) runs the driver's battle script on the war script's game
# (key 11, slot 4) for that many days, with the home folder HOME_DIR/name and the further
# arguments, prints what it said, fails the check when it ends badly and leaves <name>_out behind.
function(run_battle name script days)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 11 --slot 4 --days ${days} --home ${HOME_DIR}/${name} --battle ${script} ${ARGN})
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# expect_same_battle(a b why): the run a prints the battle's two digests and the run b the same
# two, or the check fails, with why when only b differs.
function(expect_same_battle a b why)
  if(NOT ${a}_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${a} run prints no digests")
  endif()
  if(NOT ${b}_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
    message(FATAL_ERROR "${why}")
  endif()
endfunction()
