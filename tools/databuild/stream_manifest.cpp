/*
 * Turns a text manifest of synthesised sounds into finished stream files. Each line that is
 * neither blank nor a comment passes through ParseLine, Synthesise and Write, sharing one Line
 * that holds what the text asked for. The first line that fails stops the run, and the entries
 * made before it stay in the output vector. BuildDemoStreams makes every stream in memory before
 * it creates a folder or writes a file, so a bad manifest leaves the output folder as it was.
 */
#include "tools/databuild/stream_manifest.h"

#include <cstdlib>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/stream_writer.h"

namespace databuild {
namespace {

// The whole word must be used up, so "440" passes and "440Hz" fails. The empty check comes first
// because strtod would stop at once on the terminating zero and pass it as 0.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while "010" gives 8. The
// range check matters where unsigned long is wider than 32 bits. On failure the output keeps its
// earlier value.
bool ParseWord(const std::string& text, std::uint32_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0' || value > 0xFFFFFFFFul) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// One manifest line. Six words are required; the numbers and keys after them are optional and
// otherwise keep these defaults. Write reads the loop fields for the wav forms, the comments for
// "ogg" and "vovs", the head for "vovs" and the bit rate for "xwma"; in other forms they have no
// effect.
struct Line {
    std::string name;
    std::string form;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t frames = 0;
    std::string sound;
    std::vector<double> arguments;
    double amplitude = 0.5;
    std::vector<std::string> comments;
    bool loop = false;
    std::uint32_t loopFrom = 0;
    std::uint32_t loopTo = 0;
    bool samplerAfter = false;
    StreamHeadSpec head;
    std::uint32_t bitRate = 128000;
};

// The token must contain '='. It is split at the first one, so "comment=LOOP=44100" gives the key
// "comment" and the value "LOOP=44100".
bool ParseKey(const std::string& token, Line& line) {
    const std::size_t eq = token.find('=');
    const std::string key = token.substr(0, eq);
    const std::string value = token.substr(eq + 1);
    std::uint32_t word = 0;
    if (key == "comment") {
        line.comments.push_back(value);
        return true;
    }
    if (key == "amplitude") return ParseNumber(value, line.amplitude);
    // The assignment is also the result: any value but "after" fails the line.
    if (key == "smpl") return (line.samplerAfter = value == "after");
    if (key == "loop") {
        const std::size_t dash = value.find('-');
        // "loop=100-2000" gives the frames 100 and 2000; a missing dash or a bad number on either
        // side fails the line.
        line.loop = dash != std::string::npos && ParseWord(value.substr(0, dash), line.loopFrom) &&
                    ParseWord(value.substr(dash + 1), line.loopTo);
        return line.loop;
    }
    // The keys left all take a number, so it is parsed once here, before the key itself is known
    // to be valid.
    if (!ParseWord(value, word)) return false;
    if (key == "loopstart") line.head.loopStart = word;
    else if (key == "flags") line.head.flags = word;
    else if (key == "mask") line.head.channelMask = word;
    else if (key == "groups") line.head.channelGroups = static_cast<std::uint8_t>(word);
    else if (key == "bitrate") line.bitRate = word;
    else return false;
    return true;
}

// For example, "beep.wav wav16 2 48000 96000 tone 440 amplitude=0.25" gives two channels, 96000
// frames (two seconds), the argument 440 and an amplitude of 0.25.
bool ParseLine(const std::string& text, Line& line) {
    std::istringstream in(text);
    std::string channels, rate, frames;
    if (!(in >> line.name >> line.form >> channels >> rate >> frames >> line.sound)) return false;
    if (!ParseWord(channels, line.channels) || !ParseWord(rate, line.rate) || !ParseWord(frames, line.frames)) return false;
    // A rate of zero must not get through, since the synthesis and the sampler chunk divide by it.
    // The limit of nine also lets the channel count be narrowed to 16 bits later without loss.
    if (line.channels == 0 || line.channels > 9 || line.rate == 0 || line.frames == 0) return false;
    for (std::string token; in >> token;) {
        double number = 0.0;
        // Tokens with '=' are keys and the rest must be numbers, so the two may be mixed; only the
        // order of the numbers among themselves counts.
        if (token.find('=') != std::string::npos) {
            if (!ParseKey(token, line)) return false;
        } else if (ParseNumber(token, number)) {
            line.arguments.push_back(number);
        } else {
            return false;
        }
    }
    // The name is joined to the output folder later, so a '/' or ".." anywhere in it fails the
    // line.
    return line.name.find('/') == std::string::npos && line.name.find("..") == std::string::npos;
}

// The count of arguments must match exactly: a frequency for "tone", the two end frequencies for
// "sweep", a seed for "noise".
bool Synthesise(const Line& line, std::vector<float>& out) {
    const auto channels = static_cast<std::uint16_t>(line.channels);
    if (line.sound == "tone" && line.arguments.size() == 1) {
        out = SynthTone(line.frames, channels, line.rate, line.arguments[0], line.amplitude);
    } else if (line.sound == "sweep" && line.arguments.size() == 2) {
        out = SynthSweep(line.frames, channels, line.rate, line.arguments[0], line.arguments[1], line.amplitude);
    } else if (line.sound == "noise" && line.arguments.size() == 1) {
        out = SynthNoise(line.frames, channels, static_cast<std::uint32_t>(line.arguments[0]), line.amplitude);
    } else {
        return false;
    }
    return true;
}

// "wavext24" shows the parsing of the wav forms: "wav" is cut off, "ext" sets the extensible
// header, and "24" is left as the sample width.
bool Write(const Line& line, const std::vector<float>& sound, std::vector<std::uint8_t>& out) {
    const auto channels = static_cast<std::uint16_t>(line.channels);
    if (line.form.rfind("wav", 0) == 0) {
        WaveSpec waveFormat;
        waveFormat.channels = channels;
        waveFormat.rate = line.rate;
        std::string width = line.form.substr(3);
        if (width.rfind("ext", 0) == 0) {
            waveFormat.extensible = true;
            width = width.substr(3);
        }
        waveFormat.isFloat = width == "float";
        // atoi gives 0 for text that is no number, which the width check below then refuses; a
        // bare "wav" fails this way.
        waveFormat.bits = waveFormat.isFloat ? 32 : static_cast<std::uint16_t>(std::atoi(width.c_str()));
        if (waveFormat.bits != 8 && waveFormat.bits != 16 && waveFormat.bits != 24 && waveFormat.bits != 32)
            return false;
        if (line.loop) waveFormat.loop = WaveLoop{line.loopFrom, line.loopTo, line.samplerAfter};
        out = WriteWaveStream(waveFormat, EncodeWaveSamples(sound, waveFormat.bits, waveFormat.isFloat));
    } else if (line.form == "ogg" || line.form == "vovs") {
        const std::vector<std::uint8_t> ogg = EncodeOggVorbis(sound, channels, line.rate, line.comments);
        // An empty result is how the encoder reports a refused channel count or rate.
        if (ogg.empty()) return false;
        out = line.form == "ogg" ? ogg : WriteVovsStream(ogg, line.head);
    } else if (line.form == "xwma") {
        const platform::audio::WmaStream stream = EncodeWmaStream(ToPcm16(sound), channels, line.rate, line.bitRate);
        if (stream.packets.empty()) return false;
        // The frame count lets the writer end the last packet's count at the sound's true length.
        out = WriteXwmaStream(stream, line.frames);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool BuildStreamManifest(const std::string& text, std::vector<DemoStream>& out, std::string* error) {
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before the skip, so that the number in an error message is the line's place in
        // the text.
        ++number;
        // '\r' counts as blank, so that empty lines of a text with CRLF endings are skipped too.
        const std::size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        Line line;
        std::vector<float> sound;
        DemoStream stream;
        // The order matters: each step uses what the one before it filled in, and the first
        // failure stops the chain.
        if (!ParseLine(raw, line) || !Synthesise(line, sound) || !Write(line, sound, stream.bytes)) {
            if (error != nullptr) *error = "stream manifest line " + std::to_string(number) + ": cannot make " + raw;
            return false;
        }
        stream.name = line.name;
        out.push_back(std::move(stream));
    }
    return true;
}

bool BuildDemoStreams(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    std::string text;
    const std::string manifest = platform::JoinPath(demoFolder, "sounds/streams.txt");
    if (!platform::ReadWholeFile(manifest, text)) {
        if (error != nullptr) *error = "cannot read " + manifest;
        return false;
    }
    std::vector<DemoStream> streams;
    if (!BuildStreamManifest(text, streams, error)) return false;
    const std::string folder = platform::JoinPath(outFolder, "sound");
    if (!platform::CreateFolders(folder)) {
        if (error != nullptr) *error = "cannot make " + folder;
        return false;
    }
    for (const DemoStream& s : streams) {
        // Files already written stay in place when a later one fails.
        if (!platform::WriteFileAtomically(platform::JoinPath(folder, s.name), s.bytes.data(), s.bytes.size())) {
            if (error != nullptr) *error = "cannot write " + s.name;
            return false;
        }
    }
    return true;
}

}  // namespace databuild
