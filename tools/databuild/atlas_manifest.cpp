/*
 * Turns the manifest text into stations in a single pass, one line at a time, and then counts
 * which sprites have a look. Order in the text carries meaning: textures, looks and rectangles
 * join the most recent station, and rectangles lie on its most recent texture. The first bad line
 * stops the reading and empties the result, so callers get either the whole manifest or nothing.
 * The census relies on the ids the reader has checked to run on without gaps from station to
 * station.
 */
#include "tools/databuild/atlas_manifest.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace databuild {

namespace {

// The lower bound matters because 0 also passes the bit test. A power of two has one bit set, so
// 256 & 255 is 0, while 384 & 383 leaves 256 and is refused.
bool PowerOfTwo(std::uint32_t v) { return v >= 1 && v <= 4096 && (v & (v - 1)) == 0; }

struct LookKindName {
    const char* name;
    AtlasLookKind kind;
};
constexpr LookKindName kKinds[] = {{"flat", AtlasLookKind::Flat},     {"gradient", AtlasLookKind::Gradient},
                                   {"frame", AtlasLookKind::Frame},   {"button", AtlasLookKind::Button},
                                   {"icon", AtlasLookKind::Icon},     {"flag", AtlasLookKind::Flag},
                                   {"gauge", AtlasLookKind::Gauge}};
const std::string kShapes[] = {"circle", "square", "diamond", "hex", "pin", "shield", "none"};

const std::string kPictograms[] = {"left",  "right", "up",   "down",  "plus",  "minus", "cross", "check", "play",
                                   "pause", "fast",  "slow", "stop",  "sun",   "moon",  "cloud", "rain",  "snow",
                                   "clock", "star",  "dot",  "ring",  "rim",  "menu",  "sword", "voice", "person", "house",
                                   "flag",  "back",  "gear", "book",  "scroll", "digit0", "digit1", "digit2",
                                   "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9"};

// Dropping the carriage return as well keeps marks intact when the text has CRLF line ends. Text
// of nothing but blanks gives an empty string, and past that test the search for the last
// character must succeed.
std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(" \t\r") - from + 1);
}

// The comma-separated marks; false for a pictogram of an unknown name.
bool SplitMarks(const std::string& text, std::vector<std::string>* marks) {
    // The bound is <= so that the piece after the last comma is still visited; with no comma left,
    // min turns npos into the text's size, and the step past it ends the loop.
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string mark = Trimmed(text.substr(from, comma - from));
        // Empty pieces take no place in the list: "a,,b" gives two marks, so b has index 1, not 2.
        if (!mark.empty()) {
            // A lone '@' is refused too, since the empty name after it is not in the list.
            if (mark[0] == '@' && !IsAtlasPictogram(mark.substr(1))) return false;
            marks->push_back(mark);
        }
        from = comma + 1;
    }
    return true;
}

}  // namespace

bool IsAtlasPictogram(const std::string& name) {
    return std::find(std::begin(kPictograms), std::end(kPictograms), name) != std::end(kPictograms);
}

bool ReadAtlasManifest(const std::string& text, std::vector<AtlasStation>* stations, std::string* error) {
    stations->clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the call. Clearing the stations invalidates references into them, hence each use returns
    // at once.
    const auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        stations->clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Runs before the line is split into words, so a '#' cuts the line even inside the marks
        // and cannot be part of a caption.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "station") {
            AtlasStation s;
            if (!(in >> s.code >> s.entry >> s.firstId >> s.name)) return fail("station <code> <entry> <first id> <name>");
            // Ids run on across stations: the first station must start at 0, and after one that
            // starts at 40 with 12 rectangles the next must start at 52.
            const int expected = stations->empty() ? 0 : stations->back().firstId +
                                                             static_cast<int>(stations->back().rows.size());
            if (s.firstId != expected) return fail("the first id should be " + std::to_string(expected));
            stations->push_back(std::move(s));
            continue;
        }
        if (stations->empty()) return fail("no station yet");
        AtlasStation& s = stations->back();
        if (word == "texture") {
            AtlasTexture t;
            if (!(in >> t.width >> t.height) || !PowerOfTwo(t.width) || !PowerOfTwo(t.height)) {
                return fail("texture <width> <height>, powers of two up to 4096");
            }
            s.textures.push_back(t);
            continue;
        }
        if (word == "look") {
            AtlasLook look;
            std::string kind;
            if (!(in >> look.first >> look.last >> kind) || look.last < look.first) {
                return fail("look <first id> <last id> <kind> <ARGB> [<ARGB>] [states=<n>] [shape=<shape>] [: <marks>]");
            }
            const auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                            [&](const LookKindName& k) { return kind == k.name; });
            if (found == std::end(kKinds)) return fail("unknown look '" + kind + "'");
            look.kind = found->kind;
            int colours = 0;
            std::string token;
            while (in >> token) {
                // The colon counts only as a word of its own. Everything after it is read as
                // marks, so captions may contain spaces, and states, shape and colours have to
                // come before it.
                if (token == ":") {
                    std::string rest;
                    std::getline(in, rest);
                    if (!SplitMarks(rest, &look.marks)) return fail("a pictogram of an unknown name");
                    break;
                }
                if (token.rfind("states=", 0) == 0) {
                    // The 7 skips "states=". Text that is not a number reads as 0, which the range
                    // test then refuses.
                    look.states = std::atoi(token.c_str() + 7);
                    if (look.states < 1 || look.states > 6) return fail("states=1 to states=6");
                    continue;
                }
                if (token.rfind("shape=", 0) == 0) {
                    look.shape = token.substr(6);
                    if (std::find(std::begin(kShapes), std::end(kShapes), look.shape) == std::end(kShapes)) {
                        return fail("unknown shape '" + look.shape + "'");
                    }
                    continue;
                }
                char* end = nullptr;
                const auto value = static_cast<std::uint32_t>(std::strtoul(token.c_str(), &end, 16));
                // Requiring eight characters stops a colour without its alpha, such as FF8000,
                // from being read as 00FF8000; the end pointer shows that the whole word was used.
                if (token.size() != 8 || end != token.c_str() + 8) return fail("a colour is eight hex digits, ARGB");
                if (colours == 2) return fail("a look has at most two colours");
                (colours++ == 0 ? look.colour : look.second) = value;
            }
            if (colours == 0) return fail("a look needs a colour");
            // With one colour given, both ends are the same, so code that uses the second colour
            // needs no special case.
            if (colours == 1) look.second = look.colour;
            s.looks.push_back(look);
            continue;
        }
        if (s.textures.empty()) return fail("no texture yet");
        const AtlasTexture& t = s.textures.back();
        // These defaults make a sprite a grid of one: with count 1 and steps of 0, the loop below
        // places it exactly at x, y.
        long count = 1;
        long x = 0;
        long y = 0;
        long w = 0;
        long h = 0;
        long stepX = 0;
        long stepY = 0;
        long perRow = 1;
        if (word == "sprite") {
            if (!(in >> x >> y >> w >> h)) return fail("sprite <x> <y> <width> <height>");
        } else if (word == "grid") {
            // The per-row test also protects the remainder and division below from a zero divisor.
            if (!(in >> count >> x >> y >> w >> h >> stepX >> stepY >> perRow) || count < 1 || perRow < 1) {
                return fail("grid <count> <x> <y> <width> <height> <step x> <step y> <per row>");
            }
        } else {
            return fail("unknown line '" + word + "'");
        }
        for (long i = 0; i < count; ++i) {
            // Fills row by row: with 3 per row, start 4, 8 and steps 20, 30, rectangle 4 is in
            // column 1 of row 1, at 24, 38.
            const long cx = x + (i % perRow) * stepX;
            const long cy = y + (i / perRow) * stepY;
            // Must come before the narrowing below: inside a texture of at most 4096 a side,
            // positions and sizes fit in 16 bits.
            if (cx < 0 || cy < 0 || w < 1 || h < 1 || cx + w > static_cast<long>(t.width) ||
                cy + h > static_cast<long>(t.height)) {
                return fail("rectangle " + std::to_string(i) + " lies outside its texture");
            }
            AtlasRow r;
            r.texture = static_cast<std::uint16_t>(s.textures.size() - 1);
            // Taken before the row is added, so it is the row's own index in its station; the
            // first id plus this index is the sprite's id.
            r.local = static_cast<std::uint16_t>(s.rows.size());
            r.x = static_cast<std::uint16_t>(cx);
            r.y = static_cast<std::uint16_t>(cy);
            r.width = static_cast<std::uint16_t>(w);
            r.height = static_cast<std::uint16_t>(h);
            r.atlasWidth = static_cast<std::uint16_t>(t.width);
            r.atlasHeight = static_cast<std::uint16_t>(t.height);
            s.rows.push_back(r);
        }
    }
    return true;
}

AtlasCensus TakeAtlasCensus(const std::vector<AtlasStation>& stations) {
    AtlasCensus census;
    for (const AtlasStation& station : stations) {
        for (std::size_t i = 0; i < station.rows.size(); ++i) {
            const int id = station.firstId + static_cast<int>(i);
            ++census.sprites;
            // Both ends of a look's range are included, and only the station's own looks are
            // tried. A sprite under several overlapping looks still counts once.
            const bool looked = std::any_of(station.looks.begin(), station.looks.end(),
                                            [id](const AtlasLook& look) { return id >= look.first && id <= look.last; });
            if (looked) {
                ++census.withLook;
            } else {
                census.numbered.push_back(id);
            }
        }
    }
    return census;
}

}  // namespace databuild
