# The demo scenario's corps and transfer orders as the personnel menu starts them, the player's
# officer 0 being the ruler. The new corps: officer 5, given a corps leader's merit, is the one
# leader offered; his card, city 1 on the map, OK: corps 6 is founded at city 1 with him at post 4,
# and his key retainer's place in corps 0 is given up. The re-organisation hands city 1 to the
# last corps. The transfer order moves officer 5 to city 0 after the question about the key
# retainers it parts from their superior. Each trace repeats, and each save resumes to the same
# bytes; leaving each dialog changes nothing.
include(${CMAKE_CURRENT_LIST_DIR}/trace_check_steps.cmake)

run_trace(corps --player 0 corps 0 1 5 y)
run_trace(corps_again --player 0 corps 0 1 5 y)
run_trace(corps_left --player 0 corps 0 1 5 n)
if(NOT corps_out STREQUAL corps_again_out)
  message(FATAL_ERROR "the same founding printed another trace the second time")
endif()
expect(corps
  "available: yes\nmode 0, leaders 1, cities 3"
  "Dialog CCmdGundanShinsetsuDlgBase\n  ShinsetsuDlg caption 11270"
  "ShinsetsuDlg caption 11271"
  "ShinsetsuDlg caption 11272"
  "result: true"
  "city 1 gundanId 0 -> 6"
  "officer 5 post [0-9]+ -> 4"
  "corps 0 juushinId\\[0\\] 5 -> 65535"
  "corps 6 leaderId 65535 -> 5"
  "resumed and saved again [0-9a-f]+: same")
expect(corps_left "result: false\ndelta:\nsave" "resumed and saved again [0-9a-f]+: same")

run_trace(reorganise --player 0 reorganise 0 0 -1 y)
run_trace(reorganise_left --player 0 reorganise 0 0 -1 n)
expect(reorganise
  "available: yes\ncities 3\nmoves 1"
  "Dialog CCmdGundanHenseiDlgBase\n  HenseiDlg caption 11284"
  "HenseiDlg caption 11285"
  "CityGundan 1 1"
  "result: true"
  "city 1 gundanId 0 -> 1"
  "resumed and saved again [0-9a-f]+: same")
expect(reorganise_left "result: false\ndelta:\nsave" "resumed and saved again [0-9a-f]+: same")

run_trace(transfer --player 0 transfer 0 0 5 y)
run_trace(transfer_left --player 0 transfer 0 0 5 n)
expect(transfer
  "available: yes\nmode 0, cities 3, officers 7"
  "Dialog CCmdIdouMeireiDlgBase\n  IdouDlg caption 11392"
  "IdouDlg caption 11393"
  "Question [^\n]+2人"
  "Transfer 5 0"
  "result: true"
  "officer 5 cityId 1 -> 0"
  "resumed and saved again [0-9a-f]+: same")
expect(transfer_left "result: false\ndelta:\nsave" "resumed and saved again [0-9a-f]+: same")
