/*
 * Compiles a line-based text source into the binary environment file. Parsing starts from a
 * complete set of defaults and lets each statement overwrite some values, so a source need only
 * name what differs. Statements for sets act on the range chosen by the latest set line, while
 * sources, heights and local records belong to the whole file. Small tables map field names to
 * places in flat float arrays, and the image writer then emits those arrays section by section in
 * a fixed order.
 */
#include "tools/databuild/environment_writer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/file.h"

namespace databuild {

namespace {

// The sun words at 20-22 are the exact opposite of direction0 at 0-2. The sunAt statement keeps
// that relation, but setting either field by name changes that one alone.
constexpr EnvironmentLights kDefaultLights = {-0.8365f, -0.5f,  -0.2241f, 0.0f, 2.5f,   2.3f, 2.2f, 1.0f,
                                              0.0f,     0.0f,   0.0f,     0.0f, 0.0f,   0.0f, 0.0f, 0.0f,
                                              0.4f,     0.47f,  0.55f,    1.0f, 0.8365f, 0.5f, 0.2241f, 0.0f,
                                              0.05f,    0.0f,   0.0f,     0.0f, 0.45f,  0.5f, 0.5f, 1.0f};
// These values also seed the local fog records, which take 27 of the 31, so a change here reaches
// both.
constexpr std::array<float, 31> kDefaultFog = {
    30000.0f, 52500.0f, 0.1254902f, 0.7176471f, 1.0f,  1.0f,  0.0f, 1.0f,  1.0f, 1.0f, 12000.0f,
    40000.0f, 0.3f,     0.3f,       1.0f,       0.0f,  0.1f,  0.14f, 0.3f, 0.0f, 0.98f, 10.0f,
    1.0f,     0.015686275f, 0.015686275f, 0.22352941f, 1.0f, 0.45490196f, 0.74509805f, 0.9882353f, 1.0f};
constexpr std::array<float, 23> kDefaultWater = {0.01f, 0.02f, 0.05f, 0.9f, 0.65f, 0.7f, 0.8f, 1.0f,
                                                 0.3f,  0.38f, 0.5f,  45.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                                 60.0f, 4.0f,  0.0f,  0.0f,  1.0f, 1.0f, 1.0f};
constexpr std::array<float, 16> kDefaultTerrain = {1, 1, 1, 1, 0.3f, 0.3f, 0.3f, 1, 1, 1, 1, 1, 0, 0, 0, 0};
constexpr std::array<float, 16> kDefaultGrass = {1, 1, 1, 1, 0.015f, 0.7f, 0.15f, 1, 1, 1, 1, 1, 0, 0, 0, 0};
constexpr std::array<float, 12> kDefaultCloud = {1, 1, 1, 1, 0.7f, 0.75f, 0.8f, 1, 0.5f, 0.3f, 0.3f, 0};
constexpr std::array<float, 16> kDefaultSun = {2.9f, 2.6f, 2.1f, 1.0f, 3.2f, 2.6f,  2.1f,  1.0f,
                                               1.5f, 1.5f, 1.3f, 1.0f, 2.0f, 12.0f, 35.0f, 10.0f};
constexpr std::array<std::uint8_t, 6> kDefaultSunShow = {0, 0, 1, 0, 1, 1};
constexpr std::array<float, 8> kDefaultExtraA = {1, 0.95f, 3, 0.01f, 0.1f, 10, 100, 1};
constexpr float kDefaultSources[6][3] = {{240000, 0, 65000},  {121500, 0, 107500}, {91250, 0, 166500},
                                         {189000, 0, 182500}, {285500, 0, 152500}, {185000, 0, 110000}};

// A local fog record's value i stands for a fog set's value LocalFogSlot(i).
constexpr std::size_t LocalFogSlot(std::size_t i) { return i < 8 ? i + 2 : i + 4; }

// A named run of floats inside a flat array: its first index and the most values it accepts.
// Nothing checks at + width against the array, so a table entry must fit the array it is used
// with.
struct Field {
    const char* name;
    std::size_t at;
    std::size_t width;
};

constexpr Field kLightFields[] = {{"direction0", 0, 4}, {"color0", 4, 4}, {"direction1", 8, 4}, {"color1", 12, 4},
                                  {"ambient", 16, 4},    {"sun", 20, 4},    {"quadA", 24, 4},      {"quadB", 28, 4}};
constexpr Field kFogFields[] = {{"distances", 0, 2}, {"values", 2, 8},  {"start", 10, 1},  {"end", 11, 1},
                                {"colorA", 12, 4},   {"colorB", 16, 4}, {"factors", 20, 3}, {"colorC", 23, 4},
                                {"colorD", 27, 4}};
constexpr Field kWaterFields[] = {{"color", 0, 4},  {"refraction", 4, 3}, {"value", 7, 1},  {"tint", 8, 3},
                                  {"angle", 11, 1}, {"values", 12, 4},    {"flow", 16, 4}, {"refractionColor", 20, 3}};
constexpr Field kSunFields[] = {{"color0", 0, 4}, {"color1", 4, 4}, {"color2", 8, 4}, {"sizes", 12, 3},
                                {"elevation", 15, 1}};

// Gives a pointer into the static table, or null for an unknown name, which callers must test
// before use.
template <std::size_t N>
const Field* FindField(const Field (&fields)[N], const std::string& name) {
    for (const Field& field : fields) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

// Taking the bits out by shifts makes the output little-endian on any host: 1.0f becomes the bytes
// 00 00 80 3F.
void Put32(std::string& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <std::size_t N>
void PutAll(std::string& out, const std::array<float, N>& values) {
    for (float v : values) Put32(out, v);
}

// stof stops quietly at the first character it cannot use, so the whole word must have been
// consumed: "1.5x" is refused. Infinities and NaN are refused too. *value may already be changed
// when this returns false.
bool ToFloat(const std::string& word, float* value) {
    if (word.empty()) return false;
    std::size_t used = 0;
    try {
        *value = std::stof(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size() && std::isfinite(*value);
}

// The limit is exclusive and the base is fixed at 10, so "010" means ten. An empty word fails,
// which is what catches a range with a missing end such as "3-".
bool ToIndex(const std::string& word, long limit, long* value) {
    if (word.empty()) return false;
    std::size_t used = 0;
    try {
        *value = std::stol(word, &used, 10);
    } catch (...) {
        return false;
    }
    return used == word.size() && *value >= 0 && *value < limit;
}

// "all" or one index below limit, as the range [first, last].
bool ToRange(const std::string& word, long limit, long* first, long* last) {
    if (word == "all") {
        *first = 0;
        *last = limit - 1;
        return true;
    }
    if (!ToIndex(word, limit, first)) return false;
    *last = *first;
    return true;
}

// The direction towards a sun standing at the elevation and azimuth (degrees): (0, 0, 1) turned
// up by the elevation about x, then about y by the azimuth.
std::array<float, 3> TowardsSun(float elevation, float azimuth) {
    // The result has unit length, as flat is the horizontal part left over by the height y.
    // Elevation 30 and azimuth 75 give (0.8365, 0.5, 0.2241), the sun words of the default lights.
    const double pi = 3.14159265358979323846;
    const double e = elevation * pi / 180.0;
    const double a = azimuth * pi / 180.0;
    const double y = std::sin(e);
    const double flat = std::cos(e);
    return {static_cast<float>(flat * std::sin(a)), static_cast<float>(y), static_cast<float>(flat * std::cos(a))};
}

}  // namespace

// Gives every set, season and source a starting value, so that a source text with no statements
// still yields a usable image. The parser begins with this and relies on it for whatever the text
// leaves out.
EnvironmentFile DefaultEnvironment() {
    EnvironmentFile file;
    for (EnvironmentSet& set : file.sets) {
        set.lights.fill(kDefaultLights);
        set.fog = kDefaultFog;
        set.water.fill(kDefaultWater);
        set.terrain = kDefaultTerrain;
        set.grass = kDefaultGrass;
        set.cloud = kDefaultCloud;
        set.sun = kDefaultSun;
        set.sunShow = kDefaultSunShow;
        set.extraA = kDefaultExtraA;
        set.extraB = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    for (auto& season : file.localLights) season.fill(kDefaultLights);
    for (std::size_t i = 0; i < 6; ++i) {
        file.sources[i] = {kDefaultSources[i][0], kDefaultSources[i][1], kDefaultSources[i][2], 1.0f, 22500.0f, 45000.0f};
    }
    file.lowerHeight = 12000.0f;
    file.upperHeight = 290000.0f;
    for (auto& season : file.localFog) {
        for (auto& record : season) {
            // Each local record is the default fog with the four skipped slots left out, so local
            // and set fog agree until a statement changes one of them.
            for (std::size_t i = 0; i < 27; ++i) record[i] = kDefaultFog[LocalFogSlot(i)];
        }
    }
    return file;
}

// The order of these loops is the file layout: each section runs through the sets or seasons
// before the next section begins, so a set's values are not contiguous. Moving a loop, or changing
// an array's length, shifts everything after it. The reserve merely avoids reallocations and does
// not enforce the size.
std::string EnvironmentImage(const EnvironmentFile& file) {
    std::string out;
    out.reserve(kEnvironmentFileSize);
    for (const EnvironmentSet& set : file.sets) {
        for (const EnvironmentLights& lights : set.lights) PutAll(out, lights);
    }
    for (const auto& season : file.localLights) {
        for (const EnvironmentLights& lights : season) PutAll(out, lights);
    }
    for (const auto& source : file.sources) PutAll(out, source);
    Put32(out, file.lowerHeight);
    Put32(out, file.upperHeight);
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.fog);
    for (const auto& season : file.localFog) {
        for (const auto& record : season) PutAll(out, record);
    }
    for (const EnvironmentSet& set : file.sets) {
        // Vectors are stored by component: the x of each vector in the set, then each y, then each
        // z. The source text gives them as x y z triples, so the transposition happens here.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            for (const auto& vector : set.vectors) Put32(out, vector[axis]);
        }
    }
    for (const EnvironmentSet& set : file.sets) {
        for (const auto& water : set.water) PutAll(out, water);
    }
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.terrain);
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.grass);
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.cloud);
    // The flags follow their own set's sun values directly, as single bytes without padding. One
    // set takes 16 * 4 + 6 = 70 bytes, so the floats of the next set may start off a four-byte
    // boundary.
    for (const EnvironmentSet& set : file.sets) {
        PutAll(out, set.sun);
        for (std::uint8_t flag : set.sunShow) out.push_back(static_cast<char>(flag));
    }
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.extraA);
    for (const EnvironmentSet& set : file.sets) PutAll(out, set.extraB);
    return out;
}

// Edits *file in place line by line, so after a failure it holds the defaults plus whatever was
// applied before the bad value. The error carries the line number, counted from 1 with blank and
// comment lines included.
bool ParseEnvironmentSource(const std::string& source, EnvironmentFile* file, std::string* error) {
    *file = DefaultEnvironment();
    std::istringstream lines(source);
    std::string text;
    int lineNo = 0;
    // A negative value means that no set line has been read. The range stays selected across lines
    // until another set line replaces it.
    long firstSet = -1;
    long lastSet = -1;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // Values from word `from` on into `to` at the field's place: at least one, at most its width.
    auto take = [&](const std::vector<std::string>& w, std::size_t from, const Field& field, float* to) {
        const std::size_t count = w.size() - from;
        // The first test also covers a line shorter than `from`, where the unsigned subtraction
        // above wraps round. Fewer values than the width are accepted and leave the rest as they
        // were: "light 0 color0 2.0" changes index 4 of the group and keeps 5-7.
        if (w.size() <= from || count > field.width) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!ToFloat(w[from + i], &to[field.at + i])) return false;
        }
        return true;
    };
    // For statements without a field name: the values start right after the key and fill the array
    // from its beginning.
    auto takeRun = [&](const std::vector<std::string>& w, float* to, std::size_t width) {
        const Field field{"", 0, width};
        return take(w, 1, field, to);
    };
    // A light field (or sunAt) of words [from...] into a light set.
    auto takeLight = [&](const std::vector<std::string>& w, std::size_t from, EnvironmentLights& lights) {
        if (w.size() <= from) return false;
        // Takes exactly two angles and writes both ends of the relation: direction0 points away
        // from the sun, the sun words point towards it, and the fourth word of each is cleared.
        // Colours are untouched.
        if (w[from] == "sunAt") {
            float elevation = 0.0f;
            float azimuth = 0.0f;
            if (w.size() != from + 3 || !ToFloat(w[from + 1], &elevation) || !ToFloat(w[from + 2], &azimuth)) {
                return false;
            }
            const std::array<float, 3> towards = TowardsSun(elevation, azimuth);
            for (std::size_t i = 0; i < 3; ++i) {
                lights[i] = -towards[i];
                lights[20 + i] = towards[i];
            }
            lights[3] = 0.0f;
            lights[23] = 0.0f;
            return true;
        }
        const Field* field = FindField(kLightFields, w[from]);
        return field != nullptr && take(w, from + 1, *field, lights.data());
    };
    while (std::getline(lines, text)) {
        ++lineNo;
        // A hash cuts the line wherever it stands, even in the middle of a word; a line left
        // without words is skipped.
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        const long setLimit = static_cast<long>(kEnvironmentSetCount);
        if (key == "set") {
            if (w.size() != 2 && w.size() != 4) return fail("set <n>[-<m>] [from <k>]");
            const std::string range = w[1];
            const std::size_t dash = range.find('-');
            // Without a dash the substring is the whole word, so "4" and "4-9" share this path.
            // The second end is read only when a dash was found, and it must not lie below the
            // first.
            if (!ToIndex(range.substr(0, dash), setLimit, &firstSet)) return fail("a set is 0-37");
            lastSet = firstSet;
            if (dash != std::string::npos && (!ToIndex(range.substr(dash + 1), setLimit, &lastSet) || lastSet < firstSet)) {
                return fail("a range of sets is <first>-<last>, 0-37");
            }
            if (w.size() == 4) {
                long from = 0;
                if (w[2] != "from" || !ToIndex(w[3], setLimit, &from)) return fail("set <n> from <k>, k 0-37");
                // The copy takes set k as it stands at this line, so later statements for k do not
                // carry over. A range that contains k is fine, since copying k onto itself changes
                // nothing: "set 2-4 from 3" gives 2 and 4 the values of 3.
                for (long s = firstSet; s <= lastSet; ++s) {
                    file->sets[static_cast<std::size_t>(s)] = file->sets[static_cast<std::size_t>(from)];
                }
            }
            continue;
        }
        // This statement and the next two kinds are handled ahead of the set check, so they may
        // come before the first set line and leave the selected range alone.
        if (key == "source") {
            long index = 0;
            if (w.size() != 8 || !ToIndex(w[1], 6, &index)) return fail("source <0-5> <x> <y> <z> <w> <inner> <outer>");
            for (std::size_t i = 0; i < 6; ++i) {
                if (!ToFloat(w[2 + i], &file->sources[static_cast<std::size_t>(index)][i])) return fail("a value");
            }
            continue;
        }
        if (key == "heights") {
            if (w.size() != 3 || !ToFloat(w[1], &file->lowerHeight) || !ToFloat(w[2], &file->upperHeight)) {
                return fail("heights <lower> <upper>");
            }
            continue;
        }
        if (key == "local") {
            long seasonFirst = 0;
            long seasonLast = 0;
            long sourceFirst = 0;
            long sourceLast = 0;
            // Seasons run 0-3 and sources 0-4 here, one fewer than the six a source line accepts.
            // Five words are the minimum for a field name; a missing value list is caught later by
            // `take`.
            if (w.size() < 5 || !ToRange(w[1], 4, &seasonFirst, &seasonLast) || !ToRange(w[2], 5, &sourceFirst, &sourceLast)) {
                return fail("local <season 0-3 | all> <source 0-4 | all> light|fog <field> <values>");
            }
            for (long s = seasonFirst; s <= seasonLast; ++s) {
                for (long k = sourceFirst; k <= sourceLast; ++k) {
                    const auto season = static_cast<std::size_t>(s);
                    const auto index = static_cast<std::size_t>(k);
                    if (w[3] == "light") {
                        if (!takeLight(w, 4, file->localLights[season][index])) return fail("a local light field");
                    } else if (w[3] == "fog") {
                        const Field* field = FindField(kFogFields, w[4]);
                        // Indices 0, 10 and 11 are where the distances, start and end begin. They
                        // have no slot in a local record, so values given for them would be lost
                        // on the way back.
                        if (field == nullptr || field->at == 0 || field->at == 10 || field->at == 11) {
                            return fail("a local fog field (not distances, start or end)");
                        }
                        // Into a whole fog set's layout, then back into the local record's.
                        std::array<float, 31> whole{};
                        // Going through the full layout lets the same field table serve both kinds
                        // of fog. For example colorA, at 12-15 in the full layout, comes from and
                        // returns to local values 8-11. Values the statement omits survive the
                        // round trip.
                        for (std::size_t i = 0; i < 27; ++i) whole[LocalFogSlot(i)] = file->localFog[season][index][i];
                        if (!take(w, 5, *field, whole.data())) return fail("the values of " + w[4]);
                        for (std::size_t i = 0; i < 27; ++i) file->localFog[season][index][i] = whole[LocalFogSlot(i)];
                    } else {
                        return fail("local ... light or local ... fog");
                    }
                }
            }
            continue;
        }
        if (firstSet < 0) return fail("'" + key + "' before the first set line");
        // The same words are parsed again for each selected set. The range holds at least one set,
        // so an unknown key or a bad value is always reported, and it shows up at the first set.
        for (long s = firstSet; s <= lastSet; ++s) {
            EnvironmentSet& set = file->sets[static_cast<std::size_t>(s)];
            if (key == "light") {
                long first = 0;
                long last = 0;
                if (w.size() < 3 || !ToRange(w[1], 6, &first, &last)) return fail("light <group 0-5 | all> <field> <values>");
                for (long g = first; g <= last; ++g) {
                    if (!takeLight(w, 2, set.lights[static_cast<std::size_t>(g)])) return fail("a light field and its values");
                }
            } else if (key == "fog") {
                const Field* field = w.size() >= 2 ? FindField(kFogFields, w[1]) : nullptr;
                if (field == nullptr || !take(w, 2, *field, set.fog.data())) return fail("fog <field> <values>");
            } else if (key == "water") {
                long first = 0;
                long last = 0;
                const std::map<std::string, long> records = {{"stream", 0}, {"calm", 1}, {"third", 2}};
                if (w.size() < 3) return fail("water <stream | calm | third | all> <field> <values>");
                if (w[1] == "all") {
                    first = 0;
                    last = 2;
                } else if (auto it = records.find(w[1]); it != records.end()) {
                    first = last = it->second;
                } else {
                    return fail("water <stream | calm | third | all> <field> <values>");
                }
                // Looked up once, but tested inside the loop; the record range is never empty, so
                // an unknown name cannot slip through.
                const Field* field = FindField(kWaterFields, w[2]);
                for (long r = first; r <= last; ++r) {
                    if (field == nullptr || !take(w, 3, *field, set.water[static_cast<std::size_t>(r)].data())) {
                        return fail("a water field and its values");
                    }
                }
            } else if (key == "terrain") {
                if (!takeRun(w, set.terrain.data(), 16)) return fail("terrain <up to 16 values>");
            } else if (key == "grass") {
                if (!takeRun(w, set.grass.data(), 16)) return fail("grass <up to 16 values>");
            } else if (key == "cloud") {
                if (!takeRun(w, set.cloud.data(), 12)) return fail("cloud <up to 12 values>");
            } else if (key == "extraA") {
                if (!takeRun(w, set.extraA.data(), 8)) return fail("extraA <up to 8 values>");
            } else if (key == "extraB") {
                if (!takeRun(w, set.extraB.data(), 4)) return fail("extraB <up to 4 values>");
            } else if (key == "vector") {
                long index = 0;
                // All three components are required here, unlike the field statements, which
                // accept a shorter list.
                if (w.size() != 5 || !ToIndex(w[1], 4, &index)) return fail("vector <0-3> <x> <y> <z>");
                for (std::size_t i = 0; i < 3; ++i) {
                    if (!ToFloat(w[2 + i], &set.vectors[static_cast<std::size_t>(index)][i])) return fail("a value");
                }
            } else if (key == "sun") {
                if (w.size() < 3) return fail("sun <field> <values>");
                if (w[1] == "main" || w[1] == "reflection") {
                    // The six flags are two groups of three: main fills 0-2 and reflection 3-5.
                    // "sun reflection 1 0 1" therefore sets flags 3 and 5 and clears 4.
                    const std::size_t at = w[1] == "main" ? 0 : 3;
                    if (w.size() != 5) return fail("sun " + w[1] + " <three flags 0/1>");
                    for (std::size_t i = 0; i < 3; ++i) {
                        if (w[2 + i] != "0" && w[2 + i] != "1") return fail("a show flag is 0 or 1");
                        set.sunShow[at + i] = w[2 + i] == "1" ? 1 : 0;
                    }
                } else {
                    // The other sun fields are floats in a separate array, so they go through the
                    // field table instead of the flags.
                    const Field* field = FindField(kSunFields, w[1]);
                    if (field == nullptr || !take(w, 2, *field, set.sun.data())) return fail("a sun field and its values");
                }
            } else {
                return fail("unknown statement '" + key + "'");
            }
        }
    }
    return true;
}

// Expects a single argument, the source's path relative to the demo folder. The image is built
// after the whole text has parsed, so *bytes keeps its old content on any failure.
bool BuildEnvironmentEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    if (args.size() != 1) {
        *error = "environment <source>";
        return false;
    }
    std::string source;
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    EnvironmentFile file;
    std::string why;
    if (!ParseEnvironmentSource(source, &file, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    *bytes = EnvironmentImage(file);
    return true;
}

}  // namespace databuild
