# A year with the quests played through their scripts (the demo's scripts take every offer and
# move every step on): quests are offered, moved on and reported; the same key twice gives the
# same final digest, and so does a run that saves half-way, reloads the slot and plays on. DAYS
# (360 when not given) is the length of the run.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

if(NOT DEFINED DAYS)
  set(DAYS 360)
endif()
math(EXPR SAVE_AT "${DAYS} / 2")
function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days ${DAYS} --key 7 --slot 7 --quests 1 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first)
run_driver(again)
run_driver(reloaded --save-at ${SAVE_AT})
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "${DAYS} days with quests run twice end apart: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day ${SAVE_AT} and reloading gives ${reloaded_digest}, not ${first_digest}")
endif()
if(NOT first_out MATCHES "quests: offered [1-9][0-9]*, first steps [1-9][0-9]*, second steps [1-9][0-9]*, reports [1-9][0-9]*, finished [1-9]")
  message(FATAL_ERROR "no quest was offered, moved on and reported:\n${first_out}")
endif()
