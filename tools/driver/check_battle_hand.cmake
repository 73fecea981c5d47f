# The player plays the battle of the hand script with the mouse and keys of the headless back end:
# his click on his unit selects it and opens the command list, his click on the list's attack
# makes it the pending command, his click on the enemy's unit gives the order and drops the
# selection; two runs end in the same digests, and two resumes of a save taken after the orders
# end alike.
include(${CMAKE_CURRENT_LIST_DIR}/battle_runs.cmake)

run_battle(hand ${SCRIPT} 60)
run_battle(hand_again ${SCRIPT} 60)
run_battle(saved ${SCRIPT} 60 --battle-save-at 45)
run_battle(saved_again ${SCRIPT} 60 --battle-save-at 45)
foreach(step "battle frame 14: the player has moved his hand; selected 1, command 1, the command list open"
             "battle frame 26: the player has moved his hand; selected 1, command 7\n"
             "battle frame 34: the player has moved his hand; selected none, command -1\n"
             "battle frame 42: the player has pressed his key")
  if(NOT hand_out MATCHES "${step}")
    message(FATAL_ERROR "the player's hand did not reach: ${step}")
  endif()
endforeach()
expect_same_battle(hand hand_again "the same hand gives other digests on its second run")
if(NOT saved_out MATCHES "battle frame 45: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the orders")
endif()
expect_same_battle(saved saved_again "two resumes of the save taken after the orders end in two games")
