# Thirty days of the demo with the day trace: every day's step order at hour 0 and the officers
# each handler of their own actions took are those of the golden log (GOLDEN; run with
# -DUPDATE_GOLDEN=ON to write it anew after an intended change). The same thirty days run again
# give the same final digest, and so do fifteen days saved, loaded and run on for fifteen more.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 7 --slot 5 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest:\n${out}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(traced --days 30 --trace 1)
string(REGEX MATCHALL "day [0-9]+ (steps|hits):[^\n]*\n" lines "${traced_out}")
string(JOIN "" trace ${lines})
if(UPDATE_GOLDEN)
  file(WRITE ${GOLDEN} "${trace}")
endif()
file(READ ${GOLDEN} golden)
if(NOT trace STREQUAL golden)
  message(FATAL_ERROR "the day trace differs from ${GOLDEN}:\n${trace}")
endif()

run_driver(again --days 30)
run_driver(reloaded --days 15 --run-on 15)
if(NOT again_digest STREQUAL traced_digest)
  message(FATAL_ERROR "thirty days run twice end apart: ${traced_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL traced_digest)
  message(FATAL_ERROR "fifteen days, a reload and fifteen more give ${reloaded_digest}, not ${traced_digest}")
endif()
