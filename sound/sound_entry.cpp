#include "sound/sound_entry.h"

#include <cstdio>

#include "app/call_log.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;
int g_voiceCue = -1;
constexpr int kOfficerCount = 1300;
constexpr int kLastVoiceCue = 4014;  // the cue a test gives every officer; -1 for none

// The message of a voice line's text: cue + 49284 for cues 717-4014, else 50000; -1 without a cue.
int VoiceLineMessage(int cue) {
    if (cue < 0) return -1;
    return cue >= 717 && cue <= 4014 ? cue + 49284 : 50000;
}

void Record(const char* format, int a, int b = 0, int c = 0) {
    if (!g_logging && !IsTraceLogOn()) return;
    char line[64];
    std::snprintf(line, sizeof line, format, a, b, c);
    TraceLine(line);
    if (g_logging) g_log.emplace_back(line);
}

}  // namespace

void PlaySe(int seId) { Record("Se %d", seId); }

void PlaySe3D(int seId, float x, float, float z) { Record("Se3D %d %d %d", seId, static_cast<int>(x), static_cast<int>(z)); }

void PlayOfficerVoice(int situation, int officer, int otherOfficer, int* messageId) {
    Record("Voice %d %d %d", situation, officer, otherOfficer);
    if (messageId != nullptr) *messageId = VoiceLineMessage(g_voiceCue);
}

void PlayOfficerVoiceKind(int situation, int officer, int otherOfficer, int* messageId) {
    Record("VoiceKind %d %d %d", situation, officer, otherOfficer);
    if (messageId != nullptr) *messageId = -1;
}

int GetOfficerVoiceCueById(int situation, int officerId) {
    Record("VoiceCue %d %d", situation, officerId);
    return officerId >= 0 && officerId < kOfficerCount ? g_voiceCue : -1;
}

int PlayVoice(int cue) {
    if (cue < 0 || cue > kLastVoiceCue) return -1;
    Record("PlayVoice %d", cue);
    return -1;
}

int RequestVoice(int cue, float) {
    Record("RequestVoice %d", cue);
    return -1;
}

void PlayBgm(int track, float) { Record("Bgm %d", track); }

void StopBgm(int fadeMs) { Record("StopBgm %d", fadeMs); }

void StopSeCategory(int category, int mode, int fadeMs) {
    Record("StopSeCategory %d %d %d", category, mode, fadeMs);
}

void StartSoundLog() {
    g_log.clear();
    g_logging = true;
}

std::vector<std::string> TakeSoundLog() {
    std::vector<std::string> log;
    log.swap(g_log);
    return log;
}

void StopSoundLog() {
    g_logging = false;
    g_log.clear();
}

void PlaySituationBgm() {}

void SetOfficerVoiceCue(int cue) { g_voiceCue = cue; }
