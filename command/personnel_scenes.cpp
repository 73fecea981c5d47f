/*
 * Gives the personnel commands their common scene steps. Speeches and history entries share the
 * message manager's argument slots, so the slots must be set before a text is fetched. The
 * background and fanfare helpers work on the still-picture stack and the jingle state, and what
 * one of them pushes has to be popped again.
 */
#include "command/personnel_scenes.h"

#include <cstdint>
#include <vector>

#include "command/command_frame.h"
#include "data/game.h"
#include "rules/bushou_relations.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/columns/bushou_list_sort.h"
#include "ui/system/message_win.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"

int PersonnelCityOrNone(int cityId) { return FindCity(cityId) != nullptr ? cityId : -1; }

void PlayPersonnelVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }

void SetPersonnelArgs(std::initializer_list<int> officers, int city0, int city1) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    for (const int id : officers) m.SetBushouArg(id, slot++);
    // At least five slots are written: two officers leave slots 2 to 4 at -1.
    for (; slot < 5; ++slot) m.SetBushouArg(-1, slot);
    m.SetCityArg(PersonnelCityOrNone(city0), 0);
    m.SetCityArg(PersonnelCityOrNone(city1), 1);
}

void SayPersonnel(int speaker, std::initializer_list<int> officers, int city0, int messageId, int city1) {
    SetPersonnelArgs(officers, city0, city1);
    SayCommandMessage(speaker, messageId);
}

void AcquaintPersonnel(int a, int b) {
    CBushou* pair[] = {FindBushou(a), FindBushou(b)};
    // Does nothing unless both officers exist.
    if (pair[0] != nullptr && pair[1] != nullptr) MarkBushouListAcquainted(pair);
}

void WritePersonnelHistory(int officerId, int messageId, int x, int z) {
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), officerId, GetMessage(static_cast<std::uint32_t>(messageId)), x, z);
}

void WritePersonnelHistoryAtCity(int officerId, int messageId, int cityId) {
    // Start values that stand if the lookup writes no position.
    int x = 0;
    int z = 0;
    GetCityMapPosition(PersonnelCityOrNone(cityId), &x, &z);
    WritePersonnelHistory(officerId, messageId, x, z);
}

bool PushPlayerStatusScene() {
    // False also tells the caller that there is nothing to pop.
    if (const CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && stills->HasSceneBackground())
        return false;
    const CBushou* player = FindBushou(GetPlayerBushouId());
    return ShowSeichouBackground(player != nullptr ? PersonnelCityOrNone(player->GetCityId()) : -1);
}

// Plays the jingle and shows the message over a still, which is popped here. The end value sets
// who closes the window and how the music returns.
void PlayPersonnelFanfare(int messageId, int still, EFanfareEnd end) {
    constexpr int kFanfare = 18;
    constexpr int kTracks = 200;
    PlayJingle(kFanfare);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(still, 0);
    GetMessageWin().ShowMessageWait(GetMessage(static_cast<std::uint32_t>(messageId)));
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    if (end != EFanfareEnd::kStop) GetMessageWin().CloseMessage(true);
    if (end == EFanfareEnd::kCloseAndEnd) {
        // Leaves before the saved track is touched, so this ending does not restart the music
        // itself.
        EndJingle();
        return;
    }
    StopJingle();
    // Read before it is cleared below. Only a track from 0 to 199 is resumed, and only while the
    // music manager is active; the saved number is cleared either way.
    const int track = GetJingleSavedTrack();
    if (track >= 0 && track < kTracks && GetBgmManager().IsActive()) {
        GetBgmManager().PlayTrack(track, 0.5f);
        SetBgmVolume(1.0f, 200);
    }
    ClearJingleSavedTrack();
}

void SortBushouByColumns(CRecordList<CBushou, CBushou::kCount>& list, std::initializer_list<SBushouColumnKey> keys) {
    // Each pass relies on the sort being stable: keys A then B give an order by B, with A deciding
    // among equals.
    for (const SBushouColumnKey& key : keys) SortBushouListByColumn(list, key.column, key.ascending);
}
