// What the personnel commands' scenes share: the message slots of their speeches, the speech, the
// acquaintance of the two who met and the history entry in the colour and name of the officer's
// force.
#pragma once

#include <initializer_list>

#include "command/record_list.h"
#include "data/bushou.h"

// The id when the city exists, else -1.
[[nodiscard]] int PersonnelCityOrNone(int cityId);
void PlayPersonnelVoice(int kind, int speaker, int second);
// The slots emptied, then the officers in order (the rest none) and the two cities.
void SetPersonnelArgs(std::initializer_list<int> officers, int city0, int city1 = -1);
// The slots set as above and the message spoken by the speaker.
void SayPersonnel(int speaker, std::initializer_list<int> officers, int city0, int messageId, int city1 = -1);
void AcquaintPersonnel(int a, int b);
// The message with the slots as they are, written to the history at the map position.
void WritePersonnelHistory(int officerId, int messageId, int x, int z);
// The same at the city's map position (0, 0 for none).
void WritePersonnelHistoryAtCity(int officerId, int messageId, int cityId);

// The office background of the player's home city (the status scene) when no scene background is
// up yet; true when one was pushed, for the caller to pop.
[[nodiscard]] bool PushPlayerStatusScene();

// The appointment fanfare: the jingle, the message under the still picture, and the music back.
enum class EFanfareEnd {
    kStop,          // the jingle stopped, then the window closed by the caller
    kCloseAndStop,  // the window closed, then the jingle stopped
    kCloseAndEnd,   // the window closed, then EndJingle in place of the rest
};
void PlayPersonnelFanfare(int messageId, int still, EFanfareEnd end);

// Stable sorts of the list by the officer-list columns, one after another in the given order (so
// the last key decides first).
struct SBushouColumnKey {
    int column;
    bool ascending;
};
void SortBushouByColumns(CRecordList<CBushou, CBushou::kCount>& list, std::initializer_list<SBushouColumnKey> keys);
