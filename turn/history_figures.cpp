#include "turn/history_figures.h"

namespace {

SHistoryFigures& Figures() {
    static SHistoryFigures figures;
    return figures;
}

}  // namespace

const SHistoryFigures& GetHistoryFigures() { return Figures(); }
void SetHistoryFigures(const SHistoryFigures& figures) { Figures() = figures; }
void ResetHistoryFigures() { Figures() = SHistoryFigures{}; }
