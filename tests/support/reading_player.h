// The player of the long runs: he reads the quarter's merit ranking, a finished work's result, a
// council's map and its objectives and goes on, and studies the first ability in a lesson, as the
// headless driver's player does. Held by a fixture, it stands the doubles in for its lifetime.
#pragma once

#include "command/lesson_command.h"
#include "dialogs/council_objective_show.h"
#include "dialogs/council_select_win.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "dialogs/shiji_dlg.h"

namespace zorel::test {

struct ScopedReadingPlayer {
    ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
        InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
        InstallHyoujouSelectWindowDouble([] {});
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
        InstallShijiDialogDouble([](SShijiRequest& request) {
            request.kind = 0;
            return true;
        });
    }
    ~ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble(nullptr);
        InstallNaiseiKekkaWindowDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        InstallShijiDialogDouble(nullptr);
    }
    ScopedReadingPlayer(const ScopedReadingPlayer&) = delete;
    ScopedReadingPlayer& operator=(const ScopedReadingPlayer&) = delete;
};

}  // namespace zorel::test
