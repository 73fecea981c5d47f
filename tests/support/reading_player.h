// The player of the long runs: he reads the quarter's merit ranking, a finished work's result, a
// council's map and its objectives and goes on, declines to march in a sortie, as the headless driver's player does. Held by a
// fixture, it stands the doubles in for its lifetime.
#pragma once

#include "dialogs/council_objective_show.h"
#include "dialogs/council_select_win.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "dialogs/sortie_dlg.h"

namespace zorel::test {

struct ScopedReadingPlayer {
    ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
        InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
        InstallHyoujouSelectWindowDouble([] {});
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
        // He does not take part in sorties: an invitation or an order to march is declined.
        InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
    }
    ~ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble(nullptr);
        InstallNaiseiKekkaWindowDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        InstallShutsujinDialogDouble(nullptr);
    }
    ScopedReadingPlayer(const ScopedReadingPlayer&) = delete;
    ScopedReadingPlayer& operator=(const ScopedReadingPlayer&) = delete;
};

}  // namespace zorel::test
