# The demo scenario's redistribution by the ruler, the player's officer 0, over his three cities:
# on the map he pools everything, spreads it over every city and decides, and each city ends with
# a third of the gold and the food; a cancel before any change asks nothing and changes nothing.
# Each save resumes to the same bytes.
function(run_share name)
  execute_process(COMMAND ${CMDTRACE} --player 0 ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_share(shared redistribute 0 0 -1 y)
run_share(cancelled redistribute 0 0 -1 n)
foreach(expected
    "mode 0, cities 3"
    "Dialog CCmdSaibunpaiDlgBase"
    "result: true"
    "city 0 kin 3000 -> 1900\n  city 0 hyourou 20000 -> 14000\n  city 1 kin 1500 -> 1900"
    "city 2 kin 1200 -> 1900\n  city 2 hyourou 10000 -> 14000"
    "resumed and saved again [0-9a-f]+: same")
  if(NOT shared_out MATCHES "${expected}")
    message(FATAL_ERROR "the redistribution's trace lacks: ${expected}")
  endif()
endforeach()
foreach(expected "Dialog CCmdSaibunpaiDlgBase" "Layers shown\nresult: false\ndelta:\nsave")
  if(NOT cancelled_out MATCHES "${expected}")
    message(FATAL_ERROR "the cancelled redistribution's trace lacks: ${expected}")
  endif()
endforeach()
