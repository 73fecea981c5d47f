# The demo scenario's reward family, officer 0 (a ruler, the player's officer) in each command's
# own dialog: ranks handed out (nobody holds one yet, so the free ranks go by the automatic
# assignment) and OK, the same twice; the rank dialog left by a right click changes nothing; the
# first treasure of his keeping granted to the first recipient; the first of his officers'
# treasures taken back; the first captive released. Each save resumes to the same bytes.
function(run_trace name order answer)
  execute_process(COMMAND ${CMDTRACE} --player 0 ${order} 0 0 -1 ${answer}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${name}:\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run ended with ${result}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_trace(ranks ranks y)
run_trace(again ranks y)
run_trace(left ranks n)
run_trace(grant grant y)
run_trace(confiscate confiscate y)
run_trace(punish punish y)
if(NOT ranks_out STREQUAL again_out)
  message(FATAL_ERROR "the same rank change printed another trace the second time")
endif()
set(ranks_expected "Dialog CCmdKanshakuDlgBase" "result: true" "officer [0-9]+ rankId 255 -> [0-9]+")
set(left_expected "Dialog CCmdKanshakuDlgBase" "Layers shown\nresult: false\ndelta:\nsave")
set(grant_expected "Dialog CCmdMeihinJuyoDlgBase" "result: true" "item [0-9]+ ownerId 65535 -> [0-9]+")
set(confiscate_expected "Dialog CCmdMeihinBosshuuDlgBase" "result: true" "item [0-9]+ ownerId [0-9]+ -> 65535")
set(punish_expected "Dialog CCmdShobatsuDlgBase" "result: true" "officer [0-9]+ state 4 -> 3")
foreach(name ranks left grant confiscate punish)
  foreach(expected ${${name}_expected} "resumed and saved again [0-9a-f]+: same")
    if(NOT ${name}_out MATCHES "${expected}")
      message(FATAL_ERROR "the ${name} trace lacks: ${expected}")
    endif()
  endforeach()
endforeach()
