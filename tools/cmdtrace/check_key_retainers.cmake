# The demo scenario's key retainers: officer 0, the ruler and the player's officer, chooses in
# the appointment's own dialog: the player gives the first slot the officer list's first choice
# and clicks OK (the caption follows the change). The same twice, and the save after it resumes to
# the same bytes. A right click cancels the appointment: nothing is said and nothing changes.
function(run_trace name answer)
  execute_process(COMMAND ${CMDTRACE} --player 0 retainers 0 0 -1 ${answer}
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
  message(FATAL_ERROR "the same appointment printed another trace the second time")
endif()
foreach(expected
    "available: yes"
    "Layers hidden\n  Dialog CCmdJuushinNinmeiDlgBase\n  JuushinDlg caption 11357\n  Se 0\n  JuushinDlg caption 11358"
    "Layers shown\nresult: true"
    "officer [0-9]+ post [0-9]+ -> 1"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT first_out MATCHES "${expected}")
    message(FATAL_ERROR "the trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected
    "Dialog CCmdJuushinNinmeiDlgBase\n  JuushinDlg caption 11357\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT cancelled_out MATCHES "${expected}")
    message(FATAL_ERROR "the cancelled appointment's trace lacks: ${expected}")
  endif()
endforeach()
