/*
 * Either asks the player whether to end the battle or wipes the stored battle units and battle
 * record, and tallies each outcome in one shared log.
 */
#include "battle/provisional_battle_records.h"

#include "battle/war_mode.h"
#include "data/game.h"
#include "text/message_manager.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr unsigned kMsgEndBattleQuestion = 12860;

ProvisionalBattleRecordCalls g_recordCalls;

bool IsBattleInProgress() {
    const CWarMode* mode = GetWarMode();
    // Without a war mode, or in any state but start and run, no battle counts as in progress.
    return mode != nullptr && (mode->state == kWarStateStart || mode->state == kWarStateRun);
}

}  // namespace

void ResetBattleRecords(bool ask) {
    ++g_recordCalls.resets;
    g_recordCalls.lastForce = ask;
    if (ask) {
        GetMessageManager().ClearArgs();
        // No battle root exists yet to go on with its step after the question; the answer is kept.
        if (RunYesNoBox(GetMessage(kMsgEndBattleQuestion), false) && IsBattleInProgress()) ++g_recordCalls.endConfirmed;
        return;
    }
    // The call is already counted in resets, so resets can run ahead of cleared.
    if (IsBattleInProgress()) return;
    CGame& game = GetGameData();
    for (CBattleButai& unit : game.battleButais) unit.Clear();
    game.battle.Clear();
    ++g_recordCalls.cleared;
}

ProvisionalBattleRecordCalls& GetProvisionalBattleRecordCalls() { return g_recordCalls; }
