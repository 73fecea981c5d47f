/*
 * Gives game code plain functions for effects, voices and music, which look up the active manager
 * on each call and pass the request on. Where a function finds no manager it does nothing or
 * returns a neutral value such as false, 0 or -1, so callers need not ask whether sound is
 * running. Many calls are first written to a call log, before the checks, so refused requests show
 * up too. A script can stand in for the music stream: while it is on, the queries for track,
 * playing and stream state answer from it. Log and script are globals without a lock.
 */
#include "sound/sound_entry.h"

#include <algorithm>
#include <cstdio>

#include "app/app_main.h"
#include "app/call_log.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/library/stream_player.h"
#include "sound/officer_voice.h"
#include "sound/se_manager.h"
#include "sound/voice_manager.h"

namespace {

// Controls the in-memory list alone; the trace log has its own switch, and Record works when
// either is on.
bool g_logging = false;
std::vector<std::string> g_log;
constexpr int kLastVoiceCue = 4014;

// While on, this replaces the stream's answers: state is what GetBgmStreamState reports, and reads
// is how many more times it does so before the music counts as ended.
struct SBgmStreamScript {
    bool on = false;
    std::uint32_t state = 0;
    int reads = 0;  // -1 for ever
    int track = -1;  // the last track asked to play while scripted
};
SBgmStreamScript g_streamScript;

bool ScriptedBgmPlays() { return g_streamScript.on && g_streamScript.reads != 0; }

// The format may use up to three %d; arguments it does not use are ignored. Lines are cut at 63
// characters.
void Record(const char* format, int a, int b = 0, int c = 0) {
    if (!g_logging && !IsTraceLogOn()) return;
    char line[64];
    std::snprintf(line, sizeof line, format, a, b, c);
    TraceLine(line);
    if (g_logging) g_log.emplace_back(line);
}

}  // namespace

bool PlaySe(int seId, float volume, std::uint32_t* handle, float, float) {
    Record("Se %d", seId);
    // Cleared before any check, so a refused request leaves the caller with 0 and not an old
    // handle.
    if (handle != nullptr) *handle = 0;
    CSeManager* se = GetActiveSeManager();
    // Once quitting is requested, effect 0 is the one effect still let through.
    if (se == nullptr || (IsQuitRequested() && seId != 0)) return false;
    SSeRequest request;
    request.number = seId;
    request.volume = volume;
    request.handle = handle;
    return se->PlaySe(request);
}

bool PlaySe3D(int seId, float x, float y, float z, std::uint32_t* handle, float volume) {
    // Coordinates are logged as whole numbers cut toward zero, without y: x 12.7 and z -3.9 appear
    // as 12 and -3.
    Record("Se3D %d %d %d", seId, static_cast<int>(x), static_cast<int>(z));
    if (handle != nullptr) *handle = 0;
    CSeManager* se = GetActiveSeManager();
    if (se == nullptr || IsQuitRequested()) return false;
    SSeRequest request;
    request.number = seId;
    request.volume = volume;
    request.handle = handle;
    request.position = {x, y, z, 1.0f};
    return se->Play3DSe(request);
}

void PlaySystemSe0() { (void)PlaySe(0); }
void PlaySystemSe1() { (void)PlaySe(1); }
void PlaySystemSe2() { (void)PlaySe(2); }
void PlaySystemSe3() { (void)PlaySe(3); }
void PlaySystemSe4() { (void)PlaySe(4); }

bool StopSe(std::uint32_t handle, int fadeMs) {
    CSeManager* se = GetActiveSeManager();
    if (se == nullptr || handle == 0) return false;
    const std::uint32_t mode = fadeMs != 0 ? vhsl::kSeStopFade : vhsl::kSeStopAtOnce;
    // The player's calls return 0 for success. The max matters because a negative time cast to
    // unsigned would become a huge fade. If the stop fails, the handle is not released.
    if (se->Player()->SetVoiceStop(handle, mode, static_cast<std::uint32_t>(std::max(fadeMs, 0))) != 0) return false;
    return se->Player()->ReleaseVoice(handle) == 0;
}

void StopAllSe(int fadeMs) {
    const int mode = fadeMs != 0 ? static_cast<int>(vhsl::kSeStopFade) : static_cast<int>(vhsl::kSeStopAtOnce);
    // Goes through StopSeCategory, so one call here logs a line for each category.
    for (int category = 0; category < CSeManager::kCategories; ++category) StopSeCategory(category, mode, fadeMs);
}

bool SetSePosition(std::uint32_t handle, const std::array<float, 4>& position) {
    CSeManager* se = GetActiveSeManager();
    return se != nullptr && se->SetSePosition(handle, position);
}

bool IsSePlaying(std::uint32_t handle) {
    CSeManager* se = GetActiveSeManager();
    std::uint32_t state = 0;
    // Bit 0 of the state means playing. A handle of 0 or a failed query counts as not playing.
    return se != nullptr && handle != 0 && se->Player()->GetVoiceState(handle, &state) == 0 && (state & 1u) != 0;
}

void SetSeMasterVolume(float volume) {
    if (CSeManager* se = GetActiveSeManager()) se->SetMasterVolume(volume);
}

float GetSeMasterVolume() {
    const CSeManager* se = GetActiveSeManager();
    // Without a manager the answer is 0, the same as a volume set to 0.
    return se != nullptr ? se->MasterVolume() : 0.0f;
}

int PlayOfficerVoice(int kind, int speakerId, int listenerId, int* messageId) {
    Record("Voice %d %d %d", kind, speakerId, listenerId);
    return PlayOfficerVoiceIds(kind, speakerId, listenerId, messageId);
}

// Does the same work as PlayOfficerVoice; the log label tells the two apart.
int PlayOfficerVoiceKind(int kind, int speakerId, int listenerId, int* messageId) {
    Record("VoiceKind %d %d %d", kind, speakerId, listenerId);
    return PlayOfficerVoiceIds(kind, speakerId, listenerId, messageId);
}

int PlayOfficerVoiceBeside(int kind, int speakerId, int listenerId, int* messageId) {
    Record("VoiceOver %d %d %d", kind, speakerId, listenerId);
    return PlayOfficerVoiceOver(kind, speakerId, listenerId, messageId);
}

int GetOfficerVoiceCueById(int kind, int officerId) {
    Record("VoiceCue %d %d", kind, officerId);
    return GetOfficerVoiceCueOfId(kind, officerId);
}

int PlayVoice(int cue) {
    // Cues outside 0-4014 are left out of the log but still passed on.
    if (cue >= 0 && cue <= kLastVoiceCue) Record("PlayVoice %d", cue);
    return PlayVoiceLine(cue);
}

int RequestVoice(int cue, float volume) {
    Record("RequestVoice %d", cue);
    CVoiceManager* voices = GetActiveVoiceManager();
    return voices != nullptr ? voices->RequestVoice(cue, volume, 0.0f, 0.0f) : -1;
}

void StopVoice(unsigned channelMask, int fadeMs) {
    Record("StopVoice %d %d", static_cast<int>(channelMask), fadeMs);
    CVoiceManager* voices = GetActiveVoiceManager();
    if (voices == nullptr) return;
    for (int channel = 0; channel < CVoiceManager::kChannels; ++channel) {
        // Bit n stands for channel n, so mask 5 stops channels 0 and 2. Bits beyond the last
        // channel have no effect.
        if ((channelMask & (1u << channel)) != 0) voices->StopVoice(channel, fadeMs);
    }
}

void PlayBgm(int track, float volume) {
    Record("Bgm %d", track);
    // Remembered even when no manager exists, so GetCurrentBgm can name the track under a script.
    if (g_streamScript.on) g_streamScript.track = track;
    if (CBgmManager* bgm = GetActiveBgmManager()) (void)bgm->PlayTrack(track, volume);
}

void StopBgm(int fadeMs) {
    Record("StopBgm %d", fadeMs);
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->Stop(fadeMs);
}

void ResumeBgm() {
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->Resume(1000);
}

void SetBgmMasterVolume(float volume) {
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->SetMasterVolume(volume);
}

int GetCurrentBgm() {
    // Gives -1 once the scripted reads are used up, or when no track was requested since the
    // script was set.
    if (g_streamScript.on) return ScriptedBgmPlays() ? g_streamScript.track : -1;
    const CBgmManager* bgm = GetActiveBgmManager();
    return bgm != nullptr ? bgm->Current().track : -1;
}

bool HasBgmTrack(int track) {
    const CBgmManager* bgm = GetActiveBgmManager();
    // False without a manager, which also stops PlaySituationBgm before it requests anything.
    return bgm != nullptr && bgm->HasTrack(track);
}

bool IsBgmPlaying() {
    if (g_streamScript.on) return ScriptedBgmPlays();
    const CBgmManager* bgm = GetActiveBgmManager();
    return bgm != nullptr && bgm->IsPlaying();
}

std::uint32_t GetBgmStreamState() {
    if (g_streamScript.on) {
        if (!ScriptedBgmPlays()) return 0;
        // This function alone uses up reads. With reads 2, two calls return the state and the
        // third returns 0; IsBgmPlaying is already false after the second. A count of -1 is never
        // lowered, so it lasts until the script is replaced or cleared.
        if (g_streamScript.reads > 0) --g_streamScript.reads;
        return g_streamScript.state;
    }
    const CBgmManager* bgm = GetActiveBgmManager();
    vhsl::CStreamPlayer* player = bgm != nullptr ? bgm->Player() : nullptr;
    return player != nullptr ? player->GetState() : 0;
}

// Replaces the whole script and forgets the remembered track, so PlayBgm must come after it for
// GetCurrentBgm to report one.
void ScriptBgmStream(std::uint32_t state, int reads) { g_streamScript = SBgmStreamScript{true, state, reads, -1}; }
void ClearBgmStreamScript() { g_streamScript = SBgmStreamScript{}; }

void StopSeCategory(int category, int mode, int fadeMs) {
    Record("StopSeCategory %d %d %d", category, mode, fadeMs);
    CSeManager* se = GetActiveSeManager();
    // A negative time is refused here, before the cast to unsigned below could turn it into a very
    // long fade.
    if (se == nullptr || category < 0 || category >= CSeManager::kCategories || fadeMs < 0) return;
    (void)se->Player()->StopCategory(static_cast<std::uint32_t>(category), static_cast<std::uint32_t>(mode),
                                     static_cast<std::uint32_t>(fadeMs));
}

void StartSoundLog() {
    g_log.clear();
    g_logging = true;
}

std::vector<std::string> TakeSoundLog() {
    std::vector<std::string> log;
    // The swap empties the log but leaves logging on, so a later call returns just the lines added
    // since.
    log.swap(g_log);
    return log;
}

// Lines not yet taken are discarded, so call TakeSoundLog first.
void StopSoundLog() {
    g_logging = false;
    g_log.clear();
}


