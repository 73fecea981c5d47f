// The demo's spoken lines: short sweeps, one per clip of demo/sounds/voices.txt, and the voice
// packs that name them by voice number (archive entries 34 and 35, one per voice language), in the
// pack format the voice manager reads item by item: a 32-bit count, (offset, size) per voice
// number counted from the start of the entry, then the clips. Many voice numbers share one clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct VoiceClip {
    std::string name;
    double fromHz = 0.0;
    double toHz = 0.0;
    std::uint32_t frames = 0;
};

// Voice numbers first..last speak the clips in turn.
struct VoiceCueRange {
    int first = 0;
    int last = 0;
    std::vector<std::string> clips;
};

struct VoiceManifest {
    std::vector<VoiceClip> clips;
    std::vector<VoiceCueRange> ranges;
    std::string fallback;  // the clip of entry 36
};

// Lines "clip NAME FROM_HZ TO_HZ FRAMES", "cues FIRST LAST CLIP...", "fallback CLIP"; '#' starts
// a comment.
[[nodiscard]] bool ReadVoiceManifest(const std::string& text, VoiceManifest& out, std::string* error);
// A 16-bit mono WAVE stream at 48 kHz of the clip; language 1 speaks a fifth higher.
[[nodiscard]] std::string VoiceClipStream(const VoiceClip& clip, int language);
// The pack of a language: items up to the highest voice number named, the unnamed ones empty.
[[nodiscard]] std::string WriteVoicePack(const VoiceManifest& manifest, int language);

// The entry kinds "voice_pack <manifest> <language 0|1>" and "voice_fallback <manifest>".
[[nodiscard]] bool BuildVoicePack(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);
[[nodiscard]] bool BuildVoiceFallback(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);

}  // namespace databuild
