/*
 * Turns a speaker into a voice cue and plays it: PlayArmyVoice asks GetArmyVoiceCue, which takes
 * the situation from GetArmyVoiceKind and looks up the speaker's cue for it.
 */
#include "rules/army_voice.h"

#include <cstdint>

#include "app/app_main.h"
#include "rules/address_forms.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"

namespace {

constexpr int kLastVoiceCue = 4014;

}  // namespace

int GetArmyVoiceKind(int speakerId, int ownSet) {
    const int player = GetPlayerBushouId();
    // Comes before the form lookup, so ownSet is returned unchanged for the player's own officer.
    if (FindBushou(speakerId) != nullptr && speakerId == player) return ownSet;
    if (player < 0 || speakerId < 0) return kArmyVoiceFirstSet;
    const int form = GetBushouAddressFormById(static_cast<std::uint32_t>(player), static_cast<std::uint32_t>(speakerId));
    return form == 0 || form == 2 ? kArmyVoiceSecondSet : kArmyVoiceFirstSet;
}

int GetArmyVoiceCue(int speakerId, int ownSet) {
    if (FindBushou(speakerId) == nullptr) return -1;
    return GetOfficerVoiceCueById(GetArmyVoiceKind(speakerId, ownSet), speakerId);
}

void PlayArmyVoice(int speakerId, int ownSet, bool throughPlayVoice) {
    const int cue = GetArmyVoiceCue(speakerId, ownSet);
    // A speaker without a record arrives here as -1 and stays silent.
    if (cue < 0 || cue > kLastVoiceCue) return;
    if (throughPlayVoice) {
        (void)PlayVoice(cue);
    } else if (!IsQuitRequested()) {
        (void)RequestVoice(cue, 1.0F);
    }
}
