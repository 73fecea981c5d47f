/*
 * Writes sound lists and music files as little-endian bytes, and builds a music file from a named
 * stream of a demo manifest. BuildMusicList finds the stream and WriteMusicFile places it behind a
 * one-entry list made by WriteSoundList.
 */
#include "tools/databuild/sound_list_writer.h"

#include <cstring>

#include "platform/file.h"
#include "tools/databuild/stream_manifest.h"

namespace databuild {

namespace {

// Overwrites in place, so the vector must already reach at + 4.
void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> WriteSoundList(const std::vector<std::uint32_t>& offsets, std::uint32_t total) {
    // The buffer starts zeroed, and the word at 16 is left that way. One offset gives 24 + 4 = 28
    // bytes, the size stored at 12.
    std::vector<std::uint8_t> out(24 + 4 * offsets.size(), 0);
    std::memcpy(out.data(), "_L1G0000", 8);
    PutWord(out, 8, total);
    PutWord(out, 12, static_cast<std::uint32_t>(out.size()));
    PutWord(out, 20, static_cast<std::uint32_t>(offsets.size()));
    for (std::size_t i = 0; i < offsets.size(); ++i) PutWord(out, 24 + 4 * i, offsets[i]);
    return out;
}

std::vector<std::uint8_t> WriteMusicFile(const std::vector<std::uint8_t>& stream) {
    // The total covers the padding as well: a 100-byte stream gives 32 + 100 = 132.
    const auto total = static_cast<std::uint32_t>(kMusicStreamOffset + stream.size());
    std::vector<std::uint8_t> out = WriteSoundList({kMusicStreamOffset}, total);
    // The list ends at 28; four zero bytes bring the stream to the offset that entry 0 names.
    out.resize(kMusicStreamOffset, 0);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

bool BuildMusicList(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                    std::string* error) {
    if (args.size() != 2) {
        *error = "music_list <stream manifest> <stream file>";
        return false;
    }
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), text)) {
        *error = "cannot read " + args[0];
        return false;
    }
    std::vector<DemoStream> streams;
    if (!BuildStreamManifest(text, streams, error)) return false;
    for (const DemoStream& s : streams) {
        // The first stream with the name wins, should the manifest hold several.
        if (s.name != args[1]) continue;
        const std::vector<std::uint8_t> file = WriteMusicFile(s.bytes);
        bytes->assign(file.begin(), file.end());
        return true;
    }
    *error = "no stream " + args[1] + " in " + args[0];
    return false;
}

}  // namespace databuild
