# Two years (720 days): the computer forces send envoys with demands, goodwill and alliance
# proposals, the envoys travel to the target force, negotiate and win its officers over, and
# alliances and tributes come of it; the same key twice gives the same final digest, and so does a run
# that saves on day 360, reloads the slot and plays on. A force proposes goodwill rather than an
# alliance only while the alliance cannot be had or its terms fall short, which few histories on
# the demo's land bring about within two years: a second key's two years hold the goodwill whose
# envoy waits for the answer.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name key)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 720 --key ${key} --slot 6 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first 20)
run_driver(again 20)
run_driver(reloaded 20 --save-at 360)
run_driver(goodwill 358)
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "720 days run twice end apart: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 360 and reloading gives ${reloaded_digest}, not ${first_digest}")
endif()

# The envoys' letters of demand (31) and of goodwill or alliance (30 or 32) handed out, and their
# missions ended.
foreach(kinds 31 "3[02]")
  if(NOT first_out MATCHES "mission letters handed out by kind:[0-9: ]* ${kinds}:([1-9][0-9]*)")
    message(FATAL_ERROR "no envoy took a letter of kind ${kinds} in two years:\n${first_out}")
  endif()
  if(NOT first_out MATCHES "envoy missions ended by letter kind:[0-9: ]* ${kinds}:([1-9][0-9]*)")
    message(FATAL_ERROR "no envoy mission of kind ${kinds} ended in two years:\n${first_out}")
  endif()
endforeach()
# The envoys travel to the target force, its ruler agrees to a proposal, and an alliance and a
# tribute (a favour raised) come of it.
if(NOT first_out MATCHES "envoy days on the road: [1-9][0-9]*\n")
  message(FATAL_ERROR "no envoy spent a day on the road in two years:\n${first_out}")
endif()
if(NOT first_out MATCHES "negotiations settled: agreed [1-9][0-9]*, refused [0-9]+, partly agreed [1-9][0-9]*\n")
  message(FATAL_ERROR "no negotiation was agreed, or none partly, in two years:\n${first_out}")
endif()
# A partly agreed envoy stays on in the target's land (scheduled action 32) and calls on an
# officer of the target force who is fond of him to win him over (the persuasion visit, 33); an
# agreed goodwill waits for the target's answer (31), whose tribute raises the favour.
if(NOT first_out MATCHES "scheduled actions started by kind:[0-9: ]* 32:[1-9][0-9]* 33:[1-9][0-9]*")
  message(FATAL_ERROR "no envoy stayed in the target's land or paid a persuasion visit:\n${first_out}")
endif()
if(NOT goodwill_out MATCHES "mission letters handed out by kind:[0-9: ]* 30:[1-9]" OR
   NOT goodwill_out MATCHES "envoy missions ended by letter kind: 30:[1-9]" OR
   NOT goodwill_out MATCHES "scheduled actions started by kind:[0-9: ]* 31:[1-9][0-9]*")
  message(FATAL_ERROR "no goodwill envoy set out and waited for the answer:\n${goodwill_out}")
endif()
if(NOT first_out MATCHES "agreements made: alliances [1-9][0-9]*, truces [0-9]+; favour raised [1-9][0-9]* times\n")
  message(FATAL_ERROR "no alliance or no tribute came of the envoys' missions:\n${first_out}")
endif()
