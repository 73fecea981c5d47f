# The demo scenario's stratagems against an officer as their menus start them: officer 0, the
# ruler and the player's officer, orders them. In the command's own dialog the player picks the
# first target's card and the first envoy's card, then OK (the captions follow the steps, the
# adviser speaks once a target is chosen; scouting and recruiting show the two help pages);
# the first envoy carries the letter, of kind 21 for recruiting, 22 for scouting and 23 for the
# rumour, due on the day the dialog's days row gives: officer 3 for scouting and the rumour,
# officer 0 for recruiting, whom the target knows and the recruiter's list puts first. The same run prints the same trace twice and the
# save after it resumes to the same bytes. Declining the dialog says nothing and changes nothing.
# The surrender advice, from the diplomacy menu: the force of city 6 on the map, the adviser's
# words, the first envoy's card, OK, and a letter of kind 35 to force 1 with the envoy's draw.
# The investigation of city 0, once the two officers hiding elsewhere have come there: the first
# envoy's card, OK, and a letter of kind 20 on city 0 due in 40 days. Winning over a town: the first town the map offers, the first
# envoy (officer 3, whose reading the envoys' list puts before the ruler's, the two tied on the list's
# other columns), OK: city 0 pays 300 for each of the two visits and the letter of kind 25 on town 7
# holds what was paid and the 70 days; declined, nothing is paid. Each order given is then given
# again from the same start on the computer's path, with the target and envoy the dialog chose:
# the same letter (due day, draw) and the same gold.
include(${CMAKE_CURRENT_LIST_DIR}/trace_check_steps.cmake)
set(computers "computer's path: the same letter and gold\n")

run_trace(recruiting --player 0 recruiting 0 0 -1 y)
run_trace(again --player 0 recruiting 0 0 -1 y)
run_trace(scouting --player 0 scouting 0 0 -1 y)
run_trace(rumour --player 0 rumour 0 0 -1 y)
run_trace(declined --player 0 recruiting 0 0 -1 n)
run_trace(advice --player 0 advice 0 6 -1 y)
run_trace(investigation --player 0 investigation 0 0 -1 y)
run_trace(towns --player 0 towns 0 0 -1 y)
run_trace(towns_declined --player 0 towns 0 0 -1 n)
if(NOT recruiting_out STREQUAL again_out)
  message(FATAL_ERROR "the same recruiting printed another trace the second time")
endif()
expect(recruiting
  "${computers}"
  "mode 8, targets [1-9]"
  "Dialog CCmdForceTouyouDlgBase\n  CCmdForceTouyouDlgBase caption 10835\n  ShowHelpOnce 16\n  ShowHelpOnce 31\n  Se 0\n  CCmdForceTouyouDlgBase caption 10836\n  CCmdForceTouyouDlgBase advice 108(82|84)\n  Se 0\n  CCmdForceTouyouDlgBase caption 10840"
  "Layers shown\nresult: true"
  "letter [0-9]+ letterKind 255 -> 21\n  letter [0-9]+ targetWord.0. -1 -> [0-9]+\n  letter [0-9]+ letterValue -1 -> 1[25]0\n  letter [0-9]+ letterWordA -1 -> 120"
  "letter [0-9]+ letterWordB -1 -> 0\n  letter [0-9]+ bushouId.0. -1 -> 0\n"
  "resumed and saved again [0-9a-f]+: same")
expect(scouting
  "${computers}"
  "Dialog CCmdForceSakutekiDlgBase\n  CCmdForceSakutekiDlgBase caption 10897\n  ShowHelpOnce 16\n  ShowHelpOnce 31\n  Se 0\n  CCmdForceSakutekiDlgBase caption 10898"
  "CCmdForceSakutekiDlgBase advice 109(30|31)\n  Se 0\n  CCmdForceSakutekiDlgBase caption 10902"
  "letter [0-9]+ letterKind 255 -> 22\n  letter [0-9]+ targetWord.0. -1 -> [0-9]+\n  letter [0-9]+ letterValue -1 -> 1[25]0"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(rumour
  "${computers}"
  "Dialog CCmdForceRyuugenDlgBase\n  CCmdForceRyuugenDlgBase caption 10944\n  Se 0\n  CCmdForceRyuugenDlgBase caption 10945\n  CCmdForceRyuugenDlgBase advice 1097[78]\n  Se 0\n  CCmdForceRyuugenDlgBase caption 10949"
  "letter [0-9]+ letterKind 255 -> 23\n  letter [0-9]+ targetWord.0. -1 -> [0-9]+\n  letter [0-9]+ letterValue -1 -> 1[25]0\n  letter [0-9]+ letterWordA -1 -> 120"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(declined
  "Dialog CCmdForceTouyouDlgBase\n  CCmdForceTouyouDlgBase caption 10835\n  ShowHelpOnce 16\n  ShowHelpOnce 31\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave"
  "resumed and saved again [0-9a-f]+: same")
expect(advice
  "${computers}"
  "mode 8, step 0"
  "Dialog CCmdKankokuDlgBase\n  CCmdKankokuDlgBase caption 11224\n  Se 0\n  CCmdKankokuDlgBase advice 112(58|6[0-4])\n  CCmdKankokuDlgBase caption 11227\n  Se 0\n  CCmdKankokuDlgBase caption 11231"
  "letter [0-9]+ letterKind 255 -> 35\n  letter [0-9]+ targetWord.0. -1 -> 1\n  letter [0-9]+ letterValue -1 -> [0-9]+\n  letter [0-9]+ letterWordA -1 -> [0-9]+\n  letter [0-9]+ letterByte -1 -> [0-9]+"
  "resumed and saved again [0-9a-f]+: same")
expect(investigation
  "${computers}"
  "hiding in city 0: 2 came\navailable: yes"
  "Dialog CCmdForceChousaDlgBase\n  CCmdForceChousaDlgBase caption 10791\n  Se 0\n  CCmdForceChousaDlgBase caption 10792\n  (Voice 12[23] 0 -1\n  )?CCmdForceChousaDlgBase advice 108[0-9][0-9]\n  Se 0\n  CCmdForceChousaDlgBase caption 10796"
  "result: true"
  "officer [0-9]+ ninmujouId -1 -> ([0-9]+)\n"
  "letter [0-9]+ letterKind 255 -> 20\n  letter [0-9]+ targetWord.0. -1 -> 0\n  letter [0-9]+ letterValue -1 -> 40\n  letter [0-9]+ letterWordA -1 -> 40\n  letter [0-9]+ letterByte -1 -> [0-9]+"
  "letter [0-9]+ bushouId.0. -1 -> [0-9]+"
  "resumed and saved again [0-9a-f]+: same")
expect(towns
  "${computers}"
  "town 7, envoy 3, visits 2\n"
  "Dialog CCmdKaijuuDlgBase\n  CCmdKaijuuDlgBase caption 10986\n  Se 0\n  CCmdKaijuuDlgBase caption 10989\n  Se 0\n  CCmdKaijuuDlgBase caption 10992"
  "result: true"
  "city 0 kin 3000 -> 2400\n"
  "letter [0-9]+ letterKind 255 -> 25\n  letter [0-9]+ targetWord.0. -1 -> 7\n  letter [0-9]+ targetWord.2. -1 -> 600\n  letter [0-9]+ letterValue -1 -> 70\n  letter [0-9]+ letterWordA -1 -> 70"
  "letter [0-9]+ bushouId.0. -1 -> 3"
  "resumed and saved again [0-9a-f]+: same")
expect(towns_declined
  "Dialog CCmdKaijuuDlgBase\n  CCmdKaijuuDlgBase caption 10986\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave"
  "resumed and saved again [0-9a-f]+: same")
