/*
 * Turns a text source of rivers and coasts into the bytes of a stage sound file. The build entry
 * reads the source from the demo folder, the parser fills a SoundFile from it, and the image
 * function writes that out as a header, two counted point lists and the river lines. A river line
 * holds indices into the first list, so points that rivers share are stored once; coast points
 * collect in the second list. An error gains its line number in the parser and the source's name
 * in the entry.
 */
#include "tools/databuild/stage_sound_writer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/stage_files_writer.h"

namespace databuild {

namespace {

constexpr double kSoundStepsPerCell = 32.0;

// Low byte first by shifting, so the output does not depend on the host's byte order.
void PutSound16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutSound32(std::string& out, std::uint32_t v) {
    PutSound16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutSound16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutSoundPoints(std::string& out, const std::vector<SoundPoint>& points) {
    PutSound32(out, static_cast<std::uint32_t>(points.size()));
    for (const SoundPoint& p : points) {
        PutSound16(out, p.x);
        PutSound16(out, p.z);
    }
}

}  // namespace

std::string SoundFileImage(const SoundFile& file) {
    std::string out = StageHeaderImage("WGTS", "0001");
    PutSoundPoints(out, file.pointsA);
    PutSoundPoints(out, file.pointsB);
    PutSound32(out, static_cast<std::uint32_t>(file.lines.size()));
    for (const SoundLine& line : file.lines) {
        PutSound32(out, line.attribute);
        PutSound32(out, static_cast<std::uint32_t>(line.indices.size()));
        for (std::uint32_t index : line.indices) PutSound32(out, index);
    }
    return out;
}

// 2.5 cells give 80 steps. The negated test also sends NaN to 0, and the cap keeps the cast in
// range: anything from about 2048 cells up becomes 65535.
std::uint16_t SoundPositionSteps(double cells) {
    const double steps = std::round(cells * kSoundStepsPerCell);
    if (!(steps > 0.0)) return 0;
    return static_cast<std::uint16_t>(std::min(steps, 65535.0));
}

// The file is cleared first, but a failure leaves in it whatever the earlier lines added.
bool ParseSoundSource(const std::string& text, SoundFile* file, std::string* error) {
    *file = {};
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string what;
        if (!(words >> what)) continue;
        const auto fail = [error, lineNo](const std::string& why) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::uint32_t attribute = 0;
        if (what == "river" && !(words >> attribute)) return fail("river <attribute> <x> <z> <x> <z> ...");
        if (what != "river" && what != "coast") return fail("unknown statement " + what);
        std::vector<SoundPoint> points;
        double x = 0.0;
        double z = 0.0;
        while (words >> x) {
            if (!(words >> z)) return fail("a point without its z");
            points.push_back({SoundPositionSteps(x), SoundPositionSteps(z)});
        }
        // The loop ends on any failed read; eof tells a line that ran out from a stop at a bad
        // word.
        if (!words.eof()) return fail("not a number");
        if (what == "coast") {
            file->pointsB.insert(file->pointsB.end(), points.begin(), points.end());
            continue;
        }
        if (points.size() < 2) return fail("a river line needs two points or more");
        SoundLine river;
        river.attribute = attribute;
        for (const SoundPoint& p : points) {
            // Points are compared after rounding to steps, so x values of 1.0 and 1.01 cells (both
            // 32) can share an entry.
            const auto same = [&p](const SoundPoint& q) { return q.x == p.x && q.z == p.z; };
            auto at = std::find_if(file->pointsA.begin(), file->pointsA.end(), same);
            // Inserting may move the list's storage, so the iterator is taken anew from insert
            // before the index is computed.
            if (at == file->pointsA.end()) at = file->pointsA.insert(file->pointsA.end(), p);
            river.indices.push_back(static_cast<std::uint32_t>(at - file->pointsA.begin()));
        }
        file->lines.push_back(std::move(river));
    }
    return true;
}

bool BuildStageSoundEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (args.size() != 1) {
        *error = "stage_sound <source>";
        return false;
    }
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    SoundFile file;
    std::string why;
    if (!ParseSoundSource(text, &file, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    *bytes = SoundFileImage(file);
    return true;
}

}  // namespace databuild
