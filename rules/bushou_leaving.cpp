/*
 * Detaches officers from scheduled actions and from service. An action lists up to three
 * participants with the leader in slot 0, and each participant's behaviorId points back at the
 * record, so both sides have to be changed together. LeaveBushouBehavior starts from the officer
 * and calls itself for a leader's followers, while SyncBushouBehaviorMembers rebuilds the slots
 * from what the officers' own records say.
 */
#include "rules/bushou_leaving.h"

#include <array>
#include <cstddef>

#include "app/field_operate.h"
#include "data/game.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kSlots = 3;
constexpr std::uint8_t kPairKindA = 20;
constexpr std::uint8_t kPairKindB = 21;
constexpr int kMarkedActionLimit = 599;
constexpr std::uint8_t kFieldBattleScene = 2;
constexpr std::uint8_t kTravellingLocation = 2;

constexpr int kMsgLeftPairB = 13003;
constexpr int kMsgLeftPairA = 13004;
constexpr int kMsgLeaderLeft = 13005;
constexpr int kMsgReleased = 13335;

void ShowAbout(int officerId, int messageId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(officerId, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

int CountParticipants(const CBushouBehavior& action) {
    int count = 0;
    for (int n = 0; n < kSlots; ++n)
        if (action.GetBushouId(n) >= 0) ++count;
    return count;
}

// The participants left, moved to the front in their order.
void Compact(CBushouBehavior& action) {
    // Slots 5, -1, 9 become 5, 9, -1. The order is kept because slot 0 is read as the leader.
    std::array<std::int16_t, kSlots> kept{-1, -1, -1};
    std::size_t next = 0;
    for (int n = 0; n < kSlots; ++n)
        if (action.GetBushouId(n) >= 0) kept[next++] = static_cast<std::int16_t>(action.GetBushouId(n));
    action.bushouId = kept;
}

}  // namespace

void LeaveBushouBehavior(CBushou* officer, bool notice, int mode) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0) return;
    const int actionId = ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    if (actionId < 0) return;
    CGame& game = GetGameData();
    CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(actionId)];
    const int playerId = GetPlayerBushouId();
    const bool isPlayer = playerId >= 0 && id == playerId;
    // Noted before the slots are emptied, since the player's id may be gone from them by the time
    // the notice and the pause are decided.
    bool playerTookPart = false;
    for (int n = 0; n < kSlots; ++n)
        if (playerId >= 0 && action.GetBushouId(n) == playerId) playerTookPart = true;
    const bool led = action.GetBushouId(0) == id;
    if (led) GetStrategyWinMgr().m_MainCmdWin.OnBushouLeftBehavior(id);

    for (int n = 0; n < kSlots; ++n) {
        if (action.GetBushouId(n) != id) continue;
        if (n == 0) {
            // The ids are copied first because each follower's nested call closes up the same
            // slots. Reading slot 2 after the first follower had left would miss the second.
            const int others[2] = {action.GetBushouId(1), action.GetBushouId(2)};
            for (int other : others) {
                CBushou* follower = FindBushou(other);
                if (follower != nullptr && follower != officer) LeaveBushouBehavior(follower, notice, mode);
            }
            action.bushouId[0] = -1;
        } else {
            action.bushouId[static_cast<std::size_t>(n)] = -1;
        }
    }
    Compact(action);

    const int left = CountParticipants(action);
    const bool pairKind = action.kind == kPairKindA || action.kind == kPairKindB;
    // The two-officer kinds count as over with one participant left. The player's marker is reset
    // only while the action's second parameter word is at most 599.
    if ((left == 0 || (pairKind && left < 2)) && action.paramWord[1] <= kMarkedActionLimit)
        game.player.actionMarker = 0;

    // Shown before the record can be cleared below, because the action's kind picks the message.
    // The player is told about others leaving an action he shares, not about his own leaving.
    if (notice && game.state.sceneMode != kFieldBattleScene && !isPlayer && playerTookPart) {
        if (action.kind == kPairKindB) {
            ShowAbout(id, kMsgLeftPairB);
        } else if (action.kind == kPairKindA) {
            ShowAbout(id, kMsgLeftPairA);
        } else if (led) {
            ShowAbout(id, kMsgLeaderLeft);
        }
    }

    if (left == 0 || (action.kind == kPairKindB && left < 2) || led) {
        // Participants still listed are unlinked while the slots hold their ids, and only then is
        // the record cleared.
        for (int n = 0; n < kSlots; ++n) {
            CBushou* rest = FindBushou(action.GetBushouId(n));
            if (rest == nullptr) continue;
            rest->behaviorId = -1;
            rest->workKind = 0;
            if (action.kind == kPairKindB && rest->locationKind == kTravellingLocation) rest->locationKind = 0;
        }
        action.Clear();
    }

    // The leaver is already out of the slots, so the loop above does not reach him and his own
    // link is reset here.
    officer->behaviorId = -1;
    officer->workKind = 0;

    const bool oursMode = mode == 0 || mode == 2;
    const bool theirsMode = mode == 2 || mode == 3;
    const bool ended = action.kind >= CBushouBehavior::kKindCount;
    // Mode 1 never pauses. The last condition matters for mode 0, when another officer's leaving
    // has ended the player's action.
    if ((isPlayer && oursMode) || (!isPlayer && theirsMode) || (ended && playerTookPart && oursMode)) {
        StrategyLoopMode = kLoopPaused;
        GetStrategyWinMgr().ShowCityInfoWin(true);
    }
    if (isPlayer) UpdateMainLineNavi();
}

void ReleaseBushou(CBushou* officer, int partner, bool notice, bool tell) {
    if (officer == nullptr) return;
    // The unsigned cast turns -1 into a huge number, so a negative partner leaves partnerId as it
    // was.
    if (static_cast<unsigned>(partner) < CBushou::kCount) officer->partnerId = static_cast<std::int16_t>(partner);
    EndBushouNinmujou(officer, notice, false, false);
    // The corps is tested here, before the post changes and the corps is set to -1 below.
    if (IsPlayerBushouRecord(officer) && ReadGundanId(officer->gundanId) >= 0 && tell)
        ShowAbout(ReadOwnBushouId(officer), kMsgReleased);
    SetBushouPost(officer, kPostFree, officer->GetPresentCityId(), notice, false);
    UpdateBushouGundan(ReadOwnBushouId(officer), -1, false);
}

void ReleaseBushouById(std::uint32_t id, int partner, bool notice, bool tell) {
    if (id < CBushou::kCount) ReleaseBushou(FindBushou(static_cast<int>(id)), partner, notice, tell);
}

void SyncBushouBehaviorMembers(int behaviorId) {
    const int actionId = ReadRecordId(behaviorId, CBushouBehavior::kCount);
    if (actionId < 0) return;
    CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(actionId)];
    std::array<std::int16_t, kSlots> kept{-1, -1, -1};
    std::size_t count = 0;
    for (int n = 0; n < kSlots; ++n) {
        const CBushou* member = FindBushou(action.GetBushouId(n));
        // The officer's own record decides: if slots hold 5, 7 and 9 but officer 7 points at
        // another action, the result is 5, 9, -1.
        if (member != nullptr && member->behaviorId == actionId) kept[count++] = static_cast<std::int16_t>(member->id);
    }
    action.bushouId = kept;
    if (count == 0) action.Clear();
}
