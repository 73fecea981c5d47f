#include "tools/databuild/atlas_manifest.h"

#include <cstdlib>
#include <sstream>

namespace databuild {

namespace {

bool PowerOfTwo(std::uint32_t v) { return v >= 1 && v <= 4096 && (v & (v - 1)) == 0; }

}  // namespace

bool ReadAtlasManifest(const std::string& text, std::vector<AtlasStation>* stations, std::string* error) {
    stations->clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        stations->clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "station") {
            AtlasStation s;
            if (!(in >> s.code >> s.entry >> s.firstId >> s.name)) return fail("station <code> <entry> <first id> <name>");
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
            std::string colours[2];
            if (!(in >> look.first >> look.last >> kind >> colours[0]) || look.last < look.first) {
                return fail("look <first id> <last id> flat|gradient|frame <ARGB> [<ARGB>]");
            }
            in >> colours[1];
            if (kind == "flat") {
                look.kind = AtlasLookKind::Flat;
            } else if (kind == "gradient") {
                look.kind = AtlasLookKind::Gradient;
            } else if (kind == "frame") {
                look.kind = AtlasLookKind::Frame;
            } else {
                return fail("unknown look '" + kind + "'");
            }
            std::uint32_t* out[2] = {&look.colour, &look.second};
            for (int i = 0; i < 2; ++i) {
                if (colours[i].empty()) {
                    *out[i] = look.colour;
                    continue;
                }
                char* end = nullptr;
                *out[i] = static_cast<std::uint32_t>(std::strtoul(colours[i].c_str(), &end, 16));
                if (end == colours[i].c_str() || *end != '\0' || colours[i].size() != 8) {
                    return fail("a colour is eight hex digits, ARGB");
                }
            }
            s.looks.push_back(look);
            continue;
        }
        if (s.textures.empty()) return fail("no texture yet");
        const AtlasTexture& t = s.textures.back();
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
            if (!(in >> count >> x >> y >> w >> h >> stepX >> stepY >> perRow) || count < 1 || perRow < 1) {
                return fail("grid <count> <x> <y> <width> <height> <step x> <step y> <per row>");
            }
        } else {
            return fail("unknown line '" + word + "'");
        }
        for (long i = 0; i < count; ++i) {
            const long cx = x + (i % perRow) * stepX;
            const long cy = y + (i / perRow) * stepY;
            if (cx < 0 || cy < 0 || w < 1 || h < 1 || cx + w > static_cast<long>(t.width) ||
                cy + h > static_cast<long>(t.height)) {
                return fail("rectangle " + std::to_string(i) + " lies outside its texture");
            }
            AtlasRow r;
            r.texture = static_cast<std::uint16_t>(s.textures.size() - 1);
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

}  // namespace databuild
