#include "tools/databuild/land_nodes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "platform/file.h"
#include "tools/databuild/full_scenario.h"
#include "tools/databuild/node_file_writer.h"

namespace databuild {

namespace {

constexpr int kCities = 60;
constexpr int kTownsPerCity = 5;
constexpr int kFirstTown = 60;
constexpr int kFirstGate = 360;
constexpr int kFirstPlaceFree = 460;  // ids from here on are no places: junctions
constexpr int kFirstJunction = 480;
constexpr int kSlots = 4;
// The map in node units.
constexpr int kMapX = 737280;
constexpr int kMapZ = 573440;
constexpr int kMargin = 6000;

struct Spot {
    int x = 0;
    int z = 0;
};

// The cities' places on the land in world units (x, z), by city id: where the game's map, its
// minimap and its camera look for them.
constexpr Spot kCityPlaces[kCities] = {
    {295682, 53391},  {259679, 63716},  {239939, 64795},  {242726, 78818},  {226733, 74548},  {223853, 83793},
    {232436, 91239},  {219300, 96531},  {199220, 82981},  {205664, 98681},  {241742, 89649},  {265427, 92579},
    {263225, 104406}, {254535, 114208}, {279602, 129473}, {241892, 96690},  {224717, 104510}, {219613, 108743},
    {244121, 108958}, {230078, 115925}, {215317, 114713}, {219464, 126830}, {210018, 104641}, {201178, 110831},
    {182333, 112549}, {160074, 112128}, {141552, 102446}, {121688, 107272}, {86928, 73968},   {97533, 97233},
    {126912, 117566}, {142072, 124352}, {168722, 139574}, {120998, 136639}, {106500, 146284}, {136359, 152176},
    {144859, 178235}, {91372, 167229},  {108310, 194606}, {59762, 195934},  {199256, 125200}, {198591, 130571},
    {193806, 134150}, {223590, 142175}, {173305, 131044}, {194836, 146341}, {204689, 169914}, {188708, 158837},
    {205798, 187593}, {188995, 183288}, {243554, 129350}, {248102, 140689}, {268630, 133487}, {292652, 140374},
    {285409, 152915}, {237174, 160211}, {271458, 178814}, {207934, 209708}, {165220, 221551}, {129397, 229930},
};
// The distance of a city's towns from it, in node units.
constexpr double kTownReach = 5000.0;
// How near another place a town may stand, in node units, and the directions round its city that
// a town's spot may turn to.
constexpr double kPlaceClearance = 3000.0;
constexpr int kTownTurns = 20;

class Grower {
public:
    Grower(const NodeFile& base, const LandMap& map) : base_(base), map_(map) {}

    bool Grow(std::string* lines, std::string* error) {
        for (const NodeFileNode& t : base_.targets) {
            spots_[t.id] = {t.x, t.z};
            free_[t.id] = kSlots - static_cast<int>(t.neighbours.size());
        }
        for (int c = 0; c < kCities; ++c) {
            if (spots_.count(c) == 0) {
                PlaceCity(c);
                Line("city " + std::to_string(c) + " " + std::to_string(c));
            }
            hubs_[c].push_back(c);
        }
        FindJunctionHubs();
        if (map_.cityNeighbours.size() != static_cast<std::size_t>(kCities)) {
            *error = "the land has no 60 cities";
            return false;
        }
        std::map<std::pair<int, int>, int> gateOn;
        for (std::size_t g = 0; g < map_.gateRoads.size(); ++g) {
            const int id = kFirstGate + static_cast<int>(g);
            auto road = map_.gateRoads[g];
            if (road.first > road.second) std::swap(road.first, road.second);
            if (spots_.count(id) == 0) gateOn[road] = id;
        }
        // The roads between neighbours, with a gate in the middle of a road that has one.
        for (int a = 0; a < kCities; ++a) {
            for (int b : map_.cityNeighbours[static_cast<std::size_t>(a)]) {
                if (b <= a || b < 12) continue;
                const auto gate = gateOn.find({a, b});
                const int from = TakeSlot(a, spots_[b]);
                const int to = from < 0 ? -1 : TakeSlot(b, spots_[a]);
                if (from < 0 || to < 0) {
                    if (from >= 0) ++free_[from];
                    ++skipped_;
                    continue;
                }
                if (gate != gateOn.end()) {
                    const Spot s = Between(spots_[a], spots_[b], 0.5);
                    Target(gate->second, s);
                    free_[gate->second] = kSlots - 2;
                    Road(from, gate->second);
                    Road(gate->second, to);
                    gateOn.erase(gate);
                } else {
                    Road(from, to);
                }
            }
        }
        // The gates on roads that the source already has: a short road off one of their cities.
        for (const auto& [road, id] : gateOn) {
            for (const int side : {road.first, road.second}) {
                const int other = side == road.first ? road.second : road.first;
                const int from = TakeSlot(side, spots_[other]);
                if (from < 0) continue;
                Target(id, Between(spots_[side], spots_[other], 0.3));
                free_[id] = kSlots - 1;
                Road(from, id);
                break;
            }
            if (spots_.count(id) == 0) ++skipped_;
        }
        // Five towns a city around it; the source's towns stay where they are.
        for (int t = 0; t < kCities * kTownsPerCity; ++t) {
            const int id = kFirstTown + t;
            if (spots_.count(id) != 0) continue;
            const int c = t / kTownsPerCity;
            const Spot s = TownSpot(c, 72.0 * (t % kTownsPerCity) + 17.0 * c);
            const int from = TakeSlot(c, s);
            if (from < 0) {
                ++skipped_;
                continue;
            }
            Target(id, s);
            free_[id] = kSlots - 1;
            Line("city " + std::to_string(id) + " " + std::to_string(c));
            Road(from, id);
        }
        if (skipped_ != 0) Line("# " + std::to_string(skipped_) + " roads or places found no free road end");
        *lines = out_;
        return true;
    }

private:
    // A city that the source lacks stands at its place on the land.
    void PlaceCity(int c) {
        const Spot world = kCityPlaces[c];
        Target(c, Clamp({static_cast<int>(std::lround(world.x / kWorldPerNodeUnit)),
                         static_cast<int>(std::lround(world.z / kWorldPerNodeUnit))}));
        free_[c] = kSlots;
    }

    // A town's spot at its reach from the city in the direction (degrees), turned on round the city
    // while it stands too near a place already laid: a town on top of another place would take that
    // place's buildings or cover them with its own.
    Spot TownSpot(int c, double degrees) const {
        const Spot centre = spots_.at(c);
        Spot first{};
        for (int turn = 0; turn < kTownTurns; ++turn) {
            const double angle = (degrees + turn * (360.0 / kTownTurns)) * 3.14159265358979 / 180.0;
            const Spot s = Clamp({centre.x + static_cast<int>(std::lround(kTownReach * std::cos(angle))),
                                  centre.z + static_cast<int>(std::lround(kTownReach * std::sin(angle)))});
            if (turn == 0) first = s;
            const bool clear = std::none_of(spots_.begin(), spots_.end(), [&](const auto& laid) {
                return std::hypot(laid.second.x - s.x, laid.second.z - s.z) < kPlaceClearance;
            });
            if (clear) return s;
        }
        return first;
    }

    static Spot Clamp(Spot s) {
        return {std::clamp(s.x, kMargin, kMapX - kMargin), std::clamp(s.z, kMargin, kMapZ - kMargin)};
    }

    static Spot Between(Spot a, Spot b, double f) {
        return {a.x + static_cast<int>(std::lround((b.x - a.x) * f)), a.z + static_cast<int>(std::lround((b.z - a.z) * f))};
    }

    // The junctions of the source beside each city: a city whose roads are all taken goes on
    // through them.
    void FindJunctionHubs() {
        const std::size_t targets = base_.targets.size();
        for (const NodeFileNode& t : base_.targets) {
            if (t.id >= kCities) continue;
            std::size_t from = 0;
            while (base_.targets[from].id != t.id) ++from;
            for (std::uint16_t e : t.neighbours) {
                std::size_t previous = from;
                std::size_t at = e;
                for (int steps = 0; at >= targets && steps < 64; ++steps) {
                    const NodeFileNode& p = base_.points[at - targets];
                    std::size_t next = at;
                    for (std::uint16_t n : p.neighbours)
                        if (n != previous) next = n;
                    previous = at;
                    at = next;
                }
                if (at >= targets) continue;
                const int id = base_.targets[at].id;
                if (id >= kFirstPlaceFree) hubs_[t.id].push_back(id);
            }
        }
    }

    // A free road end for a road of city c that leads toward s: the city itself or a junction
    // of its own. A node's last free end is spent on a new junction a little toward s, which
    // brings three more.
    int TakeSlot(int c, Spot s) {
        const std::vector<int> hubs = hubs_[c];
        for (int id : hubs) {
            if (free_[id] >= 2) {
                --free_[id];
                return id;
            }
        }
        for (int id : hubs) {
            if (free_[id] != 1) continue;
            while (spots_.count(nextJunction_) != 0) ++nextJunction_;
            const int j = nextJunction_++;
            Target(j, Clamp(Between(spots_[id], s, 0.15)));
            Line("city " + std::to_string(j) + " " + std::to_string(c));
            free_[id] = 0;
            free_[j] = kSlots - 1;
            Road(id, j);
            // A junction that two cities share leads on for both.
            for (auto& [city, list] : hubs_)
                if (std::find(list.begin(), list.end(), id) != list.end()) list.push_back(j);
            --free_[j];
            return j;
        }
        return -1;
    }

    void Target(int id, Spot s) {
        spots_[id] = s;
        Line("target " + std::to_string(id) + " " + std::to_string(s.x) + " " + std::to_string(s.z));
    }

    void Road(int a, int b) {
        const std::string mid = "q" + std::to_string(points_++);
        const Spot m = Between(spots_[a], spots_[b], 0.5);
        Line("point " + mid + " " + std::to_string(m.x) + " " + std::to_string(m.z));
        Line("road " + std::to_string(a) + " " + mid + " " + std::to_string(b));
    }

    void Line(const std::string& text) { out_ += text + "\n"; }

    const NodeFile& base_;
    const LandMap& map_;
    std::map<int, Spot> spots_;
    std::map<int, int> free_;
    std::map<int, std::vector<int>> hubs_;
    std::string out_;
    int points_ = 0;
    int nextJunction_ = kFirstJunction;
    int skipped_ = 0;
};

}  // namespace

void LayRoadCurves(NodeFile* file, const std::function<float(float x, float z)>& height) {
    file->curves = CurveNetwork();
    file->routeRanges.clear();
    const std::size_t targets = file->targets.size();
    const auto at = [&](std::uint16_t e) -> const NodeFileNode& {
        return e < targets ? file->targets[e] : file->points[e - targets];
    };
    const auto world = [&](std::uint16_t e) {
        const NodeFileNode& n = at(e);
        const float x = static_cast<float>(n.x) * kWorldPerNodeUnit;
        const float z = static_cast<float>(n.z) * kWorldPerNodeUnit;
        return CurvePoint{x, height(x, z), z, std::bit_cast<std::uint32_t>(kRoadWidth)};
    };
    // The road links first, in their order, then the dead ends.
    std::vector<const NodeFileRoad*> order;
    for (const NodeFileRoad& road : file->roads)
        if (road.route) order.push_back(&road);
    for (const NodeFileRoad& road : file->roads)
        if (!road.route) order.push_back(&road);
    // The ends that meet at each element, in the roads' order.
    std::map<std::uint16_t, std::vector<std::uint16_t>> ends;
    for (const NodeFileRoad* road : order) {
        const auto group = static_cast<std::uint16_t>(file->curves.groups.size());
        CurveGroup laid;
        for (std::size_t k = 0; k + 1 < road->elements.size(); ++k) {
            const CurvePoint a = world(road->elements[k]);
            const CurvePoint b = world(road->elements[k + 1]);
            const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.z - a.z) / kRoadPointSpacing)));
            for (int s = 0; s < steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                CurvePoint p = a;
                p.x = a.x + (b.x - a.x) * t;
                p.z = a.z + (b.z - a.z) * t;
                p.y = height(p.x, p.z);
                laid.points.push_back(p);
            }
        }
        laid.points.push_back(world(road->elements.back()));
        if (road->route) {
            file->routeRanges.push_back({group, 0, static_cast<std::uint16_t>(laid.points.size() - 1)});
        }
        file->curves.groups.push_back(std::move(laid));
        ends[road->elements.front()].push_back(group);
        ends[road->elements.back()].push_back(static_cast<std::uint16_t>(group | 0x8000));
    }
    for (const auto& [element, refs] : ends) {
        if (refs.size() < 2) continue;
        const CurvePoint c = world(element);
        Curve curve;
        curve.values = {std::bit_cast<std::uint32_t>(c.x), std::bit_cast<std::uint32_t>(c.y), std::bit_cast<std::uint32_t>(c.z)};
        curve.refs = refs;
        file->curves.curves.push_back(std::move(curve));
    }
}

bool LandNodeLines(const std::string& baseSource, const LandMap& map, std::string* lines, std::string* error) {
    NodeFile base;
    if (!ParseNodeSource(baseSource, &base, error)) return false;
    Grower grower(base, map);
    return grower.Grow(lines, error);
}

bool ReadLandNodeSource(const std::string& demoFolder, const std::vector<std::string>& args, std::string* source,
                        std::string* error) {
    if (args.empty() || args.size() > 2) {
        *error = "<node source> [<full scenario tables>]";
        return false;
    }
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, *source)) {
        *error = "cannot read " + path;
        return false;
    }
    if (args.size() == 1) return true;
    std::string tables;
    const std::string tablesPath = platform::JoinPath(demoFolder, args[1]);
    if (!platform::ReadWholeFile(tablesPath, tables)) {
        *error = "cannot read " + tablesPath;
        return false;
    }
    FullScenario scenario;
    if (!InventFullScenario(tables, &scenario, error)) return false;
    LandMap map{scenario.cityNeighbours, scenario.gateRoads};
    std::string lines;
    if (!LandNodeLines(*source, map, &lines, error)) return false;
    *source += "\n# The full-size land, grown from the full scenario's map.\n" + lines;
    return true;
}

}  // namespace databuild
