# The player commands two units of his battle with the mouse and keys of the headless back end:
# a box dragged with Ctrl over both selects them and opens the group menu, its move and a click
# on the ground give both the move order; his click on his own unit opens its command list, the
# mouse on its tactic shows the tactic balloon, and a right click lets the selection go. Two runs
# end in the same digests, and two resumes of a save taken after the orders end alike.
function(run_command name)
  file(REMOVE_RECURSE ${HOME_DIR}/${name})
  execute_process(COMMAND ${DRIVER} --key 11 --slot 4 --days 60 --home ${HOME_DIR}/${name} --battle ${SCRIPT} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_command(command)
run_command(command_again)
run_command(saved --battle-save-at 80)
run_command(saved_again --battle-save-at 80)
foreach(step "battle frame 18: the player has moved his hand; selected 0 1, command 1, the group menu open\n"
             "battle frame 18: the menu's rows 1097 1102;"
             "battle frame 38: the player has moved his hand; selected none, command -1\n"
             "battle frame 38: unit 0 holds 2 orders, the first of kind 5 to cell ([0-9]+)\n"
             "battle frame 48: the player has moved his hand; selected 0, command 1, the command list open\n"
             "battle frame 56: the menu's rows 1097 1102 1129; hovered tactic 10; the tactic balloon shown, the command balloon hidden\n"
             "battle frame 68: the player has moved his hand; selected none, command -1\n")
  if(NOT command_out MATCHES "${step}")
    message(FATAL_ERROR "the player's hand did not reach: ${step}")
  endif()
endforeach()
# Both units of the box took the same move.
string(REGEX MATCH "battle frame 38: unit 0 holds 2 orders, the first of kind 5 to cell ([0-9]+)\n" _ "${command_out}")
if(NOT command_out MATCHES "battle frame 38: unit 1 holds 2 orders, the first of kind 5 to cell ${CMAKE_MATCH_1}\n")
  message(FATAL_ERROR "the second unit of the box did not take the group's move")
endif()
if(NOT command_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the battle prints no digests")
endif()
if(NOT command_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "the same hand gives other digests on its second run")
endif()
if(NOT saved_out MATCHES "battle frame 80: saved from the battle\n")
  message(FATAL_ERROR "the battle was not saved after the orders")
endif()
if(NOT saved_out MATCHES "digest of the battle records: ([0-9a-f]+)\ndigest of the game at the battle's end: ([0-9a-f]+)\n")
  message(FATAL_ERROR "the resumed battle prints no digests")
endif()
if(NOT saved_again_out MATCHES "digest of the battle records: ${CMAKE_MATCH_1}\ndigest of the game at the battle's end: ${CMAKE_MATCH_2}\n")
  message(FATAL_ERROR "two resumes of the save taken after the orders end in two games")
endif()
