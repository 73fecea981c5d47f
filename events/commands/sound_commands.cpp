// The commands that play music and sound effects. Held effects (the ones whose voices are never
// stolen) keep their handle in one of the event's six sound slots so that a later command, or the
// end of the event, can stop them; every other effect plays once. With the sound off every
// command here plays nothing; the slots are still emptied.
#include <cstdint>

#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "events/story/event_sound.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"

namespace {

using namespace event_cmd;

constexpr float kSndMusicVolume = 0.5f;
constexpr int kSndMusicFadeMs = 1000;

void SndPlayMusic(const EventCommand& r, EventCommandScope&) {
    const CBgmManager* bgm = GetActiveBgmManager();
    if (bgm != nullptr && bgm->IsActive()) PlayBgm(RemapEventTrack(Int(r, 0)), kSndMusicVolume);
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
