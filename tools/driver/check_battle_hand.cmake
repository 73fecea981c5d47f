# The player plays the battle of the hand script with the mouse and keys of the headless back end:
# his click on his unit selects it and opens the command list, his click on the list's attack
# makes it the pending command, his click on the enemy's unit gives the order and drops the
# selection; two runs end in the same digests, and two resumes of a save taken after the orders
# end alike.
function(run_hand name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --key 11 --slot 4 --days 60 --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_hand(hand)
run_hand(hand_again)
run_hand(saved --battle-save-at 45)
run_hand(saved_again --battle-save-at 45)
foreach(step "battle frame 14: the player has moved his hand; selected 0, command 1, the command list open"
             "battle frame 26: the player has moved his hand; selected 0, command 7\n"
             "battle frame 34: the player has moved his hand; selected none, command -1\n"
             "battle frame 42: the player has pressed his key")
  if(NOT hand_out MATCHES "${step}")
    message(FATAL_ERROR "the player's hand did not reach: ${step}")
  endif()
endforeach()
if(NOT hand_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the battle prints no digests")
endif()
if(NOT hand_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "the same hand gives other digests on its second run")
endif()
if(NOT saved_out MATCHES "battle frame 45: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the orders")
endif()
if(NOT saved_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the resumed battle prints no digests")
endif()
if(NOT saved_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "two resumes of the save taken after the orders end in two games")
endif()
