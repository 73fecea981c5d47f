// The commands that play music and sound effects. Held effects (the ones whose voices are never
// stolen) keep their handle in one of the event's six sound slots so that a later command, or the
// end of the event, can stop them; every other effect plays once. With the sound off every
// command here plays nothing; the slots are still emptied.
#include <cstddef>
#include <cstdint>

#include "data/environment.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "events/story/event_sound.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"

namespace {

using namespace event_cmd;

constexpr int kSndEventTracks = 100;
constexpr int kSndTrackLimit = 200;
constexpr float kSndMusicVolume = 0.5f;
constexpr int kSndMusicFadeMs = 1000;

// The music-list replacement of an event track, 200 or more for none.
int SndReplacement(int track) {
    const std::size_t at = static_cast<std::size_t>(CEnvironment::kTrackList + 2 * track);
    const auto& config = GetEnvironment().playConfig;
    return config[at] | (config[at + 1] << 8);
}

void SndPlayMusic(const EventCommand& r, EventCommandScope&) {
    int track = Int(r, 0);
    CBgmManager* bgm = GetActiveBgmManager();
    if (track >= 0 && track < kSndEventTracks) {
        const int replacement = SndReplacement(track);
        if (replacement < kSndTrackLimit && bgm != nullptr && bgm->HasTrack(replacement)) track = replacement;
    }
    if (bgm != nullptr && bgm->IsActive()) PlayBgm(track, kSndMusicVolume);
}

void SndStopMusic(const EventCommand&, EventCommandScope&) {
    const CBgmManager* bgm = GetActiveBgmManager();
    if (bgm != nullptr && bgm->IsActive()) StopBgm(kSndMusicFadeMs);
}

void SndPlay(const EventCommand& r, EventCommandScope& s) { PlayEventSound(s.context, Int(r, 0)); }
void SndPlayInSlot(const EventCommand& r, EventCommandScope& s) {
    if (Word(r, 1) < static_cast<std::uint32_t>(EventContext::kSceneSounds)) PlayEventSound(s.context, Int(r, 0));
}
void SndStopSlot(const EventCommand& r, EventCommandScope& s) { StopEventSound(s.context, Int(r, 0)); }
void SndStopAll(const EventCommand&, EventCommandScope& s) { StopEventSounds(s.context); }

constexpr EventCommandHandlerEntry kSoundHandlers[] = {
    {250, SndPlayMusic}, {260, SndStopMusic}, {510, SndPlay}, {1600, SndPlayInSlot}, {1610, SndStopSlot}, {1620, SndStopAll},
};

}  // namespace

std::span<const EventCommandHandlerEntry> SoundCommandHandlers() { return kSoundHandlers; }
