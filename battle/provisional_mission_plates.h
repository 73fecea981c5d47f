// Stand-in until the battle screen's mission plates are built.
// The plates of the running missions: a started mission is put on a plate and its giver tells
// the player's officer of it (message 12600 + kind); an ended one leaves its plate, the player's
// officer reporting a success to the giver (message 12645 + kind). Until the plates are drawn
// they keep a log of what they were told; the words go through the frame's message window.
#pragma once

struct SWarMissionPlateLog {
    int added = 0;
    int succeeded = 0;
    int failed = 0;
    int lastSlot = -1;
    int lastMessage = -1;
};

void AddMissionPlate(int slot);
void EndMissionPlate(int slot, bool success);
[[nodiscard]] const SWarMissionPlateLog& GetMissionPlateLog();
void ResetMissionPlateLog();
