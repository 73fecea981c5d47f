# The demo scenario's envoy commands as the diplomacy menu starts them: officer 2, the player's
# officer and a key retainer, proposes to his head, officer 0. In the command's own dialog the
# player picks a city of force 2 on the map and officer 3's card, then OK (the captions follow the
# steps); the head agrees and officer 3 carries the letter, of kind 32 for the alliance, 30 for
# goodwill and 34 for the truce, to force 2; the reinforcement request, with one ally and one city
# to defend, opens at its envoy's step and writes a letter of kind 33 with the city; the demand,
# in the map's first kind (gold), writes one of kind 31. Breaking an agreement is the map's choice alone: a
# city of force 2, the player's question (he is not the ruler), and the ruler's consent. The same run prints the same trace twice and the save after it resumes
# to the same bytes. A right click on the map's choice ends the dialog: nothing is said and
# nothing changes.
function(run_trace name order answer)
  execute_process(COMMAND ${CMDTRACE} --player 2 ${order} 2 6 3 ${answer}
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

run_trace(alliance alliance y)
run_trace(again alliance y)
run_trace(goodwill goodwill y)
run_trace(truce truce y)
run_trace(breaking breaking y)
run_trace(reinforcement reinforcement y)
run_trace(demand demand y)
run_trace(cancelled alliance n)
if(NOT alliance_out STREQUAL again_out)
  message(FATAL_ERROR "the same alliance printed another trace the second time")
endif()
expect(alliance
  "mode 3, step 0"
  "Layers hidden\n  Dialog CCmdDoumeiDlgBase\n  CCmdDoumeiDlgBase caption 11099\n  Se 0\n  CCmdDoumeiDlgBase caption 1110[23]\n  Se 0\n  CCmdDoumeiDlgBase caption 11104\n  CCmdDoumeiDlgBase hint 11104\n  Se 0\n  Voice 120 2 0\n  Slots 11111 o=2,0"
  "Se 8\n  Voice 128 0 2\n  Slots 11112 o=0,2"
  "Layers shown\nresult: true"
  "letter ([0-9]+) letterKind 255 -> 32\n  letter [0-9]+ targetWord.0. -1 -> 2\n  letter [0-9]+ targetWord.1. -1 -> 0"
  "letter [0-9]+ letterWordB -1 -> 2\n  letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(goodwill
  "Dialog CCmdShinzenDlgBase\n  CCmdShinzenDlgBase caption 11022\n  Se 0\n  CCmdShinzenDlgBase caption 11025\n  Se 0\n  CCmdShinzenDlgBase caption 11026\n  CCmdShinzenDlgBase hint 11028"
  "Slots 11034 o=0,2"
  "letter [0-9]+ letterKind 255 -> 30\n  letter [0-9]+ targetWord.0. -1 -> 2"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(truce
  "Dialog CCmdTeisenDlgBase\n  CCmdTeisenDlgBase caption 11186\n  Se 0\n  CCmdTeisenDlgBase caption 111(89|90)\n  Se 0\n  CCmdTeisenDlgBase caption 11191\n  CCmdTeisenDlgBase hint 11191"
  "letter [0-9]+ letterKind 255 -> 34\n  letter [0-9]+ targetWord.0. -1 -> 2"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(breaking
  "mode 1, forces 2"
  "Layers hidden\n  Dialog CCmdHakiDlgBase\n  CCmdHakiDlgBase caption 11131\n  Se 0\n  Question "
  "Slots 11135 o=2,0"
  "Slots 11140"
  "Layers shown\nresult: true"
  "resumed and saved again [0-9a-f]+: same")
expect(reinforcement
  "mode 3, step 2, targets 1"
  "Layers hidden\n  Dialog CCmdYouseiDlgBase\n  CCmdYouseiDlgBase caption 1115[23]\n  Se 0\n  CCmdYouseiDlgBase caption 11154\n  CCmdYouseiDlgBase hint 11154"
  "letter [0-9]+ letterKind 255 -> 33"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(demand
  "Dialog CCmdYoukyuuDlgBase\n  CCmdYoukyuuDlgBase caption 11058\n  Se 0\n  CCmdYoukyuuDlgBase caption 1106[56]\n  Se 0\n  CCmdYoukyuuDlgBase caption 11067"
  "letter [0-9]+ letterKind 255 -> 31\n  letter [0-9]+ targetWord.0. -1 -> 2\n  letter [0-9]+ targetWord.1. -1 -> 0\n  letter [0-9]+ targetWord.2. -1 -> 0"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(cancelled
  "Dialog CCmdDoumeiDlgBase\n  CCmdDoumeiDlgBase caption 11099\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave"
  "resumed and saved again [0-9a-f]+: same")
