# The demo scenario's provisions trade at city 0 by its governor, the player's officer 0: in the
# selling dialog he clicks the first preset (2000 food) and OK, and the city's food goes for gold;
# in the buying dialog a right click cancels and nothing changes. Each save resumes to the same
# bytes.
function(run_trade name)
  execute_process(COMMAND ${CMDTRACE} --player 0 ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trade(sold sell 0 0 -1 y)
run_trade(cancelled buy 0 0 -1 n)
foreach(expected
    "Dialog CCmdHyourouBaikyakuDlgBase\n  HyourouDlg caption 11538\n  Se 0\n  HyourouDlg caption 11540"
    "result: true"
    "city 0 kin 3000 -> 4000\n  city 0 hyourou 20000 -> 18000"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT sold_out MATCHES "${expected}")
    message(FATAL_ERROR "the sale's trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected "Dialog CCmdHyourouKounyuuDlgBase" "Layers shown\nresult: false\ndelta:\nsave")
  if(NOT cancelled_out MATCHES "${expected}")
    message(FATAL_ERROR "the cancelled purchase's trace lacks: ${expected}")
  endif()
endforeach()
