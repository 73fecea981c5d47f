# The demo scenario's farming order: officer 2, first key retainer of city 0 and the player's
# officer, proposes to his head, officer 0, and works himself; in the order's own dialog the player
# clicks the work target and himself in the list, then OK (its captions follow the steps). The
# conversation is printed, the same twice, and the save after it resumes to the same bytes. A
# right click in the dialog cancels the order: nothing is said and nothing changes.
function(run_trace name answer)
  execute_process(COMMAND ${CMDTRACE} --player 2 farming 2 0 2 ${answer}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trace(first y)
run_trace(again y)
run_trace(cancelled n)
if(NOT first_out STREQUAL again_out)
  message(FATAL_ERROR "the same order printed another trace the second time")
endif()
foreach(expected
    "available: yes"
    "Layers hidden\n  Dialog CCmdNougyouDlgBase\n  DevDlg caption 10568\n  Se 0\n  DevDlg caption 10569\n  Se 0\n  DevDlg caption 10570\n  Se 0\n  Voice 120 2 0\n  Slots 10573 o=2,0"
    "Se 8\n  Voice 128 0 2\n  Slots 10575 o=0,2"
    "Layers shown\nresult: true"
    "letter [0-9]+ letterKind 255 -> 1"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT first_out MATCHES "${expected}")
    message(FATAL_ERROR "the trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected
    "Dialog CCmdNougyouDlgBase\n  DevDlg caption 10568\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT cancelled_out MATCHES "${expected}")
    message(FATAL_ERROR "the cancelled order's trace lacks: ${expected}")
  endif()
endforeach()
