# The war script: the two armies meet in a battle on the map that is decided within 60 days (the
# beaten army leaves the map, the winner leaves the battle state) and a third army takes a city
# that changes hands; a run of 60 days repeats
# exactly, and a run of 30 days, saved in the middle of the battle, reloaded and run on 30 more
# days ends in the same game.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_war name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--key 11 --slot 5 --march ${SCRIPT} --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}:\n${out}${err}")
  endif()
  if(NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run prints no final digest")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_war(sixty --days 60)
run_war(again --days 60)
run_war(runon --days 30 --run-on 30)

if(NOT sixty_out MATCHES "march day 30 hour 0: army [12] node [0-9]+ states [0-9,]*,8,13 ")
  message(FATAL_ERROR "the armies are not in battle on day 30")
endif()
string(REGEX MATCH "march day 59 hour 23: army ([12]) node [0-9]+ states ([0-9,]+) " last "${sixty_out}")
if(last STREQUAL "" OR CMAKE_MATCH_2 MATCHES "13")
  message(FATAL_ERROR "no army comes out of the battle by day 60")
endif()
if(sixty_out MATCHES "march day 59 hour 23: army [12] [^\n]*\nmarch day 59 hour 23: army [12] ")
  message(FATAL_ERROR "both armies are still on the map: the battle was not decided")
endif()
if(NOT sixty_out MATCHES "march day [0-9]+ hour [0-9]+: city [0-9]+ passes to corps [0-9]+\n")
  message(FATAL_ERROR "no city changes hands within 60 days")
endif()
# The city that the third army takes achieves the conquest orders of its city, corps and force
# and ends the city council's letter aimed at it, in the hour it changes hands.
foreach(ended "city 0 order" "corps 0 order" "force 0 order" "letter 1")
  if(NOT sixty_out MATCHES "march day ([0-9]+) hour ([0-9]+): ${ended} ends\n")
    message(FATAL_ERROR "the capture does not end the ${ended}")
  endif()
endforeach()
if(sixty_out MATCHES "city 3 order ends|letter 27 ends")
  message(FATAL_ERROR "an order or letter the capture does not concern ended")
endif()
if(NOT again_digest STREQUAL sixty_digest)
  message(FATAL_ERROR "the same key and script give another game: ${sixty_digest} then ${again_digest}")
endif()
if(NOT runon_digest STREQUAL sixty_digest)
  message(FATAL_ERROR "30 days, a reload and 30 more give another game: ${runon_digest}, not ${sixty_digest}")
endif()
