/*
 * Turns a text manifest of tone sweeps into the bytes of a voice pack, or of the single fallback
 * clip. The two Build functions check their arguments, load the manifest from the demo folder and
 * have it parsed into clips, cue ranges and a fallback name. Each clip used is synthesised as a
 * WAVE stream, and the pack writer puts the streams behind an index by voice number. Clips are
 * looked up by name, so a clip line has to stand above the lines that use it.
 */
#include "tools/databuild/voice_pack.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/stream_writer.h"

namespace databuild {

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr int kLastVoice = 4014;

// The constant false lets a caller set the message and fail in one statement; with a null error
// the message is dropped.
bool VoicePackFail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// Overwrites in place, in the host's byte order, so the string must already reach at + 4.
void PutWord(std::string& out, std::size_t at, std::uint32_t value) { std::memcpy(&out[at], &value, 4); }

// The pointer leads into the manifest's own vector and holds only until that vector changes. Of
// clips sharing a name, the first is found.
const VoiceClip* FindClip(const VoiceManifest& m, const std::string& name) {
    const auto it = std::find_if(m.clips.begin(), m.clips.end(), [&name](const VoiceClip& c) { return c.name == name; });
    return it != m.clips.end() ? &*it : nullptr;
}

bool ReadManifestFile(const std::string& demoFolder, const std::string& file, VoiceManifest& m, std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, file), text)) return VoicePackFail(error, "cannot read " + file);
    return ReadVoiceManifest(text, m, error);
}

}  // namespace

bool ReadVoiceManifest(const std::string& text, VoiceManifest& out, std::string* error) {
    // After a fault, out keeps what was read from the lines before it.
    out = VoiceManifest{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        // Blank and comment-only lines are skipped but still counted, so messages give the line's
        // number in the file.
        if (!(words >> kind)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (kind == "clip") {
            VoiceClip c;
            // A count of -5 wraps to 4294967291 when read as unsigned and fails the upper bound.
            if (!(words >> c.name >> c.fromHz >> c.toHz >> c.frames) || c.frames == 0 || c.frames > 100000) {
                return VoicePackFail(error, where + "clip NAME FROM_HZ TO_HZ FRAMES (1-100000 frames)");
            }
            out.clips.push_back(c);
        } else if (kind == "cues") {
            VoiceCueRange r;
            std::string clip;
            if (!(words >> r.first >> r.last) || r.first < 0 || r.last < r.first || r.last > kLastVoice) {
                return VoicePackFail(error, where + "cues FIRST LAST CLIP... (voice numbers 0-4014)");
            }
            while (words >> clip) {
                // WriteVoicePack relies on this check: it uses the clip found for a name straight
                // away.
                if (FindClip(out, clip) == nullptr) return VoicePackFail(error, where + "no clip " + clip);
                r.clips.push_back(clip);
            }
            if (r.clips.empty()) return VoicePackFail(error, where + "cues without a clip");
            out.ranges.push_back(r);
        } else if (kind == "fallback") {
            if (!(words >> out.fallback) || FindClip(out, out.fallback) == nullptr) {
                return VoicePackFail(error, where + "fallback CLIP (a clip named before)");
            }
        } else {
            return VoicePackFail(error, where + "clip, cues or fallback");
        }
    }
    return true;
}

std::string VoiceClipStream(const VoiceClip& clip, int language) {
    // A ratio of 3 to 2 is a fifth: a sweep from 400 Hz starts at 600 Hz in language 1.
    const double lift = language == 1 ? 1.5 : 1.0;
    const std::vector<float> samples = SynthSweep(clip.frames, 1, kRate, clip.fromHz * lift, clip.toHz * lift, 0.4);
    WaveSpec spec;
    spec.rate = kRate;
    const std::vector<std::uint8_t> bytes = WriteWaveStream(spec, EncodeWaveSamples(samples, 16, false));
    return {bytes.begin(), bytes.end()};
}

std::string WriteVoicePack(const VoiceManifest& manifest, int language) {
    // Starting at -1 makes the count 0 when there are no ranges.
    int last = -1;
    for (const VoiceCueRange& r : manifest.ranges) last = std::max(last, r.last);
    const auto count = static_cast<std::uint32_t>(last + 1);
    std::string pack(4 + 8 * std::size_t{count}, '\0');
    PutWord(pack, 0, count);
    // Each clip once, after the index.
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> sizes;
    for (const VoiceClip& clip : manifest.clips) {
        const std::string stream = VoiceClipStream(clip, language);
        // Offset and size are taken before the padding, so the index gives the stream's true
        // length.
        offsets.push_back(static_cast<std::uint32_t>(pack.size()));
        sizes.push_back(static_cast<std::uint32_t>(stream.size()));
        pack += stream;
        while (pack.size() % 16 != 0) pack.push_back('\0');
    }
    for (const VoiceCueRange& r : manifest.ranges) {
        for (int cue = r.first; cue <= r.last; ++cue) {
            // The clips rotate from the start of the range: "cues 10 12 a b" gives 10 to a, 11 to
            // b and 12 to a. Where ranges overlap, the later one overwrites the index entry.
            const std::string& name = r.clips[static_cast<std::size_t>(cue - r.first) % r.clips.size()];
            const auto clip = static_cast<std::size_t>(FindClip(manifest, name) - manifest.clips.data());
            PutWord(pack, 4 + 8 * static_cast<std::size_t>(cue), offsets[clip]);
            PutWord(pack, 8 + 8 * static_cast<std::size_t>(cue), sizes[clip]);
        }
    }
    return pack;
}

bool BuildVoicePack(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                    std::string* error) {
    if (args.size() != 2 || (args[1] != "0" && args[1] != "1")) return VoicePackFail(error, "voice_pack <manifest> <0|1>");
    VoiceManifest m;
    if (!ReadManifestFile(demoFolder, args[0], m, error)) return false;
    if (m.ranges.empty()) return VoicePackFail(error, "no cues");
    *bytes = WriteVoicePack(m, args[1] == "1" ? 1 : 0);
    return true;
}

bool BuildVoiceFallback(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    if (args.size() != 1) return VoicePackFail(error, "voice_fallback <manifest>");
    VoiceManifest m;
    if (!ReadManifestFile(demoFolder, args[0], m, error)) return false;
    // Without a fallback line the name stays empty, which no parsed clip can match.
    const VoiceClip* clip = FindClip(m, m.fallback);
    if (clip == nullptr) return VoicePackFail(error, "no fallback clip");
    *bytes = VoiceClipStream(*clip, 0);
    return true;
}

}  // namespace databuild
