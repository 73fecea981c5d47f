# The demo scenario's farming order: officer 2, first key retainer of city 0 and the player's
# officer, proposes to his head, officer 0, and works himself; the choosing dialog is answered OK.
# The conversation is printed, the same twice, and the save after it resumes to the same bytes.
function(run_trace name)
  execute_process(COMMAND ${CMDTRACE} --player 2 farming 2 0 2 y
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trace(first)
run_trace(again)
if(NOT first_out STREQUAL again_out)
  message(FATAL_ERROR "the same order printed another trace the second time")
endif()
foreach(expected
    "available: yes"
    "Layers hidden\n  Dialog CCmdNougyouDlgBase\n  Voice 120 2 0\n  Slots 10573 o=2,0"
    "Se 8\n  Voice 128 0 2\n  Slots 10575 o=0,2"
    "Layers shown\nresult: true"
    "letter [0-9]+ letterKind 255 -> 1"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT first_out MATCHES "${expected}")
    message(FATAL_ERROR "the trace lacks: ${expected}")
  endif()
endforeach()
