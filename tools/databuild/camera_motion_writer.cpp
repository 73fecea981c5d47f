// The match camera's motions (see camera_motion_writer.h).
#include "tools/databuild/camera_motion_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/command_pack_writer.h"

namespace databuild {

namespace {

// Pi / 180: turns the source's degrees into radians, so 45 becomes about 0.785.
constexpr float kCameraSourceDegrees = 0.017453292f;
// The time, three eye values, three target values, the field of view and the roll; the word "key"
// itself is not counted.
constexpr std::size_t kCameraSourceValues = 9;

// Shifts the low byte out first, so the image is little-endian on every host: 0x11223344 goes out
// as 44 33 22 11.
void CameraPutWord(std::string& out, std::uint32_t v) {
    for (int n = 0; n < 4; ++n) out.push_back(static_cast<char>((v >> (8 * n)) & 0xFF));
}

void CameraPutFloat(std::string& out, float f) {
    std::uint32_t word = 0;
    // Copies the float's bits unchanged into the word; reading it through an integer pointer would
    // break the aliasing rules.
    std::memcpy(&word, &f, sizeof(word));
    CameraPutWord(out, word);
}

// Returns false in every case, so that a caller can set the message and leave in one return
// statement.
bool CameraSourceFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

bool CameraSourceNumber(const std::string& token, float* value) {
    std::istringstream in(token);
    double d = 0.0;
    // The token must be used up by the number: "1.5x" reads 1.5 but does not reach the end and is
    // refused, as is a word without digits.
    if (!(in >> d) || !in.eof() || !std::isfinite(d)) return false;
    *value = static_cast<float>(d);
    return true;
}

}  // namespace

// The image is the magic word, the key count and nine floats a key, so two keys take 8 + 2 * 36 =
// 80 bytes. The angles are written as the keys hold them, already in radians.
std::string WriteCameraMotion(const std::vector<vhgl::S_CAMERA_MOTION_KEY>& keys) {
    std::string out;
    CameraPutWord(out, vhgl::kCameraMotionMagic);
    CameraPutWord(out, static_cast<std::uint32_t>(keys.size()));
    for (const vhgl::S_CAMERA_MOTION_KEY& k : keys) {
        // This order is the file layout. The fourth component of eye and target is left out.
        for (const float f : {k.time, k.eye.x, k.eye.y, k.eye.z, k.target.x, k.target.y, k.target.z, k.fieldOfView, k.roll})
            CameraPutFloat(out, f);
    }
    return out;
}

bool CompileCameraMotionSource(const std::string& source, std::vector<CameraMotionSource>* motions, std::string* error) {
    motions->clear();
    std::istringstream in(source);
    std::string text;
    int line = 0;
    // The line of the latest motion statement; a motion without keys is noticed only later, but is
    // reported where it began.
    int motionLine = 0;
    while (std::getline(in, text)) {
        ++line;
        const std::size_t hash = text.find('#');
        // The comment goes before the words are split, or its words would count as values of the
        // statement.
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::string head;
        if (!(words >> head)) continue;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        if (head == "motion") {
            if (rest.size() != 1) return CameraSourceFail(error, line, "motion <name>");
            // A motion can be judged empty only once the next one starts; the last motion gets the
            // same check after the loop.
            if (!motions->empty() && motions->back().keys.empty())
                return CameraSourceFail(error, motionLine, "motion " + motions->back().name + " has no keys");
            motions->push_back(CameraMotionSource{rest[0], {}});
            motionLine = line;
            continue;
        }
        if (head != "key") return CameraSourceFail(error, line, "unknown statement " + head);
        if (motions->empty()) return CameraSourceFail(error, line, "a key before the first motion");
        if (rest.size() != kCameraSourceValues) return CameraSourceFail(error, line, "key <time> <eye x y z> <target x y z> <fov> <roll>");
        std::array<float, kCameraSourceValues> v{};
        for (std::size_t n = 0; n < v.size(); ++n)
            if (!CameraSourceNumber(rest[n], &v[n])) return CameraSourceFail(error, line, "not a number: " + rest[n]);
        std::vector<vhgl::S_CAMERA_MOTION_KEY>& keys = motions->back().keys;
        // Equal times pass, so two keys may share a moment. The first key of a motion is compared
        // with zero only, since each motion has its own clock.
        if (v[0] < 0.0f || (!keys.empty() && v[0] < keys.back().time)) return CameraSourceFail(error, line, "the time falls");
        // Tested while the value is still in degrees; the conversion follows when the key is
        // stored.
        if (!(v[7] > 0.0f && v[7] < 180.0f)) return CameraSourceFail(error, line, "the field of view lies outside 0-180");
        if (keys.size() >= vhgl::kCameraMotionMaxKeys) return CameraSourceFail(error, line, "too many keys");
        keys.push_back(vhgl::S_CAMERA_MOTION_KEY{v[0], {v[1], v[2], v[3], 1.0f}, {v[4], v[5], v[6], 1.0f},
                                                 v[7] * kCameraSourceDegrees, v[8] * kCameraSourceDegrees});
    }
    // A source of blank lines and comments ends here, with the number of its last line (0 for an
    // empty text).
    if (motions->empty()) return CameraSourceFail(error, line, "no motion");
    if (motions->back().keys.empty()) return CameraSourceFail(error, motionLine, "motion " + motions->back().name + " has no keys");
    return true;
}

bool BuildCameraMotionsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    std::string text;
    // This also makes sure that there is exactly one argument, which the use of args[0] below
    // relies on.
    if (!ReadPackSource(demoFolder, args, "camera_motions <source>", &text, error)) return false;
    std::vector<CameraMotionSource> motions;
    std::string why;
    if (!CompileCameraMotionSource(text, &motions, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    std::vector<std::string> items;
    items.reserve(motions.size());
    // Item order is source order. The motion names serve the messages only and do not reach the
    // bytes.
    for (const CameraMotionSource& m : motions) items.push_back(WriteCameraMotion(m.keys));
    *bytes = PackImage(items);
    return true;
}

}  // namespace databuild
