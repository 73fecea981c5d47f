// The player of the long runs: he reads the quarter's merit ranking, a finished work's result, a
// council's map and its objectives, declines a coalition's invitation and goes on, as the headless driver's player does. Held by a
// fixture, it stands the doubles in for its lifetime.
#pragma once

#include "dialogs/council_objective_show.h"
#include "dialogs/council_select_win.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"

namespace zorel::test {

struct ScopedReadingPlayer {
    ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
        InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
        InstallHyoujouSelectWindowDouble([] {});
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
        // A coalition's invitation he declines; its announcement he reads.
        InstallRengouConfirmDouble([](SRengouConfirmParam& param) { param.joined = 0; });
    }
    ~ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble(nullptr);
        InstallNaiseiKekkaWindowDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        InstallRengouConfirmDouble(nullptr);
    }
    ScopedReadingPlayer(const ScopedReadingPlayer&) = delete;
    ScopedReadingPlayer& operator=(const ScopedReadingPlayer&) = delete;
};

}  // namespace zorel::test
