# Three years of the demo scenario with every military handler of the computer forces at work
# (campaigns, relief, road guards, sallies, army attacks, recalls and guard returns): campaigns set
# out, cities change hands and armies are recalled, and at every hour 0 the records agree with
# each other; a relief army sets out for a threatened city and comes to it. The same
# key twice gives one final digest, and a run saved on day 540, reloaded and played on to day 1080
# ends in the same game.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_years name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 1080 --key 5 --slot 7 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# The count that the driver printed after the text, 0 when it printed none.
function(count_of text out var)
  if(out MATCHES "${text}([0-9]+)")
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${var} 0 PARENT_SCOPE)
  endif()
endfunction()

# Key 5: a history in which a city is threatened beyond its garrison while another city of its
# force has a road to it clear of hostile cities and gates (with key 9, on this land, the only
# threatened cities' neighbours must pass a hostile gate, and no relief sets out).
run_years(first --check 1)
count_of("armies set out by mission:[ 0-9:]* 1:" "${first_out}" campaigns)
count_of("relief armies set out: " "${first_out}" relief)
count_of("relief armies set out: [0-9]+, come to the city they relieve: " "${first_out}" relieved)
count_of("cities that changed hands: " "${first_out}" taken)
count_of("armies recalled or settled in a city: " "${first_out}" recalled)
foreach(count campaigns relief relieved taken recalled)
  if(${count} EQUAL 0)
    message(FATAL_ERROR "in 1080 days no ${count}:\n${first_out}")
  endif()
endforeach()
if(NOT first_out MATCHES "records checked at hour 0 on 1081 days, faulty on 0\n")
  message(FATAL_ERROR "the records disagreed at an hour 0:\n${first_out}")
endif()
run_years(again)
run_years(reloaded --save-at 540)
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "1080 days run twice end apart: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 540 and reloading gives ${reloaded_digest}, not ${first_digest}")
endif()
message(STATUS "1080-day digest ${first_digest}: ${campaigns} campaign armies, ${relief} relief armies (${relieved} came to their city), ${taken} cities taken, ${recalled} armies recalled")
