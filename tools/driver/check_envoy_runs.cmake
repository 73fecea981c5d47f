# The driver's scripted envoy commands: on day 5 the player asks a force for an alliance and then
# one for a truce from the government office's diplomacy menu, each dialog worked through the
# headless input. Sixty days twice give one digest, a save on day 20 loaded and played on to day
# 60 gives the same digest again, and the run without them ends elsewhere. With --own-envoy 1 the
# player's officer goes himself as the alliance's envoy and sets out on his journey, and the
# truce's envoy sets out on a road longer than three days' march: by day 60 every envoy has
# arrived. That game too gives one digest unbroken and saved on day 20 and reloaded.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

function(run_driver name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  play_driver(--days 60 --home ${HOME_DIR}/${name} ${ARGN})
  if(NOT result EQUAL 0 OR NOT out MATCHES "digest of the final game state: ([0-9a-f]+)\n")
    message(FATAL_ERROR "the ${name} run ended with ${result} and no final digest:\n${out}${err}")
  endif()
  set(${name}_digest ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_driver(first --slot 34 --envoys 5)
run_driver(again --slot 34 --envoys 5)
run_driver(reloaded --slot 35 --envoys 5 --save-at 20)
run_driver(plain --slot 36)

foreach(name first again reloaded)
  foreach(command alliance truce)
    if(NOT ${name}_out MATCHES "${command} asked in its dialog: force [0-9]+, envoy [0-9]+, favours [0-9]+, letter [0-9]+\n")
      message(FATAL_ERROR "the ${name} run wrote no ${command} letter through its dialog:\n${${name}_out}")
    endif()
  endforeach()
endforeach()
if(NOT again_digest STREQUAL first_digest)
  message(FATAL_ERROR "sixty days with the envoys twice give two games: ${first_digest} then ${again_digest}")
endif()
if(NOT reloaded_digest STREQUAL first_digest)
  message(FATAL_ERROR "saving on day 20 and reloading gives another game: ${reloaded_digest}, not ${first_digest}")
endif()
if(plain_digest STREQUAL first_digest)
  message(FATAL_ERROR "the alliance and the truce changed nothing: ${first_digest}")
endif()
message("sixty days with the alliance and the truce: ${first_digest}, again: ${again_digest}, saved on day 20 and reloaded: ${reloaded_digest}; without them: ${plain_digest}")

run_driver(own --slot 37 --envoys 5 --own-envoy 1)
run_driver(own_reloaded --slot 38 --envoys 5 --own-envoy 1 --save-at 20)
set(himself "alliance asked in its dialog: [^\n]*\nalliance envoy: the player's own officer\n")
if(NOT own_out MATCHES "${himself}" OR NOT own_reloaded_out MATCHES "${himself}")
  message(FATAL_ERROR "the player did not go himself as the alliance's envoy:\n${own_out}${own_reloaded_out}")
endif()
foreach(name own own_reloaded)
  if(NOT ${name}_out MATCHES "envoys on the road at the end: 0\n")
    message(FATAL_ERROR "the ${name} run ends with an envoy still on the road:\n${${name}_out}")
  endif()
endforeach()
if(NOT own_reloaded_digest STREQUAL own_digest)
  message(FATAL_ERROR "with the player's own officer as envoy, saving on day 20 and reloading gives another game: ${own_reloaded_digest}, not ${own_digest}")
endif()
message("sixty days with the player's own officer as the alliance's envoy: ${own_digest}, saved on day 20 and reloaded: ${own_reloaded_digest}")
