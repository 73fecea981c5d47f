/*
 * Turns the text of a sound manifest into wave banks and packs them into one run of bytes for the
 * data archive. BuildSoundEffectPack reads the file, ReadBankManifest walks it line by line, and
 * WriteSoundEffectPack lays out the result. Line order carries the structure: a cue belongs to the
 * latest bank and an entry to the latest cue. Samples are computed while an entry line is read, so
 * the banks already hold their encoded data when they reach the writer. A failing step returns
 * false with a reason in error, which must not be null.
 */
#include "tools/databuild/bank_manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/audio_format.h"
#include "platform/file.h"
#include "tools/databuild/sound_writer.h"

namespace databuild {

namespace {

// An empty string is refused first because strtod would consume nothing, leave end on the
// terminator and pass it as 0. The whole text must be a number: "200" is accepted, "200ms" stops
// at the m and fails.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// Splits "key=value"; false for a plain word.
bool SplitKey(const std::string& word, std::string& key, double& value) {
    // "ms=250" gives the key "ms" and the value 250. A value that is no number, as in "ms=long",
    // also returns false, so ReadCue and ReadEntry report the whole word as unknown.
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    return ParseNumber(word.substr(eq + 1), value);
}

// Returns mono samples. The argument is a frequency for "tone" and "click" and a seed for any
// other name, which falls through to noise; ReadEntry has already limited the names to those
// three.
std::vector<std::int16_t> Synthesise(const std::string& sound, double argument, std::uint32_t frames,
                                     std::uint32_t rate, double amplitude) {
    if (sound == "tone") return MakeTone(frames, 1, rate, argument, amplitude);
    std::vector<std::int16_t> out(frames);
    if (sound == "click") {
        // A short decaying burst at the given pitch.
        for (std::uint32_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The envelope exp(-200 t) is down to about 37 percent after 5 ms and 1 percent after
            // 23 ms, so the rest of a longer click is nearly silent.
            out[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::exp(-t * 200.0) *
                                                           std::sin(2.0 * 3.14159265358979 * argument * t)));
        }
        return out;
    }
    // A linear congruential generator on wrapping unsigned arithmetic: the same seed gives the
    // same samples, so an unchanged manifest builds the same noise again.
    std::uint32_t state = static_cast<std::uint32_t>(argument);
    for (std::int16_t& s : out) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, 0 to 16777215, divided by 2^23 and lowered by 1 span -1 to
        // just below 1. The low 8 bits are dropped because they repeat with short periods in such
        // a generator.
        const double unit = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        s = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * unit));
    }
    return out;
}

// Expects words to stand just past the "cue" keyword. The words may come in any order, since the
// flag words set single bits and mode replaces just its own two.
bool ReadCue(std::istringstream& words, WaveBankCue& cue, std::string* error) {
    std::string word;
    while (words >> word) {
        std::string key;
        double value = 0.0;
        if (word == "choose") {
            cue.flags |= 1u << 5;
        } else if (word == "donotsteal") {
            cue.flags |= 1u << 4;
        } else if (word == "owntable") {
            cue.flags |= 1u << 14;
        } else if (SplitKey(word, key, value)) {
            // Fractions are cut off, so priority=3.7 stores 3. For mode, the low two bits go to
            // bits 12-13: mode=2 sets 0x2000 and leaves the bits of choose, donotsteal and
            // owntable alone.
            const auto v = static_cast<std::uint32_t>(value);
            if (key == "priority") cue.priority = static_cast<std::uint8_t>(v);
            else if (key == "limit") cue.limit = static_cast<std::uint8_t>(v);
            else if (key == "group") cue.group = static_cast<std::uint8_t>(v);
            else if (key == "grouplimit") cue.groupLimit = static_cast<std::uint8_t>(v);
            else if (key == "variations") cue.variations = static_cast<std::uint8_t>(v);
            else if (key == "mode") cue.flags = static_cast<std::uint16_t>((cue.flags & ~0x3000u) | ((v & 3u) << 12));
            else if (key == "fadein") cue.fadeIn = v;
            else if (key == "release") cue.release = v;
            else if (key == "duration") cue.duration = v;
            else {
                *error = "unknown cue key " + key;
                return false;
            }
        } else {
            *error = "unknown cue word " + word;
            return false;
        }
    }
    return true;
}

// The loop collects the keys and the samples are made after it, so rate, ms and amplitude can
// stand in any order on the line.
bool ReadEntry(std::istringstream& words, WaveBankEntry& entry, std::string* error) {
    std::string sound;
    double argument = 0.0;
    std::string argumentText;
    if (!(words >> sound >> argumentText) || !ParseNumber(argumentText, argument) ||
        (sound != "tone" && sound != "click" && sound != "noise")) {
        *error = "entry tone HZ | click HZ | noise SEED, then keys";
        return false;
    }
    double ms = 200.0;
    double amplitude = 0.5;
    bool adpcm = false;
    bool loop = false;
    double loopStartMs = 0.0;
    std::string word;
    while (words >> word) {
        std::string key;
        double value = 0.0;
        if (word == "adpcm") {
            adpcm = true;
        } else if (word == "stereo") {
            entry.channels = 2;
        } else if (SplitKey(word, key, value)) {
            // For loop, the key's presence turns looping on and its value gives the start, so
            // loop=0 loops from the first frame.
            if (key == "ms") ms = value;
            else if (key == "amplitude") amplitude = value;
            else if (key == "rate") entry.rate = static_cast<std::uint32_t>(value);
            else if (key == "loop") loop = true, loopStartMs = value;
            else if (key == "variation") entry.variation = static_cast<std::uint8_t>(value);
            else if (key == "volume") entry.volume = static_cast<float>(value);
            else if (key == "pitch") entry.pitch = static_cast<float>(value);
            else if (key == "pan") entry.pan = static_cast<float>(value);
            else if (key == "speaker") entry.speaker = static_cast<std::uint32_t>(value);
            else if (key == "delay") entry.delay = static_cast<std::uint32_t>(value);
            else {
                *error = "unknown entry key " + key;
                return false;
            }
        } else {
            *error = "unknown entry word " + word;
            return false;
        }
    }
    // Checked before synthesis, where the rate is a divisor and rate times length sets the buffer
    // size. A 20-bit rate and at most a minute give about 63 million frames, which fits the 32-bit
    // count.
    if (entry.rate == 0 || entry.rate > 0xFFFFF || ms <= 0.0 || ms > 60000.0) {
        *error = "entry rate or length out of range";
        return false;
    }
    // For example, rate=22050 and ms=200 give 4410 frames.
    auto frames = static_cast<std::uint32_t>(std::lround(entry.rate * ms / 1000.0));
    if (adpcm) {
        const std::uint16_t align = 256;
        entry.codec = 1;
        entry.blockAlign = align;
        entry.samplesPerBlock = static_cast<std::uint16_t>(platform::audio::AdpcmSamplesPerBlock(align, 1));
        // Rounds up to whole blocks before synthesis, so the last block is filled with real sound
        // instead of padding. If a block held 500 samples, 8820 frames would become 9000.
        frames = (frames + entry.samplesPerBlock - 1) / entry.samplesPerBlock * entry.samplesPerBlock;
        entry.data = EncodeAdpcm(Synthesise(sound, argument, frames, entry.rate, amplitude), 1, align);
    } else {
        std::vector<std::int16_t> samples = Synthesise(sound, argument, frames, entry.rate, amplitude);
        if (entry.channels == 2) {
            std::vector<std::int16_t> both(samples.size() * 2);
            // Writes the mono sample to both channels of a frame, interleaved; the data doubles
            // but the frame count stays the same.
            for (std::size_t i = 0; i < samples.size(); ++i) both[2 * i] = both[2 * i + 1] = samples[i];
            samples = both;
        }
        entry.data = PcmBytes(samples);
    }
    // Counts frames, not bytes or single samples, and includes the rounding up done for ADPCM.
    entry.length = frames;
    if (loop) {
        entry.flags |= 1u;
        // Milliseconds become a frame index: loop=100 at rate=22050 starts at frame 2205.
        entry.loopStart = static_cast<std::uint32_t>(std::lround(entry.rate * loopStartMs / 1000.0));
    }
    return true;
}

}  // namespace

// On false, out may still hold the banks read up to the bad line, so use it only after true.
bool ReadBankManifest(const std::string& text, std::vector<DemoBank>& out, std::string* error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so an error names the line as an
        // editor shows it.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::string why;
        bool ok = true;
        if (kind == "bank") {
            DemoBank bank;
            std::string word;
            double category = -1.0;
            // The tests run left to right, so category is compared only once it has been parsed.
            // Accepted values start at 0 and stay below 64.
            ok = (words >> word) && ParseNumber(word, category) && category >= 0 && category < 64;
            while (ok && words >> word) {
                std::string key;
                double value = 0.0;
                ok = SplitKey(word, key, value);
                if (!ok) break;
                if (key == "priority") bank.bank.priorityBias = static_cast<std::uint8_t>(value);
                else if (key == "volume") bank.bank.volume = static_cast<float>(value);
                else if (key == "output") bank.bank.outputCode = static_cast<std::uint32_t>(value);
                else ok = false;
            }
            if (!ok) why = "bank CATEGORY [priority=N] [volume=F] [output=N]";
            bank.category = static_cast<std::uint32_t>(category);
            out.push_back(bank);
        } else if (kind == "cue" || kind == "empty") {
            if (out.empty()) {
                why = "a cue before any bank";
                ok = false;
            } else if (kind == "empty") {
                // Adds a cue without a value, which still takes a place in the list: after "cue",
                // "empty", "cue" the last one has index 2.
                out.back().bank.cues.emplace_back();
            } else {
                WaveBankCue cue;
                ok = ReadCue(words, cue, &why);
                out.back().bank.cues.emplace_back(cue);
            }
        } else if (kind == "entry") {
            // The order matters: back() may be called only on a list that has elements. The last
            // test refuses an entry that follows an "empty" line.
            if (out.empty() || out.back().bank.cues.empty() || !out.back().bank.cues.back()) {
                why = "an entry outside a cue";
                ok = false;
            } else {
                WaveBankEntry entry;
                ok = ReadEntry(words, entry, &why);
                out.back().bank.cues.back()->entries.push_back(entry);
            }
        } else {
            why = "unknown line " + kind;
            ok = false;
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> WriteSoundEffectPack(const std::vector<DemoBank>& banks) {
    std::uint32_t categories = 0;
    for (const DemoBank& b : banks) categories = std::max(categories, b.category + 1);
    // Two slots for each category up to the highest one used. Banks for 0 and 2 give six slots,
    // and the pair of category 1 stays as two items of size 0.
    std::vector<std::vector<std::uint8_t>> items(std::size_t{categories} * 2);
    for (const DemoBank& b : banks) {
        const WrittenWaveBank written = WriteWaveBank(b.bank);
        // The slot comes from the category, not from the order in the manifest; if two banks name
        // the same category, the later one replaces the earlier.
        items[2 * b.category] = WrapBankFile("_HBW", written.block);
        items[2 * b.category + 1] = WrapBankFile("_DBW", written.waveData);
    }
    const auto count = static_cast<std::uint32_t>(items.size());
    // Reserves the count and the whole table first, to be filled in as the items are placed. With
    // six items that is 52 bytes, so the first item starts at 64.
    std::vector<std::uint8_t> pack(4 + 8 * std::size_t{count});
    std::memcpy(pack.data(), &count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Items start on 16-byte boundaries.
        pack.resize((pack.size() + 15) & ~std::size_t{15}, 0);
        const auto offset = static_cast<std::uint32_t>(pack.size());
        const auto size = static_cast<std::uint32_t>(items[i].size());
        // data() is fetched anew each time because the resize and insert in this loop can move the
        // buffer.
        std::memcpy(pack.data() + 4 + 8 * i, &offset, 4);
        std::memcpy(pack.data() + 8 + 8 * i, &size, 4);
        pack.insert(pack.end(), items[i].begin(), items[i].end());
    }
    return pack;
}

bool BuildSoundEffectPack(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (args.size() != 1) {
        *error = "se_pack <manifest>";
        return false;
    }
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), text)) {
        *error = "cannot read " + args[0];
        return false;
    }
    std::vector<DemoBank> banks;
    if (!ReadBankManifest(text, banks, error)) return false;
    const std::vector<std::uint8_t> pack = WriteSoundEffectPack(banks);
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
