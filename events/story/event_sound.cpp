// The event's held sounds and its one-shot effects.
#include "events/story/event_sound.h"

#include <cstddef>
#include <cstdint>

#include "app/frame_services.h"
#include "data/environment.h"
#include "events/story/event_manager.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"

void PlayEventSound(EventContext& context, int id) {
    CSeManager* se = GetActiveSeManager();
    // Both outcomes inside this branch return, so a protected effect is never started without a
    // handle that StopEventSound can use later.
    if (se != nullptr && IsProtectedSeId(id)) {
        for (int slot = EventContext::kSceneSounds - 1; slot >= 0; --slot) {
            std::uint32_t& held = context.sceneSounds[static_cast<std::size_t>(slot)];
            // A nonzero entry marks a taken slot. PlaySe gets the address of the empty one, so the
            // handle lands straight in the event's own array.
            if (held != 0) continue;
            (void)PlaySe(id, 1.0f, &held);
            return;
        }
        return;
    }
    // Once, at gain 0.563 and note 60, without a handle.
    if (se == nullptr || (frame_services::IsQuitRequested() && id != 0)) return;
    (void)PlaySe(id, 1.0f);
}

void StopEventSound(EventContext& context, int slot) {
    if (slot < 0 || slot >= EventContext::kSceneSounds) return;
    std::uint32_t& held = context.sceneSounds[static_cast<std::size_t>(slot)];
    if (held == 0) return;
    if (CSeManager* se = GetActiveSeManager()) {
        // The voice is released only when the stop call returns 0. The slot is cleared below in
        // either case, so a stale handle cannot keep it occupied.
        if (se->Player()->SetVoiceStop(held, vhsl::kSeStopAtOnce, 0) == 0) (void)se->Player()->ReleaseVoice(held);
    }
    held = 0;
}

void StopEventSounds(EventContext& context) {
    for (int slot = 0; slot < EventContext::kSceneSounds; ++slot) StopEventSound(context, slot);
}

int RemapEventTrack(int track) {
    constexpr int kEventTracks = 100;
    constexpr int kTrackLimit = 200;
    if (track < 0 || track >= kEventTracks) return track;
    // Each track has two bytes, low byte first. Track 3 reads offsets 6 and 7 of the list: bytes 5
    // and 0 name track 5, while 5 and 1 give 261, which is over the limit, so track 3 stays.
    const auto at = static_cast<std::size_t>(CEnvironment::kTrackList + 2 * track);
    const auto& config = GetEnvironment().playConfig;
    const int replacement = config[at] | (config[at + 1] << 8);
    const CBgmManager* bgm = GetActiveBgmManager();
    return replacement < kTrackLimit && bgm != nullptr && bgm->HasTrack(replacement) ? replacement : track;
}
