# The tour on SDL's offscreen video and dummy audio drivers, in a home of its own (a first start):
# every screen is listed by name with its picture, each picture is there and is not of one colour,
# and the chart's, each set-up step's (the entry step's first command, held down, with its caption
# legible on its pressed face), the system menu's and the slot windows' pictures show their
# elements at their places, the opening scene that a new game plays after its set-up its message
# with the speaker's face over the map still, the map's (far and close over a city) its land, the city balloon its plate, and the marching
# armies' picture the figures of the army looked at (its soldiers' coats, its flags' colour), the bar's and the office's
# menus the captions of their entries, the sortie from the gate menu its target step over the map
# with its outline panel and confirm button, the market work's and the shop's dialogs their captions,
# the city's command menu and the visit window with the visited officer's card, the mission command
# column over the letter bar its families, and the
# player's battle, its deployment ended, the field's grass under the battle camera and the field or
# the armies in the middle of the view, the commerce order after it its caption,
# the officer list its tabs, header, lines and bar, the help list its tabs, a title and the unread
# markers, a finished market work's result dialog, the city panel its officer page (each row's post
# and status markers with their words), the alliance's
# dialog its caption, the council's vote in its view, the rumour's dialog its caption, the rank
# dialog with promotions proposed, the information lists of the player's city and of an army on the
# map, the new corps' dialog with its caption, the release from a mission with its caption, the duel at its first round's choice, after the game
# the officer editor's main window and its personal page, the debate hall with its header and the player's commands,
# over it the extras' officer encyclopaedia with a met officer's line first, once the debate is
# over the relationship screen with the centre's node, the nodes of the officers tied to it and their
# lines (in the game played, which the extras' encyclopaedia does not replace), its minimap and its
# view buttons, and last the rank
# list with its tabs, header, lines and bar. On no screen do two controls the player can click
# overlap on one layer, does a text box run past its window's plate, do two controls of one
# window overlap or is a caption squeezed into its row's caption box (tour/layout_check.h names
# what the screens lay out so on purpose): the tour
# prints the count of such faults, and it is 0.
#
# With -DSTRETCH=N only the Nth stretch of tour_screens.cmake is played (zorel_tour --from --to)
# and only its screens are checked, under the numbers they have in the whole tour.
include(${CMAKE_CURRENT_LIST_DIR}/tour_screens.cmake)
if(NOT DEFINED LIMIT)
  set(LIMIT 1180)
endif()
set(screens "")
set(stretch_args "")
set(number 0)
set(first_number 0)
foreach(stretch IN LISTS TOUR_STRETCHES)
  math(EXPR number "${number} + 1")
  string(REPLACE " " ";" names "${stretch}")
  if(DEFINED STRETCH AND NOT STRETCH EQUAL number)
    list(LENGTH names count)
    if(number LESS STRETCH)
      math(EXPR first_number "${first_number} + ${count}")
    endif()
    continue()
  endif()
  list(APPEND screens ${names})
  if(DEFINED STRETCH)
    list(GET names 0 first)
    list(GET names -1 last)
    set(stretch_args --from ${first} --to ${last})
  endif()
endforeach()
if(NOT screens)
  message(FATAL_ERROR "the tour has no stretch ${STRETCH}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DOCUMENTS_DIR --unset=DISPLAY
          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${TOOL} --out ${WORK_DIR}/pictures --home ${WORK_DIR}/home
          ${stretch_args}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${LIMIT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zorel_tour ended with ${result}:\n${out}${err}")
endif()
if(NOT out MATCHES "layout check: 0 faults on [0-9]+ screens")
  message(FATAL_ERROR "the tour's layout check did not find its screens laid out right:\n${out}${err}")
endif()
set(index ${first_number})
foreach(screen IN LISTS screens)
  math(EXPR index "${index} + 1")
  if(index LESS 10)
    set(index "0${index}")
  endif()
  set(name "${index}-${screen}.png")
  if(NOT out MATCHES "${index} ${screen} ${name} [0-9]+ x [0-9]+, (at least )?([0-9]+) colours\n")
    message(FATAL_ERROR "the tour does not list the ${screen}:\n${out}${err}")
  endif()
  if(CMAKE_MATCH_2 LESS 8)
    message(FATAL_ERROR "the ${screen} shows ${CMAKE_MATCH_2} colours:\n${out}${err}")
  endif()
  if(NOT EXISTS ${WORK_DIR}/pictures/${name})
    message(FATAL_ERROR "the tour listed ${name} but did not write it:\n${out}${err}")
  endif()
  file(SIZE ${WORK_DIR}/pictures/${name} size)
  if(size LESS 1000)
    message(FATAL_ERROR "${name} holds only ${size} bytes")
  endif()
endforeach()
message("${out}")
