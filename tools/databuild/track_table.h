// The music track table (archive entry 32: a typed table whose rows hold a track's file number
// and a second value, both 16-bit) and the demo music files it names: "bgm/BGM%d%d.g1l" beside the
// game, and "res/D%05d.bin" (file number + 731) for tracks 100-199.
#pragma once

#include <string>
#include <vector>

namespace databuild {

struct DemoTrack {
    int track = 0;   // 0-199
    int file = 0;    // file number, 0-99 (100-199 for tracks 100-199)
    std::string stream;  // a stream of demo/sounds/streams.txt
};

// "TRACK FILE STREAM" lines ('#' comments); false with a message on a bad line.
[[nodiscard]] bool ReadTrackManifest(const std::string& text, std::vector<DemoTrack>& out, std::string* error);
// Rows 0 to the highest track; a row without a track holds -1, -1.
[[nodiscard]] std::string WriteTrackTable(const std::vector<DemoTrack>& tracks);
// The file a track's music is read from, relative to the game's folder.
[[nodiscard]] std::string TrackFilePath(const DemoTrack& track);

// The entry kind "bgm_table <track manifest>".
[[nodiscard]] bool BuildTrackTable(const std::string& demoFolder, const std::vector<std::string>& args,
                                   std::string* bytes, std::string* error);
// Writes every track's music file, and the music list's file (file number 1), into outFolder.
[[nodiscard]] bool BuildDemoMusic(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
