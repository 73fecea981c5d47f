# The demo scenario's transfer proposal as the personnel menu starts it: officer 2, the player's
# officer and a key retainer of city 0, proposes his own move. In the dialog the player picks the
# city the map offers first (he is chosen at once, the only officer he may propose), then OK; his
# ruler, officer 0, agrees and he moves to city 1 at post 12. The same run prints the same trace
# twice and the save after it resumes to the same bytes. Leaving the map says nothing and changes
# nothing.
include(${CMAKE_CURRENT_LIST_DIR}/trace_check_steps.cmake)

run_trace(proposal --player 2 proposal 2 0 -1 y)
run_trace(again --player 2 proposal 2 0 -1 y)
run_trace(declined --player 2 proposal 2 0 -1 n)
if(NOT proposal_out STREQUAL again_out)
  message(FATAL_ERROR "the same proposal printed another trace the second time")
endif()
expect(proposal
  "mode 0, cities 2, officers 1, approver 0"
  "Dialog CCmdIdouTeianDlgBase\n  CCmdIdouTeianDlgBase caption 11413\n  Se 0\n  CCmdIdouTeianDlgBase caption 11415\n  CCmdIdouTeianDlgBase caption 11416"
  "Slots 11418 o=0,2,2"
  "officer 2 post 9 -> 12\n  officer 2 cityId 0 -> 1"
  "result: true"
  "resumed and saved again [0-9a-f]+: same")
expect(declined "result: false\ndelta:\nsave" "resumed and saved again [0-9a-f]+: same")
