# What the command-trace checks of the stratagems, the transfer proposal and the sortie share: a
# run of the trace with its arguments, kept under a name, failing the check when the run fails;
# and the patterns a kept run's output must match.
function(run_trace name)
  execute_process(COMMAND ${CMDTRACE} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

function(expect name)
  foreach(expected ${ARGN})
    if(NOT ${name}_out MATCHES "${expected}")
      message(FATAL_ERROR "the ${name} trace lacks: ${expected}")
    endif()
  endforeach()
endfunction()
