# The player commands two units of his battle with the mouse and keys of the headless back end:
# a box dragged with Ctrl over both selects them and opens the group menu, its move and a click
# on the ground give both the move order; his click on his own unit opens its command list, the
# mouse on its tactic shows the tactic balloon, and a right click lets the selection go. Two runs
# end in the same digests, and two resumes of a save taken after the orders end alike.
include(${CMAKE_CURRENT_LIST_DIR}/battle_runs.cmake)

run_battle(command ${SCRIPT} 60)
run_battle(command_again ${SCRIPT} 60)
run_battle(saved ${SCRIPT} 60 --battle-save-at 80)
run_battle(saved_again ${SCRIPT} 60 --battle-save-at 80)
foreach(step "battle frame 18: the player has moved his hand; selected 1 2, command 1, the group menu open\n"
             "battle frame 18: the menu's rows 1097 1102;"
             "battle frame 38: the player has moved his hand; selected none, command -1\n"
             "battle frame 38: unit 1 holds 2 orders, the first of kind 5 to cell ([0-9]+)\n"
             "battle frame 48: the player has moved his hand; selected 2, command 1, the command list open\n"
             "battle frame 56: the menu's rows 1097 1102 1129; hovered tactic 10; the tactic balloon shown, the command balloon hidden\n"
             "battle frame 68: the player has moved his hand; selected none, command -1\n")
  if(NOT command_out MATCHES "${step}")
    message(FATAL_ERROR "the player's hand did not reach: ${step}")
  endif()
endforeach()
# Both units of the box took the same move.
string(REGEX MATCH "battle frame 38: unit 1 holds 2 orders, the first of kind 5 to cell ([0-9]+)\n" _ "${command_out}")
if(NOT command_out MATCHES "battle frame 38: unit 2 holds 2 orders, the first of kind 5 to cell ${CMAKE_MATCH_1}\n")
  message(FATAL_ERROR "the second unit of the box did not take the group's move")
endif()
expect_same_battle(command command_again "the same hand gives other digests on its second run")
if(NOT saved_out MATCHES "battle frame 80: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the orders")
endif()
expect_same_battle(saved saved_again "two resumes of the save taken after the orders end in two games")
