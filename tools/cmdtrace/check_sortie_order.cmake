# The demo scenario's own sortie of the ruler, the player's officer 0, from city 0 as its gate menu
# starts it: on the map he picks the first target offered that is no city of his own force (a
# city of another force, which the army attacks) and confirms it, the auto plan finds no
# base and he composes the first base city's army by hand, confirms the officers on missions and
# OK: one army marches, the city pays its gold and food, and the three officers leave it under one
# letter. A right click at the target step sends nothing and changes nothing. Each save resumes to
# the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/trace_check_steps.cmake)

run_trace(sent --player 0 sortie 0 0 -1 y)
run_trace(cancelled --player 0 sortie 0 0 -1 n)
expect(sent
    "available: yes\ndecider 0, base cities 3\ntarget [0-9]+, armies planned 1, marched 1\n"
    "Dialog CCmdShutsujinDlgBase\n"
    "Dialog CCmdHenseiDlgBase\n"
    "result: true"
    "city 0 kin 3000 -> [0-9]+\n  city 0 hyourou 20000 -> [0-9]+\n"
    "officer 0 locationKind 0 -> 4\n  officer 0 ninmujouId -1 -> [0-9]+\n"
    "letter [0-9]+ letterKind 255 -> 51\n"
    "resumed and saved again [0-9a-f]+: same")
expect(cancelled "armies planned 0, marched 0\n" "Dialog CCmdShutsujinDlgBase\n  Se 2\n  Layers shown\nresult: false\ndelta:\nsave")
