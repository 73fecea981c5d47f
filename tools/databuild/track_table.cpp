/*
 * Turns a track manifest into two outputs that must agree: the table that maps tracks to file
 * numbers, and the music files under those numbers. Both builders read their input through
 * ReadManifests, but only BuildDemoMusic also loads the streams, whose bytes it wraps and writes
 * out. TrackFilePath decides where each file goes. Errors travel up as false with a message.
 */
#include "tools/databuild/track_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/sound_list_writer.h"
#include "tools/databuild/stream_manifest.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

// Used for the music files only; the table's manifest comes from its entry's argument, so the two
// outputs match only if both name the same tracks.
constexpr const char* kTrackManifest = "sounds/tracks.txt";
constexpr const char* kStreamManifest = "sounds/streams.txt";

// Returns false so that a caller can set the message and fail in one statement; a null error is
// accepted.
bool TrackFail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// A null streams pointer means that only the tracks are wanted, and the stream manifest is then
// not opened.
bool ReadManifests(const std::string& demoFolder, const std::string& trackFile, std::vector<DemoTrack>& tracks,
                   std::vector<DemoStream>* streams, std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, trackFile), text)) {
        return TrackFail(error, "cannot read " + trackFile);
    }
    if (!ReadTrackManifest(text, tracks, error)) return false;
    if (streams == nullptr) return true;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, kStreamManifest), text)) {
        return TrackFail(error, std::string("cannot read ") + kStreamManifest);
    }
    return BuildStreamManifest(text, *streams, error);
}

}  // namespace

// Clears the output first; on a bad line it still holds the tracks read before it.
bool ReadTrackManifest(const std::string& text, std::vector<DemoTrack>& out, std::string* error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        DemoTrack t;
        if (!(words >> t.track)) continue;
        std::string rest;
        // The extra read must fail: a fourth word makes the line invalid.
        const bool ok = static_cast<bool>(words >> t.file >> t.stream) && !(words >> rest);
        // The track number picks the range its file number must lie in: track 100 with file 5 is
        // refused, as is track 5 with file 100.
        const bool high = t.track >= 100;
        if (!ok || t.track < 0 || t.track > 199 || t.file < (high ? 100 : 0) || t.file > (high ? 199 : 99)) {
            return TrackFail(error, "line " + std::to_string(number) + ": TRACK FILE STREAM (tracks 0-199, file numbers "
                                   "0-99, 100-199 for tracks 100-199)");
        }
        out.push_back(t);
    }
    return true;
}

// Rows are addressed by track number, so the manifest's lines may come in any order. If a track is
// listed twice, the later line wins.
std::string WriteTrackTable(const std::vector<DemoTrack>& tracks) {
    XlsWriter writer({kXlsColumnU16, kXlsColumnU16});
    int rows = 0;
    // A highest track of 5 gives six rows; no tracks give none.
    for (const DemoTrack& t : tracks) rows = std::max(rows, t.track + 1);
    // Every row starts as 0xFFFF, which is -1 in 16 bits, so gaps between tracks read as having no
    // file once the named rows are overwritten below.
    for (int i = 0; i < rows; ++i) {
        const std::size_t row = writer.AddRow();
        (void)writer.SetInt(row, 0, 0xFFFF);
        (void)writer.SetInt(row, 1, 0xFFFF);
    }
    for (const DemoTrack& t : tracks) {
        (void)writer.SetInt(static_cast<std::size_t>(t.track), 0, t.file);
        (void)writer.SetInt(static_cast<std::size_t>(t.track), 1, 0);
    }
    std::string image;
    (void)writer.Build(&image);
    return image;
}

// Expects file numbers in the ranges the parser enforces.
std::string TrackFilePath(const DemoTrack& track) {
    char name[40];
    if (track.track >= 100) {
        // File number 100 gives res/D00831.bin.
        std::snprintf(name, sizeof name, "res/D%05d.bin", track.file + 731);
    } else {
        // Prints the tens and units digits separately, so file number 7 becomes bgm/BGM07.g1l.
        std::snprintf(name, sizeof name, "bgm/BGM%d%d.g1l", (track.file / 10) % 10, track.file % 10);
    }
    return name;
}

// Takes the manifest's path, relative to the demo folder, as its one argument. Stream names are
// not checked here; an unknown one only shows up in BuildDemoMusic.
bool BuildTrackTable(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error) {
    if (args.size() != 1) return TrackFail(error, "bgm_table <track manifest>");
    std::vector<DemoTrack> tracks;
    if (!ReadManifests(demoFolder, args[0], tracks, nullptr, error)) return false;
    *bytes = WriteTrackTable(tracks);
    return true;
}

bool BuildDemoMusic(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    std::vector<DemoTrack> tracks;
    std::vector<DemoStream> streams;
    if (!ReadManifests(demoFolder, kTrackManifest, tracks, &streams, error)) return false;
    // The music list is read from file number 1, named by a track or not.
    if (!tracks.empty()) tracks.push_back(DemoTrack{1, 1, tracks.front().stream});
    for (const DemoTrack& t : tracks) {
        // Streams are matched by exact name. A missing one stops the build, and files written for
        // earlier tracks stay on disk.
        const auto s = std::find_if(streams.begin(), streams.end(), [&t](const DemoStream& d) { return d.name == t.stream; });
        if (s == streams.end()) return TrackFail(error, "track " + std::to_string(t.track) + ": no stream " + t.stream);
        const std::string path = platform::JoinPath(outFolder, TrackFilePath(t));
        const std::vector<std::uint8_t> file = WriteMusicFile(s->bytes);
        // The folder must exist before the write, and the split at track 100 must match the one in
        // TrackFilePath.
        if (!platform::CreateFolders(platform::JoinPath(outFolder, t.track >= 100 ? "res" : "bgm")) ||
            !platform::WriteFileAtomically(path, file.data(), file.size())) {
            return TrackFail(error, "cannot write " + path);
        }
    }
    return true;
}

}  // namespace databuild
