// The match music by the opponent.
#include "events/match/match_music.h"

#include <array>

#include "data/bushou.h"
#include "events/story/event_sound.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"

namespace {

struct SMatchMusic {
    int officer;
    int slot;
};

constexpr std::array<SMatchMusic, 10> kOwnMatchMusic{{
    {333, 54}, {610, 55}, {356, 56}, {355, 56}, {359, 56}, {283, 57}, {380, 58}, {94, 59}, {241, 60}, {635, 61},
}};
// The general slots: the second one for an officer whose record asks for it.
constexpr int kMatchMusicSecond = 62;
constexpr int kMatchMusicFirst = 63;
constexpr float kMatchMusicVolume = 0.5f;

}  // namespace

int GetMatchMusicSlot(int officer) {
    for (const SMatchMusic& m : kOwnMatchMusic)
        if (m.officer == officer) return m.slot;
    // The record's byte after its kind picks the second music.
    const CBushou* b = FindBushou(officer);
    return b != nullptr && b->sex == 1 ? kMatchMusicSecond : kMatchMusicFirst;
}

void PlayMatchBgm(int officer) { PlayBgm(RemapEventTrack(GetMatchMusicSlot(officer)), kMatchMusicVolume); }
