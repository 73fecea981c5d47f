/*
 * Builds the archive entries of the land map and of battle stages from text sources. The land
 * entries share one DemoLand, which LoadDemoLand parses and builds once for a set of arguments and
 * then keeps; builders read it or work on a copy, never change it. Each builder parses its source
 * into records, hands them to a file-image function and sets *bytes only once that has worked.
 * Units need care throughout: sources and height lookups use cells, while a cell is 250 world
 * units, 512 node units or 32 position steps.
 */
#include "tools/databuild/stage_entries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "tools/databuild/ground_source.h"
#include "tools/databuild/land_nodes.h"
#include "tools/databuild/node_file_writer.h"
#include "tools/databuild/stage_files_writer.h"

namespace databuild {

namespace {

// Divides node coordinates into cells: a node at x 5120 stands at cell 10.
constexpr double kNodeUnitsPerCell = 512.0;
constexpr double kCellSize = 250.0;
// Blocks are squares of this many cells, so a 1440 x 1120 land has 45 x 35 of them.
constexpr int kBlockCells = 32;
// The word shared by all blocks that are nothing but sea; blocks with land get running numbers
// that step over it.
constexpr std::uint16_t kSeaBlock = 395;
constexpr std::uint32_t kMaxHeightGridCells = 64;

bool ReadSource(const std::string& demoFolder, const std::string& name, std::string* text, std::string* error) {
    const std::string path = platform::JoinPath(demoFolder, name);
    if (!platform::ReadWholeFile(path, *text)) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

using Land = DemoLand;

}  // namespace

// The result belongs to the static map and stays valid until the program ends, since nothing is
// erased and a std::map does not move its entries. A source changed during the run is not read
// again. The map has no lock, so calls must not overlap between threads.
const DemoLand* LoadDemoLand(const std::string& demoFolder, const std::vector<std::string>& args, std::string* error) {
    static std::map<std::string, std::unique_ptr<Land>> built;
    std::string key = demoFolder;
    // The line break keeps argument lists apart that would run together: "a", "bc" and "ab", "c"
    // get different keys.
    for (const std::string& a : args) key += "\n" + a;
    // Only finished lands are stored, so a failed load is tried again, and reports its error
    // again, on the next call.
    if (const auto found = built.find(key); found != built.end()) return found->second.get();
    if (args.size() < 2 || args.size() > 3) {
        *error = "<ground source> <node source> [<full scenario tables>]";
        return nullptr;
    }
    auto land = std::make_unique<Land>();
    std::string text;
    if (!ReadSource(demoFolder, args[0], &text, error)) return nullptr;
    std::string why;
    if (!ParseGroundSource(text, &land->source, &why)) {
        *error = args[0] + ": " + why;
        return nullptr;
    }
    std::string nodes;
    // The arguments after the ground source all belong to the nodes: the node source and, if
    // given, the scenario tables.
    if (!ReadLandNodeSource(demoFolder, {args.begin() + 1, args.end()}, &nodes, error)) return nullptr;
    if (!ParseNodeSource(nodes, &land->graph, &why)) {
        *error = args[1] + ": " + why;
        return nullptr;
    }
    // The city positions feed BuildGround, which is why the node graph has to be parsed before the
    // ground is built.
    std::vector<std::pair<double, double>> cells;
    for (const NodeFileNode& n : land->graph.targets) {
        // Ids from 60 up are nodes but not cities; they stay in the graph and are left out of the
        // city map and of the ground's cells.
        if (n.id >= 60) continue;
        land->cities[n.id] = {n.x / kNodeUnitsPerCell, n.z / kNodeUnitsPerCell};
        cells.push_back(land->cities[n.id]);
    }
    land->ground = BuildGround(land->source, cells);
    return built.emplace(key, std::move(land)).first->second.get();
}

namespace {

const Land* LoadLand(const std::string& demoFolder, const std::vector<std::string>& args, std::string* error) {
    return LoadDemoLand(demoFolder, args, error);
}

// The ground's height in world units at a position in cells, between the four points.
float GroundHeightAt(const GroundSection& g, double step, double x, double z) {
    // Stops just short of the far edge so that i + 1 is at most the width: on a 256-cell ground, x
    // 300 becomes 255.999 and uses points 255 and 256. A position outside thus gets the edge's
    // height. The ground must be at least one cell a side.
    const double fx = std::clamp(x, 0.0, static_cast<double>(g.width) - 0.001);
    const double fz = std::clamp(z, 0.0, static_cast<double>(g.height) - 0.001);
    const auto i = static_cast<std::uint32_t>(fx);
    const auto j = static_cast<std::uint32_t>(fz);
    const double tx = fx - i;
    const double tz = fz - j;
    // Weights the cell's four corner points by nearness, the weights adding up to 1. At tx 0.25
    // and tz 0.5 the corners at i count 0.375 each and those at i + 1 count 0.125 each.
    const double h = PointHeight(g, step, i, j) * (1 - tx) * (1 - tz) + PointHeight(g, step, i + 1, j) * tx * (1 - tz) +
                     PointHeight(g, step, i, j + 1) * (1 - tx) * tz + PointHeight(g, step, i + 1, j + 1) * tx * tz;
    return static_cast<float>(h);
}

// Takes cells, not world units; a caller holding world units divides by kCellSize first.
float HeightAt(const Land& land, double x, double z) {
    return GroundHeightAt(land.ground.section, land.source.step, x, z);
}

// Takes the lines that begin with the word out of a source's text, each left a blank line so the
// rest keep their numbers; take reads the line's other words and says whether they were good.
// False, with the line's number and the usage, on a bad one.
bool TakeWordLines(std::string* text, const std::string& word, const std::function<bool(std::istringstream&)>& take,
                   const std::string& usage, std::string* error) {
    // Works on a copy, and the text is replaced only after the last line, so a bad line leaves it
    // untouched.
    std::istringstream lines(*text);
    std::string rest;
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // The comment is cut off only for looking at the words. A line that is not taken is passed
        // on whole, comment included.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string what;
        if (!(words >> what) || what != word) {
            rest += line + "\n";
            continue;
        }
        if (!take(words)) {
            *error = "line " + std::to_string(lineNo) + ": " + usage;
            return false;
        }
        rest += "\n";
    }
    *text = rest;
    return true;
}

// A battle stage source's trees, one a line, which the ground's own form does not read:
//   tree <model 0-8> <x> <z> <sx> <sy> <sz> <heading in degrees>
// with x and z in cells.
bool TakeTreeLines(std::string* text, std::vector<std::vector<double>>* trees, std::string* error) {
    // Reads numbers until one fails, then checks the count, so too few and too many are refused
    // alike.
    const auto take = [trees](std::istringstream& words) {
        std::vector<double> values;
        for (double v = 0.0; words >> v;) values.push_back(v);
        std::string extra;
        // The loop above ends with the stream in a failed state, in which the read of extra would
        // fail too and hide a stray word. After clearing, "oak" behind seven numbers is found and
        // the line refused.
        words.clear();
        // The count is tested first because values[0] does not exist on an empty line. The
        // comparison with floor refuses a fractional model such as 1.5.
        if (values.size() != 7 || (words >> extra) || values[0] < 0 || values[0] > 8 || values[0] != std::floor(values[0])) {
            return false;
        }
        trees->push_back(std::move(values));
        return true;
    };
    return TakeWordLines(text, "tree", take, "tree <model 0-8> <x> <z> <sx> <sy> <sz> <heading>", error);
}

// A battle stage's structures, one a line: structure <kind 0-255> <cell x> <cell z> [<heading>],
// the cell inside the 256 x 256 stage, the heading in degrees (0-358, steps of 2).
bool TakeStructureLines(std::string* text, std::vector<std::array<int, 4>>* structures, std::string* error) {
    const auto take = [structures](std::istringstream& words) {
        std::array<int, 4> s{0, 0, 0, 0};
        std::string extra;
        const bool read = static_cast<bool>(words >> s[0] >> s[1] >> s[2]);
        // The heading may be missing, which leaves it 0. Clearing the failure lets the next read
        // tell a missing heading from a word that is not a number.
        if (read && !(words >> s[3])) words.clear();
        // An odd heading is refused because the record stores half the degrees in a byte: 358
        // becomes 179.
        if (!read || (words >> extra) || s[0] < 0 || s[0] > 255 || s[1] < 0 || s[1] > 255 || s[2] < 0 || s[2] > 255 ||
            s[3] < 0 || s[3] > 358 || s[3] % 2 != 0) {
            return false;
        }
        structures->push_back(s);
        return true;
    };
    return TakeWordLines(text, "structure", take, "structure <kind 0-255> <x 0-255> <z 0-255> [<heading 0-358, even>]", error);
}

}  // namespace

bool BuildGroundEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                      std::string* error) {
    const Land* land = LoadLand(demoFolder, args, error);
    if (land == nullptr) return false;
    // Only this entry insists on the size; the other land entries take it from the loaded source.
    if (land->source.width != 1440 || land->source.height != 1120) {
        *error = "the land map is 1440 x 1120 cells";
        return false;
    }
    *bytes = GroundFileImage({land->ground.section});
    return true;
}

// Builds its ground directly, not through LoadDemoLand, since a height grid has no node source and
// so no cities to pass on.
bool BuildHeightGridEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (args.size() != 1) {
        *error = "<ground source>";
        return false;
    }
    std::string text;
    if (!ReadSource(demoFolder, args[0], &text, error)) return false;
    GroundSource source;
    std::string why;
    if (!ParseGroundSource(text, &source, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    // Zero needs its own test, as it would pass the test for multiples of four.
    if (source.width == 0 || source.height == 0 || source.width > kMaxHeightGridCells ||
        source.height > kMaxHeightGridCells || source.width % 4 != 0 || source.height % 4 != 0) {
        *error = "a height grid is 4 to 64 cells a side, in fours";
        return false;
    }
    *bytes = GroundFileImage({BuildGround(source, {}).section});
    return true;
}

bool BuildLandNodeEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    const Land* land = LoadLand(demoFolder, args, error);
    if (land == nullptr) return false;
    // A copy, because LayRoadCurves changes the file it is given and the loaded land is shared
    // with the other entries.
    NodeFile file = land->graph;
    // The curves ask for heights in world units, so the callback converts to cells: 500 becomes
    // cell 2.
    LayRoadCurves(&file, [land](float x, float z) { return HeightAt(*land, x / kCellSize, z / kCellSize); });
    *bytes = NodeFileImage(file);
    return true;
}

bool BuildStageBlocksEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    const Land* land = LoadLand(demoFolder, args, error);
    if (land == nullptr) return false;
    const std::uint32_t w = land->source.width;
    const std::uint32_t h = land->source.height;
    // Whole blocks only; cells beyond the last multiple of 32 belong to no block.
    const std::uint32_t bw = w / kBlockCells;
    const std::uint32_t bh = h / kBlockCells;
    BlockFile file;
    file.words.resize(static_cast<std::size_t>(bw) * bh);
    std::uint16_t next = 0;
    for (std::uint32_t bz = 0; bz < bh; ++bz) {
        for (std::uint32_t bx = 0; bx < bw; ++bx) {
            // One land cell settles the block, and both loops then stop through their conditions.
            // The sea cells are stored column by column (x * h + z), while the block words run row
            // by row (bx + bz * bw).
            bool allSea = true;
            for (std::uint32_t x = bx * kBlockCells; x < (bx + 1) * kBlockCells && allSea; ++x)
                for (std::uint32_t z = bz * kBlockCells; z < (bz + 1) * kBlockCells && allSea; ++z)
                    allSea = land->ground.seaCells[static_cast<std::size_t>(x) * h + z];
            // Land blocks are numbered from 0 in row order and sea blocks use up no number. The
            // block after number 394 gets 396.
            file.words[bx + bz * bw] = allSea ? kSeaBlock : next++;
            // A running index never takes the sea's word.
            if (next == kSeaBlock) ++next;
        }
    }
    *bytes = BlockFileImage(file);
    return true;
}

bool BuildStageObjectsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.size() < 3) {
        *error = "stage_objects <objects> <ground source> <node source> [<full scenario tables>]";
        return false;
    }
    // Leaving out the objects source gives the same argument list, and so the same stored land, as
    // the entries that take only the land's sources.
    const Land* land = LoadLand(demoFolder, {args.begin() + 1, args.end()}, error);
    if (land == nullptr) return false;
    std::string text;
    if (!ReadSource(demoFolder, args[0], &text, error)) return false;
    // The position steps (32 to a cell) of the node, by its id; false when the graph has none.
    const auto nodeSteps = [land](int id, int* x, int* z) {
        for (const NodeFileNode& n : land->graph.targets) {
            if (n.id != id) continue;
            // 16 node units to a step.
            *x = n.x / 16;
            *z = n.z / 16;
            return true;
        }
        return false;
    };
    ObjectFile file;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string what;
        if (!(words >> what)) continue;
        const std::string at = args[0] + ": line " + std::to_string(lineNo) + ": ";
        int node = 0;
        int x = 0;
        int z = 0;
        if (what == "city") {
            int city = 0;
            int rotation = 0;
            int state = 0;
            if (!(words >> city >> rotation >> state) || city < 0 || city > 59) {
                *error = at + "city <id 0-59> <heading> <state>";
                return false;
            }
            // A city's place in the file has to equal its id, so the first line must be city 0,
            // and a gap or a repeat is refused.
            if (city != static_cast<int>(file.cities.size())) {
                *error = at + "the cities come in city-id order";
                return false;
            }
            if (!nodeSteps(city, &x, &z)) {
                *error = at + "no node for city " + std::to_string(city);
                return false;
            }
            file.cities.push_back(CityObjectRecord(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(z),
                                                   static_cast<std::uint8_t>(rotation), static_cast<std::uint8_t>(city),
                                                   static_cast<std::uint8_t>(state)));
        } else if (what == "building") {
            int kind = 0;
            int dx = 0;
            int dz = 0;
            int rotation = 0;
            int state = 0;
            float height = 0.0f;
            float scale = 1.0f;
            if (!(words >> kind >> node >> dx >> dz >> rotation >> state >> height >> scale) || kind < 0 || kind > 255) {
                *error = at + "building <kind> <node> <dx> <dz> (steps off the node) <heading> <state> <height> <scale>";
                return false;
            }
            if (!nodeSteps(node, &x, &z)) {
                *error = at + "no node " + std::to_string(node);
                return false;
            }
            // Tested before the casts to 16 bits, which would wrap: node step 100 with dx -101 is
            // -1 and would otherwise be stored as 65535.
            if (x + dx < 0 || z + dz < 0 || x + dx > 0xFFFF || z + dz > 0xFFFF) {
                *error = at + "off the map";
                return false;
            }
            file.buildings.push_back(BuildingObjectRecord(static_cast<std::uint16_t>(x + dx), static_cast<std::uint16_t>(z + dz),
                                                          static_cast<std::uint8_t>(rotation), static_cast<std::uint8_t>(kind),
                                                          static_cast<std::uint8_t>(state), height, scale));
        } else {
            *error = at + "city or building";
            return false;
        }
    }
    // Checked once all lines are read, so the message names the source but no line.
    if (file.cities.size() > 70 || file.buildings.size() > 500) {
        *error = args[0] + ": at most 70 cities and 500 buildings";
        return false;
    }
    *bytes = ObjectFileImage(file);
    return true;
}

bool BuildRiversEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                      std::string* error) {
    const Land* land = LoadLand(demoFolder, args, error);
    if (land == nullptr) return false;
    const GroundSource& source = land->source;
    RiverFile file;
    struct End {
        double x, z;
        std::uint16_t ref;
    };
    std::vector<End> ends;
    for (std::size_t r = 0; r < source.rivers.size(); ++r) {
        const auto& line = source.rivers[r];
        CurveGroup group;
        group.value = static_cast<std::uint16_t>(source.riverKinds[r]);
        // The point's width field is an integer that carries the bits of a float; a river 2 cells
        // wide stores the pattern of 500.0f, not the number 500.
        const std::uint32_t width = std::bit_cast<std::uint32_t>(static_cast<float>(source.riverWidths[r] * kCellSize));
        // A point every two cells along each stretch, on the water a little above the bed.
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            const double dx = line[k + 1].first - line[k].first;
            const double dz = line[k + 1].second - line[k].second;
            // A stretch of 5 cells gives 2 steps, with points 2.5 cells apart. At least one step
            // is taken, so that a stretch shorter than 2 cells still gets its points and the
            // division by steps is never by zero.
            const int steps = std::max(1, static_cast<int>(std::hypot(dx, dz) / 2.0));
            // A stretch leaves out its end, which the next one begins with; only the last stretch
            // adds it. Two stretches of 4 cells give 2 + 3 = 5 points, with none doubled at the
            // bend.
            for (int s = 0; s < steps || (k + 2 == line.size() && s == steps); ++s) {
                const double x = line[k].first + dx * s / steps;
                const double z = line[k].second + dz * s / steps;
                group.points.push_back({static_cast<float>(x * kCellSize), HeightAt(*land, x, z) + 10.0f,
                                        static_cast<float>(z * kCellSize), width});
            }
        }
        // The group's index names the river in a junction, and the top bit marks its far end:
        // river 3 is 3 at its start and 0x8003 at its end. The index therefore has to stay below
        // 0x8000.
        const auto index = static_cast<std::uint16_t>(file.rivers.groups.size());
        ends.push_back({line.front().first, line.front().second, index});
        ends.push_back({line.back().first, line.back().second, static_cast<std::uint16_t>(index | 0x8000)});
        file.rivers.groups.push_back(group);
    }
    // A junction where the ends of two rivers or more lie within half a cell of each other, at
    // the first of them.
    std::vector<bool> taken(ends.size(), false);
    // Distances are measured from the first end alone, so ends do not chain: one 0.4 cells from
    // the second but 0.8 from the first is left for a later junction. An end once taken is not
    // used again.
    for (std::size_t a = 0; a < ends.size(); ++a) {
        if (taken[a]) continue;
        Curve junction;
        junction.refs.push_back(ends[a].ref);
        for (std::size_t b = a + 1; b < ends.size(); ++b) {
            if (taken[b] || std::hypot(ends[b].x - ends[a].x, ends[b].z - ends[a].z) >= 0.5) continue;
            taken[b] = true;
            junction.refs.push_back(ends[b].ref);
        }
        // An end with no other near it is a river's open end and gets no junction.
        if (junction.refs.size() < 2) continue;
        // The position is stored as float bits in integer words. Its height is the ground itself,
        // without the 10 units added to the river's points.
        junction.values = {std::bit_cast<std::uint32_t>(static_cast<float>(ends[a].x * kCellSize)),
                           std::bit_cast<std::uint32_t>(HeightAt(*land, ends[a].x, ends[a].z)),
                           std::bit_cast<std::uint32_t>(static_cast<float>(ends[a].z * kCellSize))};
        file.rivers.curves.push_back(junction);
    }
    *bytes = RiverFileImage(file);
    return true;
}

bool BuildBattleStageEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    // The two styles come together or not at all; without them the BattleStageFile keeps its own
    // defaults.
    if (args.size() != 2 && args.size() != 4) {
        *error = "battle_stage <ground source> <version> [<style A> <style B>]";
        return false;
    }
    std::string text;
    if (!ReadSource(demoFolder, args[0], &text, error)) return false;
    std::vector<std::vector<double>> trees;
    std::string why;
    std::vector<std::array<int, 4>> structures;
    // Both kinds of line have to be taken out before ParseGroundSource sees the text. Since they
    // leave blank lines behind, its messages still give the right numbers.
    if (!TakeTreeLines(&text, &trees, &why) || !TakeStructureLines(&text, &structures, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    GroundSource source;
    if (!ParseGroundSource(text, &source, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    if (source.width != 256 || source.height != 256) {
        *error = "a battle stage is 256 x 256 cells";
        return false;
    }
    BattleStageFile file;
    file.version = args[1];
    // A version is four characters: one that BattleVersionDigit gives a non-zero result for, then
    // "010". The length is tested first because substr(1) throws on an empty string.
    if (file.version.size() != 4 || BattleVersionDigit(file.version) == 0 || file.version.substr(1) != "010") {
        *error = "no battle stage version " + args[1];
        return false;
    }
    if (args.size() == 4) {
        file.styleA = static_cast<std::uint8_t>(std::stoi(args[2]));
        file.styleB = static_cast<std::uint8_t>(std::stoi(args[3]));
    }
    // A battle stage has no cities, so no cells are passed on.
    file.ground = BuildGround(source, {}).section;
    for (const std::vector<double>& t : trees) {
        NatureRecord tree;
        tree.model = static_cast<std::uint8_t>(t[0]);
        // The record is in world units, so x and z are scaled by 250, while the height lookup
        // takes the unscaled cells.
        tree.x = static_cast<float>(t[1] * kCellSize);
        tree.z = static_cast<float>(t[2] * kCellSize);
        tree.y = GroundHeightAt(file.ground, source.step, t[1], t[2]);
        tree.sx = static_cast<float>(t[3]);
        tree.sy = static_cast<float>(t[4]);
        tree.sz = static_cast<float>(t[5]);
        // Degrees to radians, acos(-1) being pi: 90 becomes about 1.571.
        tree.angle = static_cast<float>(t[6] * std::acos(-1.0) / 180.0);
        file.trees.push_back(tree);
    }
    // A structure stands at its cell's middle (32 position steps to a cell) on the ground there,
    // at the battle's structure scale.
    for (const std::array<int, 4>& s : structures) {
        // Structures are placed in position steps, unlike the trees: cell 10 gives 10 * 32 + 16 =
        // 336, and the last cell, 255, gives 8176, well within 16 bits. The height is looked up in
        // cells at the same middle, 10.5. A heading of 270 is stored as 135.
        file.objects.push_back(BuildingObjectRecord(static_cast<std::uint16_t>(s[1] * 32 + 16), static_cast<std::uint16_t>(s[2] * 32 + 16),
                                                    static_cast<std::uint8_t>(s[3] / 2), static_cast<std::uint8_t>(s[0]), 0,
                                                    GroundHeightAt(file.ground, source.step, s[1] + 0.5, s[2] + 0.5), 25.0f));
    }
    *bytes = BattleStageImage(file);
    return true;
}

bool BuildStageEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.size() < 3) {
        *error = "stage_effects <effects> <ground source> <node source> [<full scenario tables>]";
        return false;
    }
    // As for the objects, the arguments behind the first select the stored land.
    const Land* land = LoadLand(demoFolder, {args.begin() + 1, args.end()}, error);
    if (land == nullptr) return false;
    std::string text;
    if (!ReadSource(demoFolder, args[0], &text, error)) return false;
    EffectFile file;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string what;
        if (!(words >> what)) continue;
        int kind = 0;
        int city = 0;
        double dx = 0;
        double dz = 0;
        float dir[3] = {0, 0, 0};
        if (what != "effect" || !(words >> kind >> city >> dx >> dz >> dir[0] >> dir[1] >> dir[2])) {
            *error = args[0] + ": line " + std::to_string(lineNo) + ": effect <kind> <city> <dx> <dz> <dir x> <dir y> <dir z>";
            return false;
        }
        // The map holds only nodes with ids below 60, so an effect cannot be tied to any other
        // node.
        const auto at = land->cities.find(city);
        if (at == land->cities.end()) {
            *error = args[0] + ": line " + std::to_string(lineNo) + ": no node for city " + std::to_string(city);
            return false;
        }
        // The offsets are in cells and may be fractions: a city at cell 10 with dx 1.5 puts the
        // effect at 11.5, or 2875 world units.
        const double x = at->second.first + dx;
        const double z = at->second.second + dz;
        // The height is the ground's at the shifted spot, not the city's. Past the map's edge x
        // and z are kept as they are, while HeightAt gives the height at the edge.
        file.placements.push_back({kind,
                                   {static_cast<float>(x * kCellSize), HeightAt(*land, x, z), static_cast<float>(z * kCellSize)},
                                   {dir[0], dir[1], dir[2]}});
    }
    *bytes = EffectFileImage(file);
    return true;
}

}  // namespace databuild
