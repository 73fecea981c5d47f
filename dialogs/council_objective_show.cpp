/*
 * Shows an objective read-only: the view is turned into a context and an objective, and the kind
 * picks the dialog class that ShowObjectiveIn runs until it is closed. The dialog keeps a pointer
 * to the context, which therefore lives on the stack of the call that waits for it. An installed
 * double takes the view instead, before the kind is checked.
 */
#include "dialogs/council_objective_show.h"

#include <cstddef>
#include <utility>

#include "dialogs/council_objective_dlg.h"
#include "dialogs/council_target_dlg.h"
#include "ui/toolkit/anime_window.h"

namespace {

std::function<void(const CouncilObjectiveView&)>& ObjectiveShowDouble() {
    static std::function<void(const CouncilObjectiveView&)> stand;
    return stand;
}

template <class Dialog>
void ShowObjectiveIn(const SHyoujouMokuhyouContext& context, const CHyoujouMokuhyouParam& objective, int days) {
    CCmnAnimeWindowWithFilter<Dialog> dialog;
    // SetContext precedes Open, which builds the header from its ids; RunDisplay follows Open,
    // which would switch view mode off again.
    dialog.SetContext(&context);
    dialog.Open();
    dialog.RunDisplay(objective, days);
    dialog.Close();
}

}  // namespace

void ShowHyoujouMokuhyouDialog(const CouncilObjectiveView& view) {
    if (ObjectiveShowDouble()) return ObjectiveShowDouble()(view);
    if (view.kind < 1 || view.kind > 4) return;
    SHyoujouMokuhyouContext context;
    // A city wins over a corps and a corps over the force: cityId 12 with corpsId 3 gives scope 2.
    context.scope = view.cityId >= 0 ? 2 : view.corpsId >= 0 ? 1 : 0;
    context.forceId = view.forceId;
    context.gundanId = view.corpsId;
    context.cityId = view.cityId;
    CHyoujouMokuhyouParam objective;
    objective.kind = view.kind;
    objective.orientation = GetHyoujouOrientation(view.kind);
    for (std::size_t i = 0; i < objective.targets.size(); ++i) objective.targets[i] = view.targets[i];
    objective.difficulty = view.subKind;
    objective.duration = view.amount;
    switch (view.kind) {
        case hyoujou_kind::kGunji: ShowObjectiveIn<CHyoujouGunjiMokuhyouDlgBase>(context, objective, view.amount); break;
        case hyoujou_kind::kNaisei: ShowObjectiveIn<CHyoujouNaiseiMokuhyouDlgBase>(context, objective, view.amount); break;
        case hyoujou_kind::kGunbi: ShowObjectiveIn<CHyoujouGunbiMokuhyouDlgBase>(context, objective, view.amount); break;
        default: ShowObjectiveIn<CHyoujouDatouMokuhyouDlgBase>(context, objective, view.amount); break;
    }
}

// Passing an empty function brings the real dialogs back, since an empty double is passed over.
void InstallHyoujouMokuhyouShowDouble(std::function<void(const CouncilObjectiveView&)> stand) {
    ObjectiveShowDouble() = std::move(stand);
}
