/*
 * Turns a text script into a list of timed actions and carries them out on the global game data as
 * the hours pass. ReadMarchScript checks the ranges while reading, and the helpers that act later
 * index the game tables largely on the strength of that. RunMarchScriptHour takes the same list
 * hour after hour: it reports earlier orders and letters that have ended, performs the entries
 * due, then prints city changes and active armies. It keeps static state between calls, so the
 * hours of a run build on each other. Two further functions build such lists from the game state
 * instead of a file.
 */
#include "tools/driver/march_script.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/ninmujou.h"
#include "dialogs/facility_work_dlg.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/file.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/player.h"

namespace {

// The most road points walked out of a city for a launch of LaunchesOutOfRulersCities.
constexpr int kLaunchWalkSteps = 256;
// How far (grid units) from its city a launch starts at least.
constexpr double kLaunchClearOfCity = 8192.0;
// Graph nodes of ids below this stand for the places (cities, towns, gates) bound to them.
constexpr int kLaunchBoundPlaces = 460;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Forms the army round its officer and launches it; false when the march refuses it.
bool Launch(const MarchLaunch& launch) {
    CGame& game = GetGameData();
    CGunzei& record = game.gunzeis[static_cast<std::size_t>(launch.army)];
    // Only a valid record whose army is active blocks the launch; a record left behind without an
    // active army is overwritten. The army number indexes the table directly, so it must already
    // be in range.
    if (record.IsValid() && GetGunzeiFunc(static_cast<std::uint32_t>(launch.army))->IsActive()) return false;
    const auto army = static_cast<std::uint16_t>(launch.army);
    // The first unit uses the unit record with the army's own number: army 12 is formed with unit
    // 12, led by the launch's officer. The further units follow in their given order.
    std::vector<MarchUnit> units{{launch.army, launch.officer, launch.troops, launch.weapon, launch.troopType}};
    units.insert(units.end(), launch.units.begin(), launch.units.end());
    // All units are checked before anything is written, so a bad officer or unit number in a later
    // unit leaves the army record and every unit untouched.
    for (const MarchUnit& u : units)
        if (!InRange(u.officer, 0, CBushou::kCount - 1) || !InRange(u.unit, 0, CButai::kCount - 1)) return false;
    record.Clear();
    record.id = army;
    record.leaderId = static_cast<std::uint16_t>(launch.officer);
    // Units beyond the record's slots are dropped without failing the launch, and their officers
    // stay where they are.
    for (std::size_t slot = 0; slot < units.size() && slot < record.butaiId.size(); ++slot) {
        const MarchUnit& u = units[slot];
        record.butaiId[slot] = static_cast<std::uint16_t>(u.unit);
        CButai& unit = game.butais[static_cast<std::size_t>(u.unit)];
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(u.unit);
        unit.gunzeiId = static_cast<std::int16_t>(army);
        unit.heikaId = static_cast<std::uint8_t>(u.troopType);
        // With weapon -1 the field keeps the value that Clear gave it.
        if (u.weapon >= 0) unit.heikaId2 = static_cast<std::uint8_t>(u.weapon);
        unit.troops = static_cast<std::uint16_t>(u.troops);
        // The leader takes the first of the three officer seats; -1 leaves the other two empty.
        unit.bushouId = {static_cast<std::int16_t>(u.officer), -1, -1};
        CBushou& leader = game.bushous[static_cast<std::size_t>(u.officer)];
        // The unit belongs to its leader's home city and sets off with full provisions.
        unit.cityId = leader.cityId;
        unit.counter = CButai::kCounterMax;
        // The officer must point back at the unit that names him. Kind 4 is the value the military
        // tally tests to see whether a leader still stands in a unit, and 0xFF takes him out of
        // the city he was in.
        leader.locationKind = 4;
        leader.gunzeiOrButaiId = static_cast<std::int16_t>(u.unit);
        leader.presentCityId = 0xFF;
    }
    // The script reader checks only the number's range, so whether the graph has a node of that id
    // shows itself here.
    CNode* from = GetNode(static_cast<std::uint32_t>(launch.node));
    const STargetRef target = launch.towardPlace ? STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(launch.target)))
                                                 : STargetRef::Node(GetNode(static_cast<std::uint32_t>(launch.target)));
    return from != nullptr && LaunchGunzeiAtNode(&record, GetNodeElementIndex(from), target) != nullptr;
}

// The owner's council order fields, or null for a bad owner.
struct OrderFields {
    // The pointers lead into the owner's own record, so a write through them changes the game at
    // once. They let one piece of code serve cities, corps and forces alike.
    std::uint8_t* kind;
    std::array<std::int32_t, 5>* targets;
    std::uint16_t* days;
    std::uint8_t* level;
    std::uint16_t* dueDay;
};
// Picks the table by owner kind and bounds the id by that table's size, for instance owner 1 with
// id 7 gives the fields of gundans[7]. On false, out is left as it was. The reader calls it just
// to validate, GiveOrder to write, and the hour runner to see whether the order has ended.
bool OrderOf(int owner, int id, OrderFields* out) {
    CGame& game = GetGameData();
    if (owner == 0 && InRange(id, 0, CCity::kCount - 1)) {
        CCity& c = game.cities[static_cast<std::size_t>(id)];
        *out = {&c.policyKind, &c.policyTarget, &c.policyAmount, &c.policySubKind, &c.policyDueDay};
    } else if (owner == 1 && InRange(id, 0, CGundan::kCount - 1)) {
        CGundan& g = game.gundans[static_cast<std::size_t>(id)];
        *out = {&g.policyKind, &g.policyTarget, &g.policyAmount, &g.policySubKind, &g.policyDueDay};
    } else if (owner == 2 && InRange(id, 0, CForce::kCount - 1)) {
        CForce& f = game.forces[static_cast<std::size_t>(id)];
        *out = {&f.policyKind, &f.policyTarget, &f.policyAmount, &f.policySubKind, &f.policyDueDay};
    } else {
        return false;
    }
    return true;
}

// The values come in the order ReadSetting stores them: owner kind, id, order kind, level, days,
// then targets. The due day is counted from the day the order is given: on day count 100 with 30
// days it becomes 130.
void GiveOrder(const std::vector<int>& v) {
    OrderFields o{};
    if (!OrderOf(v[0], v[1], &o)) return;
    *o.kind = static_cast<std::uint8_t>(v[2]);
    *o.level = static_cast<std::uint8_t>(v[3]);
    *o.days = static_cast<std::uint16_t>(v[4]);
    *o.dueDay = static_cast<std::uint16_t>(GetGameData().GetDayCount() + v[4]);
    // Clearing first keeps targets of the owner's previous order from surviving. Seven values fill
    // the first two targets and leave three at -1; values past the tenth are ignored.
    o.targets->fill(-1);
    for (std::size_t n = 5; n < v.size() && n < 10; ++n) (*o.targets)[n - 5] = v[n];
}

// Takes letter id, kind, two target words and then officers, all indexed without a check, so
// callers must pass numbers already in range. The link is written from each side: the letter names
// its officers, each officer names the letter, and the issuer's slot names it too.
void WriteLetter(const std::vector<int>& v) {
    CGame& game = GetGameData();
    const int id = v[0];
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(id)];
    letter.id = static_cast<std::uint16_t>(id);
    letter.Clear();
    letter.letterKind = static_cast<std::uint8_t>(v[1]);
    letter.SetTargetWord(0, v[2]);
    letter.SetTargetWord(1, v[3]);
    letter.SetGoalWord(0, 32767);
    for (std::size_t n = 4; n < v.size() && n - 4 < letter.bushouId.size(); ++n) {
        letter.bushouId[n - 4] = static_cast<std::int16_t>(v[n]);
        // An officer carries one letter, so this replaces whichever he held before.
        game.bushous[static_cast<std::size_t>(v[n])].ninmujouId = static_cast<std::int16_t>(id);
    }
    // The first officer is stored a second time here, as the one who leads the letter.
    if (v.size() > 4) letter.letterWordB = static_cast<std::int16_t>(v[4]);
    // Each issuer owns nine consecutive letter ids, so the remainder is the slot and the quotient
    // the issuer: letter 23 goes to city 2, slot 5.
    const auto slot = static_cast<std::size_t>(id % 9);
    // The id ranges follow one another: 540 ids for 60 cities, 540 for 60 forces, then 1080 for
    // 120 corps. Letter 547 is slot 7 of force 0, and letter 1100 is slot 2 of corps 2. An id from
    // 2160 up is entered with no issuer.
    if (id < 540) {
        game.cities[static_cast<std::size_t>(id / 9)].ninmujouId[slot] = static_cast<std::int16_t>(id);
    } else if (id < 1080) {
        game.forces[static_cast<std::size_t>((id - 540) / 9)].ninmujouId[(id - 540) % 9] = static_cast<std::uint16_t>(id);
    } else if (id < 2160) {
        game.gundans[static_cast<std::size_t>((id - 1080) / 9)].ninmujouId[(id - 1080) % 9] = static_cast<std::uint16_t>(id);
    }
}

// The player's own city work of the letter kind: the letter for his city, then the work's command
// with its dialog answered by the script.
void RunPlayerWork(const std::vector<int>& v, int day, int hour) {
    const int id = v[0];
    const int kind = v[1];
    CBushou* player = GetPlayerBushou();
    const int officer = GetPlayerBushouId();
    // An officer who already carries a letter keeps it; the work is skipped with a printed line,
    // and nothing in the game has been changed yet.
    if (player == nullptr || player->ninmujouId >= 0) {
        std::printf("march day %d hour %d: player work %d not given\n", day, hour, kind);
        return;
    }
    const int city = player->GetPresentCityId();
    // The barracks letter carries the city in its first target word, the other works in their
    // second, with -1 in the first.
    if (kind == 11) WriteLetter({id, kind, city, 0, officer});
    else WriteLetter({id, kind, -1, city, officer});
    const int planPlace = v[2];
    const int housePlace = v[3];
    InstallCityWorkDialogDouble([planPlace, housePlace](ECityWork work, SCityWorkParams& params) {
        return AnswerCityWorkDialog(work, params, planPlace, housePlace);
    });
    char reason[64] = {};
    bool available = false;
    bool done = false;
    int due = -1;
    // Shared by all the commands below. The steps stop at the first refusal, so Apply is reached
    // only after CanExecute and Run succeed. The duration is read last, and the due day is the
    // current day count plus it: day 40 with duration 20 gives 60.
    const auto run = [&](CCmdCityWorkExec& work) {
        available = work.CanExecute(reason);
        done = available && work.Run() && work.Apply();
        due = done ? GetGameData().GetDayCount() + work.params.duration : -1;
    };
    switch (kind) {
    case 0: {
        CCmdShijouExec w;
        w.Init(1300, -1, -1, -1);
        run(w);
        break;
    }
    case 1: {
        CCmdNouchiExec w;
        w.Init(1300, -1, -1, -1);
        run(w);
        break;
    }
    case 2: {
        CCmdGakushaExec w;
        w.Init(1300, -1, -1, -1);
        run(w);
        break;
    }
    case 11: {
        CCmdHeishaExec w;
        w.InitDefault();
        run(w);
        break;
    }
    // Kind 12 arrives here, as the reader lets through only 0, 1, 2, 11 and 12. A new kind needs
    // both a case here and a place in the reader's check, or it would run as this one.
    default: {
        CCmdJunsatsuExec w;
        w.InitDefault();
        run(w);
        break;
    }
    }
    // Taken out again whatever the result, so that later city work dialogs are not answered with
    // this entry's choices.
    InstallCityWorkDialogDouble(nullptr);
    if (done) {
        std::printf("march day %d hour %d: player work %d taken up, action %d due on day %d\n", day, hour, kind,
                    player->behaviorId, due);
    } else {
        // The reason is printed only when CanExecute refused; a failure in Run or Apply shows as a
        // line without one.
        std::printf("march day %d hour %d: player work %d not taken up%s%s\n", day, hour, kind, available ? "" : ": ",
                    reason);
    }
}

// Reads the words after "order" or "letter" into the setting; false when they do not parse.
bool ReadSetting(std::istringstream& words, MarchLaunch* l) {
    // Day and hour are only read here; the caller checks their range.
    if (!(words >> l->day >> l->hour)) return false;
    if (l->verb == MarchLaunch::Verb::Order) {
        std::string owner;
        if (!(words >> owner)) return false;
        // The owner word becomes a number in front of the others, so that an order's values are
        // all integers. An unknown word becomes -1, which OrderOf refuses below.
        l->values.push_back(owner == "city" ? 0 : owner == "corps" ? 1 : owner == "force" ? 2 : -1);
    }
    // Reading stops at the first word that is no number, and the rest of the line is ignored.
    for (int value = 0; words >> value;) l->values.push_back(value);
    if (l->verb == MarchLaunch::Verb::Order) {
        OrderFields unused{};
        // The count is tested first, so the accesses after it stay inside the vector. Five values
        // are the least an order needs; its targets are optional.
        return l->values.size() >= 5 && OrderOf(l->values[0], l->values[1], &unused) && InRange(l->values[2], 0, 4) &&
               InRange(l->values[3], 0, 4) && InRange(l->values[4], 0, 1080);
    }
    // Five values here mean that a letter needs at least one officer. WriteLetter relies on these
    // checks and on those of each officer below.
    if (l->values.size() < 5 || !InRange(l->values[0], 0, CNinmujou::kCount - 1) || !InRange(l->values[1], 0, 59)) return false;
    for (std::size_t n = 4; n < l->values.size(); ++n)
        if (!InRange(l->values[n], 0, CBushou::kCount - 1)) return false;
    return true;
}

}  // namespace

// Entries are appended in script order, which is also the order in which entries of the same hour
// are carried out. On failure the entries of the lines before the bad one stay in the list.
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
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file, starting from 1.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        MarchLaunch l;
        if (verb == "switch") {
            l.verb = MarchLaunch::Verb::Switch;
            bool read = static_cast<bool>(words >> l.day >> l.hour);
            // An out of range bit ends the loop with read false and so fails the line, while the
            // end of the line or a word that is no number just ends the list.
            for (int bit = 0; read && words >> bit;) {
                read = InRange(bit, 0, 99);
                l.values.push_back(bit);
            }
            if (!read || l.values.empty() || !InRange(l.day, 0, 65534) || !InRange(l.hour, 0, 23)) {
                *error = path + ":" + std::to_string(number) + ": not a switch line: " + line;
                return false;
            }
            launches->push_back(l);
            continue;
        }
        if (verb == "work") {
            l.verb = MarchLaunch::Verb::Work;
            int id = 0;
            int kind = 0;
            int plan = 0;
            int house = 0;
            const bool read = static_cast<bool>(words >> l.day >> l.hour >> id >> kind >> plan >> house);
            if (!read || !InRange(l.day, 0, 65534) || !InRange(l.hour, 0, 23) || !InRange(id, 0, CNinmujou::kCount - 1) ||
                (kind != 0 && kind != 1 && kind != 2 && kind != 11 && kind != 12) || !InRange(plan, 0, 4) ||
                !InRange(house, 0, 4)) {
                *error = path + ":" + std::to_string(number) + ": not a work line: " + line;
                return false;
            }
            l.values = {id, kind, plan, house};
            launches->push_back(l);
            continue;
        }
        if (verb == "order" || verb == "letter") {
            l.verb = verb == "order" ? MarchLaunch::Verb::Order : MarchLaunch::Verb::Letter;
            if (!ReadSetting(words, &l) || !InRange(l.day, 0, 65534) || !InRange(l.hour, 0, 23)) {
                *error = path + ":" + std::to_string(number) + ": not an " + verb + " line: " + line;
                return false;
            }
            launches->push_back(l);
            continue;
        }
        std::string kind;
        // Any verb not handled above also ends here: read stays false, and it is reported as not a
        // launch line.
        const bool read = verb == "launch" && (words >> l.day >> l.hour >> l.army >> l.officer >> l.node >> kind >> l.target);
        // A failed read can leave 0 in the field, so the default is set again.
        if (read && !(words >> l.troops)) l.troops = 1000;
        l.towardPlace = kind == "place";
        // The army number is held against both the army and the unit table, because Launch uses it
        // for both. The upper troop limit still fits the unit's 16-bit count.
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

std::vector<MarchLaunch> LaunchesOutOfRulersCities(int day, int hour, int count, int skipForce, int roads) {
    const CGame& game = GetGameData();
    std::vector<MarchLaunch> launches;
    // Free army records and units, taken from the top of the tables.
    int army = CGunzei::kCount;
    // Searches downwards and remembers its place in army, so each call goes on below the last
    // number returned and no number is handed out twice. Since Launch uses one number for army and
    // unit, both records must be free; -1 means none is left.
    const auto nextFree = [&game, &army] {
        while (--army >= 0) {
            const auto i = static_cast<std::size_t>(army);
            const CButai& unit = game.butais[i];
            const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army));
            if ((func == nullptr || !func->IsActive()) && game.gunzeis[i].leaderId >= CBushou::kCount &&
                unit.gunzeiId < 0 && unit.bushouId[0] < 0 && unit.troops == 0)
                return army;
        }
        return -1;
    };
    for (int f = 0; f < CForce::kCount && static_cast<int>(launches.size()) < count; ++f) {
        const CForce& force = game.forces[static_cast<std::size_t>(f)];
        if (f == skipForce || !force.IsValid() || force.rulerId >= CBushou::kCount) continue;
        const CBushou& ruler = game.bushous[force.rulerId];
        const CNode* from = GetTargetNode(GetPlaceFunc(ruler.cityId));
        if (ruler.cityId >= CCity::kCount) continue;
        if (from == nullptr) continue;
        // Out along the roads, never straight back: launched at the first junction out of the city
        // (a graph node that a script line can name, in the open) toward the graph node `roads`
        // graph nodes further on.
        const CNode* previous = nullptr;
        const CNode* node = from;
        const CNode* start = nullptr;
        const CNode* goal = nullptr;
        int named = 0;
        // The step limit also ends a walk that has got onto a ring of roads. A dead end stops it
        // earlier, with node null.
        for (int step = 0; step < kLaunchWalkSteps && node != nullptr && goal == nullptr; ++step) {
            const CNode* next = nullptr;
            // Takes the first neighbour that is neither the point just left nor the city's own
            // node, so the same graph gives the same route every time.
            for (unsigned i = 0; i < node->GetMaxNeighbours() && next == nullptr; ++i) {
                const CNode* n = node->GetNeighbour(i);
                if (n != nullptr && n != previous && n != from) next = n;
            }
            previous = node;
            node = next;
            // Points whose id does not lead back to themselves are walked through but not counted,
            // since a launch names its nodes by id.
            if (node == nullptr || GetNode(node->id) != node) continue;
            if (start == nullptr) {
                // A junction, not a place, and clear of the city's walls.
                const double dx = node->x - from->x;
                const double dz = node->z - from->z;
                // Compares squares, which spares the root: an offset of 6000 by 6000 gives
                // 72,000,000, above 8192 squared at 67,108,864, and passes. Nodes that stand for
                // places are refused as a start, though not as the goal.
                if (node->id < kLaunchBoundPlaces || dx * dx + dz * dz < kLaunchClearOfCity * kLaunchClearOfCity) continue;
                // Counting begins after the start: with roads at 2, the second named node beyond
                // it becomes the goal. With roads at 0 the count never matches, and no launch
                // results.
                start = node;
            } else if (++named == roads) {
                goal = node;
            }
        }
        if (start == nullptr || goal == nullptr) continue;
        MarchLaunch l;
        l.day = day;
        l.hour = hour;
        // Asked for only once a route is found, so skipped forces use up no number. When none is
        // free the launches made so far are returned.
        l.army = nextFree();
        if (l.army < 0) break;
        l.officer = force.rulerId;
        // towardPlace keeps its default of false, so the target is read as a node id.
        l.node = start->id;
        l.target = goal->id;
        launches.push_back(l);
    }
    return launches;
}

void RunMarchScriptHour(const std::vector<MarchLaunch>& launches, int day, int hour) {
    // What the script gave and has not yet seen end.
    static std::vector<const MarchLaunch*> given;
    // Runs before this hour's entries are given, so an order or letter is first tested in the hour
    // after it was written. An order counts as ended when its owner's kind is back at 0, a letter
    // when its kind is 0xFF.
    for (auto it = given.begin(); it != given.end();) {
        const std::vector<int>& v = (*it)->values;
        OrderFields o{};
        const bool isOrder = (*it)->verb == MarchLaunch::Verb::Order;
        const bool ended = isOrder ? OrderOf(v[0], v[1], &o) && *o.kind == 0
                                   : GetGameData().ninmujous[static_cast<std::size_t>(v[0])].letterKind == 0xFF;
        if (!ended) {
            ++it;
            continue;
        }
        static constexpr const char* kOwners[] = {"city", "corps", "force"};
        if (isOrder) {
            std::printf("march day %d hour %d: %s %d order ends\n", day, hour, kOwners[v[0]], v[1]);
        } else {
            std::printf("march day %d hour %d: letter %d ends\n", day, hour, v[0]);
        }
        it = given.erase(it);
    }
    for (const MarchLaunch& launch : launches) {
        if (launch.day != day || launch.hour != hour) continue;
        if (launch.verb == MarchLaunch::Verb::Order) {
            GiveOrder(launch.values);
            // The address of the caller's entry is kept, so the vector must stay alive and
            // unchanged until the run is over.
            given.push_back(&launch);
        } else if (launch.verb == MarchLaunch::Verb::Letter) {
            WriteLetter(launch.values);
            given.push_back(&launch);
        } else if (launch.verb == MarchLaunch::Verb::Work) {
            // Not added to the watched entries, so no end is printed for the letter of a work.
            RunPlayerWork(launch.values, day, hour);
        } else if (launch.verb == MarchLaunch::Verb::Switch) {
            for (const int bit : launch.values) SetAiSwitchBit(bit, true);
        } else if (!Launch(launch)) {
            std::printf("march day %d hour %d: army %d is not launched\n", day, hour, launch.army);
        }
    }
    // The corps of each city as the last hour left it; the first hour of a run only notes them.
    static std::array<int, CCity::kCount> owners{};
    static bool noted = false;
    const CGame& game = GetGameData();
    for (std::size_t c = 0; c < owners.size(); ++c) {
        // Entries performed above have already taken effect, so a change they cause shows in this
        // same hour.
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
        // Lists the states from the bottom of the stack to the top, so the last number is the
        // topmost state.
        for (std::int32_t p = 0; p <= stack.TopPosition(); ++p) {
            if (!states.empty()) states += ',';
            states += std::to_string(stack.GetState(static_cast<std::uint32_t>(p))->stateIndex);
        }
        // An army launched in this call is included if it is active by now; one without a current
        // node prints node -1.
        std::printf("march day %d hour %d: army %u node %d states %s flags %08" PRIx32 "\n", day, hour, i,
                    node != nullptr ? static_cast<int>(node->id) : -1, states.c_str(), army->flags);
    }
}

// Both the city and the force must match the player's. The city compared is cityId, the home city,
// not the one GetPresentCityId returns.
int FindPlayersCompanion() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    for (const CBushou& b : GetGameData().bushous) {
        if (&b == player || b.id == kNoId16 || b.cityId != player->cityId || GetBushouForceId(&b) != GetBushouForceId(player)) continue;
        if (b.gunzeiOrButaiId >= 0) continue;
        return b.id;
    }
    return -1;
}

std::vector<MarchLaunch> BattleLaunchesOutOfPlayersCity(int day, int hour, int otherOfficer, int troops) {
    const CBushou* player = GetPlayerBushou();
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    if (city < 0 || city >= CCity::kCount) return {};
    // Only the first neighbour is looked at; a number outside the city table stands for none.
    const int toward = GetGameData().cities[static_cast<std::size_t>(city)].neighbourCityId[0];
    if (toward >= CCity::kCount) return {};
    MarchLaunch off;
    off.verb = MarchLaunch::Verb::Switch;
    off.day = day;
    off.hour = hour;
    off.values = {80, 83, 84, 85, 86, 87, 88};
    MarchLaunch own;
    own.day = day;
    own.hour = hour;
    // The army numbers are fixed, so Launch refuses one whose record is valid and whose army is
    // active.
    own.army = 1;
    own.officer = player->GetId();
    // City numbers serve directly as node ids, because the low graph nodes stand for the places
    // bound to them. The neighbour is likewise targeted as a node.
    own.node = city;
    own.target = toward;
    own.troops = troops;
    // Copying gives both armies the same hour, start, target and troops, so only the number and
    // the leader differ.
    MarchLaunch other = own;
    other.army = 2;
    other.officer = otherOfficer;
    // The switch entry stands first because entries of one hour run in list order: the handlers
    // are off before either army sets out.
    return {off, own, other};
}
