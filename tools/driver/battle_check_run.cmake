# A run of a battle script for the driver's battle checks: run_battle_check(NAME DAYS ENDING [ARGS...])
# runs the script SCRIPT for DAYS days with the home HOME_DIR/NAME, fails unless the battle ends in
# a way ENDING (a regular expression of the words in brackets: "decided", "frame limit", ...) and
# prints its digests, and leaves NAME_out, NAME_end and NAME_digests to the caller.
function(run_battle_check name days ending)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --key 11 --slot 4 --days ${days} --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "battle ends \\((${ending})\\) after ([0-9]+) frames: winner (-?[01]) end kind ([0-9]+) battle time ([0-9]+)\n")
    message(FATAL_ERROR "the ${name} run: the battle did not end (${ending}):\n${out}")
  endif()
  set(end "${CMAKE_MATCH_0}")
  if(NOT out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no digests")
  endif()
  set(digests "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  message("${name}: ${end}digests ${digests}")
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_end "${end}" PARENT_SCOPE)
  set(${name}_digests "${digests}" PARENT_SCOPE)
endfunction()
