# The demo scenario's governor appointment: officer 1, the player's officer, appoints in the
# appointment's own dialog: he picks the first city the map offers, the strip's first card and
# clicks OK (the caption follows the city and the officer). The same twice, and the save after it
# resumes to the same bytes. A right click cancels the appointment: nothing is said and nothing
# changes. Officer 4's corps holds one city: his dialog opens on its officers.
function(run_trace name actor answer)
  execute_process(COMMAND ${CMDTRACE} --player ${actor} governor ${actor} 0 -1 ${answer}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trace(first 1 y)
run_trace(again 1 y)
run_trace(cancelled 1 n)
run_trace(single 4 y)
if(NOT first_out STREQUAL again_out)
  message(FATAL_ERROR "the same appointment printed another trace the second time")
endif()
foreach(expected
    "available: yes"
    "Dialog CCmdTaishuNinmeiDlgBase\n  TaishuDlg caption 11811\n  Se 0\n  TaishuDlg caption 11333\n  Se 0\n  TaishuDlg caption 11334"
    "Layers shown\nresult: true"
    "city [0-9]+ taishuId [0-9]+ -> [0-9]+"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT first_out MATCHES "${expected}")
    message(FATAL_ERROR "the trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected
    "Layers shown\nresult: false\ndelta:\nsave"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT cancelled_out MATCHES "${expected}")
    message(FATAL_ERROR "the cancelled appointment's trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected
    "mode 0, cities 1,"
    "Dialog CCmdTaishuNinmeiDlgBase\n  TaishuDlg caption 11333\n"
    "result: true"
    "city [0-9]+ taishuId [0-9]+ -> [0-9]+")
  if(NOT single_out MATCHES "${expected}")
    message(FATAL_ERROR "the single city's trace lacks: ${expected}")
  endif()
endforeach()
