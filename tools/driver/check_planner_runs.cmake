# The army-level planner at work in the battle script's battle: with its trace the battle prints,
# at every planning cycle, each side's objectives and each group's members, role, plan and step
# with its lead's plan order; two
# runs print the same trace and end in the same digests; a run saved from the battle at frame 100,
# between two planning cycles, and resumed goes on the same way on two resumes of that save.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_planner name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 11 --slot 4 --days 100 --home ${HOME_DIR}/${name} --battle ${SCRIPT} --planner-trace 1 ${ARGN})
  if(NOT result EQUAL 0)
    message("${name}:\n${out}${err}")
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  string(REGEX MATCHALL "planner clock [^\n]*\n" trace "${out}")
  string(REGEX MATCH "digest of the battle records: [0-9a-f]+\ndigest of the game at the battle's end: [0-9a-f]+\n" digests "${out}")
  set(${name}_trace "${trace}" PARENT_SCOPE)
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_planner(planner)
run_planner(planner_again)
run_planner(planner_saved --battle-save-at 100)
run_planner(planner_saved_again --battle-save-at 100)
# The computer's army comes from the west: the field puts it on side 0.
if(NOT planner_out MATCHES "planner clock [0-9]+ side 0: objective A kind [0-9]+ priority [1-4]")
  message(FATAL_ERROR "the computer's side chose no objective:\n${planner_out}")
endif()
if(NOT planner_out MATCHES "planner clock [0-9]+ side 0 group 0 role 0 plan [0-9]+ step -?[0-9]+ cell [0-9]+ lead order -?[0-9]+ unit -?[0-9]+ cell [0-9]+ members")
  message(FATAL_ERROR "the computer's main body got no plan")
endif()
if(NOT planner_out MATCHES "planner clock [0-9]+ side 0 group [0-9]+ role [0-9]+ plan [0-9]+ step [0-8] cell [0-9]+ lead order [1-9]")
  message(FATAL_ERROR "no group of the computer's side took a step of its plan and ordered its lead")
endif()
if(planner_digests STREQUAL "")
  message(FATAL_ERROR "the battle prints no digests")
endif()
if(NOT planner_trace STREQUAL planner_again_trace OR NOT planner_digests STREQUAL planner_again_digests)
  message(FATAL_ERROR "the same battle plans another way on its second run")
endif()
if(NOT planner_saved_out MATCHES "battle frame 100: saved from the battle\n" OR NOT planner_saved_out MATCHES "battle resumes on stage 68\n")
  message(FATAL_ERROR "the battle was not saved at frame 100 and resumed")
endif()
if(planner_saved_digests STREQUAL "" OR NOT planner_saved_trace STREQUAL planner_saved_again_trace
   OR NOT planner_saved_digests STREQUAL planner_saved_again_digests)
  message(FATAL_ERROR "two resumes of the battle's save plan two ways")
endif()
