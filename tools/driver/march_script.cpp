#include "tools/driver/march_script.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "data/city.h"
#include "data/game.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/file.h"

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Forms the army round its officer and launches it; false when the march refuses it.
bool Launch(const MarchLaunch& launch) {
    CGame& game = GetGameData();
    CGunzei& record = game.gunzeis[static_cast<std::size_t>(launch.army)];
    if (record.IsValid() && GetGunzeiFunc(static_cast<std::uint32_t>(launch.army))->IsActive()) return false;
    const auto army = static_cast<std::uint16_t>(launch.army);
    const auto officer = static_cast<std::uint16_t>(launch.officer);
    record.Clear();
    record.id = army;
    record.leaderId = officer;
    record.butaiId[0] = army;
    CButai& unit = game.butais[army];
    unit.Clear();
    unit.id = army;
    unit.gunzeiId = static_cast<std::int16_t>(army);
    unit.heikaId = 0;
    unit.troops = static_cast<std::uint16_t>(launch.troops);
    unit.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
    CBushou& leader = game.bushous[officer];
    // The unit belongs to its leader's home city and sets off with full provisions.
    unit.cityId = leader.cityId;
    unit.counter = CButai::kCounterMax;
    leader.locationKind = 4;
    leader.gunzeiOrButaiId = static_cast<std::int16_t>(army);
    leader.presentCityId = 0xFF;
    CNode* from = GetNode(static_cast<std::uint32_t>(launch.node));
    const STargetRef target = launch.towardPlace ? STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(launch.target)))
                                                 : STargetRef::Node(GetNode(static_cast<std::uint32_t>(launch.target)));
    return from != nullptr && LaunchGunzeiAtNode(&record, GetNodeElementIndex(from), target) != nullptr;
}

}  // namespace

bool ReadMarchScript(const std::string& path, std::vector<MarchLaunch>* launches, std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        MarchLaunch l;
        std::string kind;
        const bool read = verb == "launch" && (words >> l.day >> l.hour >> l.army >> l.officer >> l.node >> kind >> l.target);
        if (read && !(words >> l.troops)) l.troops = 1000;
        l.towardPlace = kind == "place";
        if (!read || (kind != "node" && kind != "place") || !InRange(l.day, 0, 65534) || !InRange(l.hour, 0, 23) ||
            !InRange(l.army, 0, CGunzei::kCount - 1) || !InRange(l.army, 0, CButai::kCount - 1) ||
            !InRange(l.officer, 0, CBushou::kCount - 1) || !InRange(l.node, 0, 0xFFFF) ||
            !InRange(l.target, 0, l.towardPlace ? static_cast<int>(CPlaceFunc::kCount) - 1 : 0xFFFF) ||
            !InRange(l.troops, 1, 60000)) {
            *error = path + ":" + std::to_string(number) + ": not a launch line: " + line;
            return false;
        }
        launches->push_back(l);
    }
    return true;
}

void RunMarchScriptHour(const std::vector<MarchLaunch>& launches, int day, int hour) {
    for (const MarchLaunch& launch : launches) {
        if (launch.day == day && launch.hour == hour && !Launch(launch)) {
            std::printf("march day %d hour %d: army %d is not launched\n", day, hour, launch.army);
        }
    }
    // The corps of each city as the last hour left it; the first hour of a run only notes them.
    static std::array<int, CCity::kCount> owners{};
    static bool noted = false;
    const CGame& game = GetGameData();
    for (std::size_t c = 0; c < owners.size(); ++c) {
        const int corps = game.cities[c].gundanId;
        if (noted && corps != owners[c]) std::printf("march day %d hour %d: city %zu passes to corps %d\n", day, hour, c, corps);
        owners[c] = corps;
    }
    noted = true;
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        const CGunzeiFunc* army = GetGunzeiFunc(i);
        if (!army->IsActive()) continue;
        const CNode* node = army->GetCurrentNode();
        std::string states;
        const CGunzeiStateStack& stack = army->StateStack();
        for (std::int32_t p = 0; p <= stack.TopPosition(); ++p) {
            if (!states.empty()) states += ',';
            states += std::to_string(stack.GetState(static_cast<std::uint32_t>(p))->stateIndex);
        }
        std::printf("march day %d hour %d: army %u node %d states %s flags %08" PRIx32 "\n", day, hour, i,
                    node != nullptr ? static_cast<int>(node->id) : -1, states.c_str(), army->flags);
    }
}
