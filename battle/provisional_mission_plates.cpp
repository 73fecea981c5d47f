/*
 * Turns mission starts and ends into counts in a shared log and, where kind and speaker allow,
 * into a line in the message window. Both entry points look the mission up by slot, so the slot
 * must still hold it when they are called.
 */
#include "battle/provisional_mission_plates.h"

#include "battle/ai/war_missions.h"
#include "rules/player.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kPlateAnnounce = 12600;
constexpr int kPlateReport = 12645;
constexpr int kPlateKinds = 10;

SWarMissionPlateLog g_plateLog;

void PlateSpeak(int speaker, int listener, int messageId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(speaker, 0);
    m.SetBushouArg(listener, 1);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
    g_plateLog.lastMessage = messageId;
}

}  // namespace

void AddMissionPlate(int slot) {
    const SWarMission m = GetWarMission(slot);
    ++g_plateLog.added;
    g_plateLog.lastSlot = slot;
    // Kind 3 gives message 12603; a kind outside 0-9 or a missing giver is still counted but stays
    // silent.
    if (m.kind >= 0 && m.kind < kPlateKinds && m.giver >= 0) PlateSpeak(m.giver, GetPlayerBushouId(), kPlateAnnounce + m.kind);
}

void EndMissionPlate(int slot, bool success) {
    const SWarMission m = GetWarMission(slot);
    g_plateLog.lastSlot = slot;
    // A failure says nothing, so lastMessage keeps its earlier value.
    if (!success) {
        ++g_plateLog.failed;
        return;
    }
    ++g_plateLog.succeeded;
    const int own = GetPlayerBushouId();
    if (m.kind >= 0 && m.kind < kPlateKinds && own >= 0) PlateSpeak(own, m.giver, kPlateReport + m.kind);
}

const SWarMissionPlateLog& GetMissionPlateLog() { return g_plateLog; }
void ResetMissionPlateLog() { g_plateLog = SWarMissionPlateLog{}; }
