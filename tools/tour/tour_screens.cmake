# The screens of the picture tour in the order a new player meets them, in the stretches that are
# played as tests of their own side by side. Each stretch starts the game once: the first from the
# opening film, the others with a new game straight from the start menu to the map, where the tour
# goes on to the stretch's first screen. A start still costs a set-up's frames on the software
# driver, so the stretches are long where a start costs more than playing on; where playing on
# costs as much or more (the debate plays on to its end before the relationship screen, and
# nothing pictures it), a new stretch starts.
# zorel_tour with no --from or --to plays them all in one go.
set(TOUR_STRETCHES
  "film title notice start-menu hero-chart setup-scenario setup-entries setup-officer setup-options setup-confirmation event-scene map map-city map-balloon map-armies map-bar map-sortie map-office map-work map-shop map-army-menu map-reorganise map-city-menu map-visit map-letters system-menu save-window load-window"
  "battle map-order officer-list help-list work-result city-panel"
  "map-alliance council-vote map-rumour reward-ranks info-city info-army map-corps map-release"
  "duel editor-main editor-person"
  "debate-hall library"
  "social rank-list")
