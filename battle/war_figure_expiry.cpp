// The dying figures' table (see war_figure_expiry.h).
#include "battle/war_figure_expiry.h"

#include <algorithm>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_figures.h"

namespace {

// Holds fallen figures while they play their dying action, then gives them back through
// ReleaseWarFigure. Add puts a slot index into the first empty entry, and Step ages the entries
// and frees those past the limit. The two arrays run in parallel, -1 marks an empty entry, and the
// age is cleared whenever an entry is filled or emptied.
void ExpiryDestroy(int figure) { ReleaseWarFigure(figure); }

}  // namespace

void CWarFigureExpiry::Reset() {
    for (const std::int32_t f : figures)
        if (f != -1) ExpiryDestroy(f);
    figures.fill(-1);
    ages.fill(0);
}

void CWarFigureExpiry::Add(int figure) {
    if (figure == -1) return;
    figures::PlayFigureAction(figure, kWarFigureDying);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i] != -1) continue;
        figures[i] = figure;
        ages[i] = 0;
        return;
    }
    ExpiryDestroy(figure);
}

void CWarFigureExpiry::Step() {
    const int limit = IsBattleStageKind27() ? kAgeShips : kAge;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i] == -1) continue;
        // A figure that went with its table is only forgotten.
        if (!WarFigureExists(figures[i])) {
            figures[i] = -1;
            ages[i] = 0;
            continue;
        }
        // The age is raised before the test, so with a limit of 120 the figure survives 120 steps
        // and goes on the 121st.
        if (++ages[i] <= limit) continue;
        ExpiryDestroy(figures[i]);
        figures[i] = -1;
        ages[i] = 0;
    }
}

int CWarFigureExpiry::CountWaiting() const {
    return static_cast<int>(std::count_if(figures.begin(), figures.end(), [](std::int32_t f) { return f != -1; }));
}
