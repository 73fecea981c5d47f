# The demo scenario's transfer proposal as the personnel menu starts it: officer 2, the player's
# officer and a key retainer of city 0, proposes his own move. In the dialog the player picks the
# city the map offers first (he is chosen at once, the only officer he may propose), then OK; his
# ruler, officer 0, agrees and he moves to city 1 at post 12. The same run prints the same trace
# twice and the save after it resumes to the same bytes. Leaving the map says nothing and changes
# nothing.
function(run_trace name answer)
  execute_process(COMMAND ${CMDTRACE} --player 2 proposal 2 0 -1 ${answer}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trace(proposal y)
run_trace(again y)
run_trace(declined n)
if(NOT proposal_out STREQUAL again_out)
  message(FATAL_ERROR "the same proposal printed another trace the second time")
endif()
foreach(expected
    "mode 0, cities 2, officers 1, approver 0"
    "Dialog CCmdIdouTeianDlgBase\n  CCmdIdouTeianDlgBase caption 11413\n  Se 0\n  CCmdIdouTeianDlgBase caption 11415\n  CCmdIdouTeianDlgBase caption 11416"
    "Slots 11418 o=0,2,2"
    "officer 2 post 9 -> 12\n  officer 2 cityId 0 -> 1"
    "result: true"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT proposal_out MATCHES "${expected}")
    message(FATAL_ERROR "the proposal trace lacks: ${expected}")
  endif()
endforeach()
if(NOT declined_out MATCHES "result: false\ndelta:\nsave" OR NOT declined_out MATCHES "resumed and saved again [0-9a-f]+: same")
  message(FATAL_ERROR "the declined proposal changed something")
endif()
