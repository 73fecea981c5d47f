/*
 * Keeps one shared pair of scenario and officer ids; an officer matches only while the running
 * scenario's number matches too, so the same id is unaffected elsewhere.
 */
#include "turn/persuasion_figures.h"

#include "data/game.h"

namespace {
SPersuasionFigures& Figures() {
    static SPersuasionFigures figures;
    return figures;
}
}  // namespace

const SPersuasionFigures& GetPersuasionFigures() { return Figures(); }
void SetPersuasionFigures(const SPersuasionFigures& figures) { Figures() = figures; }
void ResetPersuasionFigures() { Figures() = SPersuasionFigures{}; }

bool IsPersuasionKeptOut(int officerId) {
    const SPersuasionFigures& f = Figures();
    return GetGameData().state.scenarioNo == f.scenario && officerId == f.officer;
}
