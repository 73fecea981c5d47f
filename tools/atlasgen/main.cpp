// Writes the program's sprite rectangle tables from the atlas manifest:
//   zorel_atlasgen <manifest> <header out> <source out>
// or prints its census, how many sprites have a look and which are left as numbered cells, and
// how many of the sprites the painters draw by number have one:
//   zorel_atlasgen --census <manifest>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/databuild/atlas_manifest.h"
#include "ui/sprites/painter_sprites.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool census = argc == 3 && std::string(argv[1]) == "--census";
    if (argc != 4 && !census) {
        std::fprintf(stderr, "usage: zorel_atlasgen <manifest> <header out> <source out>\n"
                             "       zorel_atlasgen --census <manifest>\n");
        return 2;
    }
    const char* manifest = census ? argv[2] : argv[1];
    std::ifstream in(manifest, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<databuild::AtlasStation> stations;
    std::string error;
    if (!in || !databuild::ReadAtlasManifest(text.str(), &stations, &error)) {
        std::fprintf(stderr, "zorel_atlasgen: %s: %s\n", manifest, error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    if (census) {
        const databuild::AtlasCensus c = databuild::TakeAtlasCensus(stations);
        std::printf("atlas census: %d of %d sprites have a look\n", c.withLook, c.sprites);
        if (!c.numbered.empty()) {
            std::printf("numbered cells:");
            for (const int id : c.numbered) std::printf(" %d", id);
            std::printf("\n");
        }
        int painted = 0;
        int painterLooks = 0;
        std::string bare;
        for (const SPainterSprites& p : PainterSprites()) {
            for (RSC_SPRITE_ID id = p.first; id <= p.last; ++id) {
                ++painted;
                bool numbered = false;
                for (const int n : c.numbered) numbered = numbered || n == id;
                if (numbered) {
                    bare += " " + std::to_string(id) + " (" + p.meaning + ")";
                } else {
                    ++painterLooks;
                }
            }
        }
        std::printf("painters' own sprites: %d of %d have a look\n", painterLooks, painted);
        if (!bare.empty()) std::printf("painters' sprites left as numbered cells:%s\n", bare.c_str());
        return 0;
    }
    std::string header =
        "// Made by zorel_atlasgen from the atlas manifest; do not edit.\n#pragma once\n\n"
        "#include \"ui/sprites/rsc_station.h\"\n\n";
    std::string source = "// Made by zorel_atlasgen from the atlas manifest; do not edit.\n#include \"ui/sprites/rsc_rects.h\"\n";
    for (const databuild::AtlasStation& s : stations) {
        const std::string decl =
            "const SRscSpriteRect kRscRects" + s.code + "[" + std::to_string(s.rows.size()) + "]";
        header += "extern " + decl + ";\n";
        source += "\n" + decl + " = {\n";
        for (const databuild::AtlasRow& r : s.rows) {
            source += "    {" + std::to_string(r.texture) + ", " + std::to_string(r.local) + ", " + std::to_string(r.x) +
                      ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " + std::to_string(r.height) +
                      ", " + std::to_string(r.atlasWidth) + ", " + std::to_string(r.atlasHeight) + "},\n";
        }
        source += "};\n";
    }
    if (!WriteIfChanged(argv[2], header) || !WriteIfChanged(argv[3], source)) {
        std::fprintf(stderr, "zorel_atlasgen: cannot write the tables\n");
        return 1;
    }
    return 0;
}
