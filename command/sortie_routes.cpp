// The automatic sortie plan: base cities, compositions and the node where the armies meet; and
// the target, base-city and place lists the sortie dialog offers on the map.

#include <algorithm>
#include <cstring>

#include "command/command_frame.h"
#include "command/sortie_plan.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/attack_feasibility.h"
#include "rules/bushou_getters.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/sortie_composition.h"
#include "rules/sortie_planning.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kRouteOfficers = 1300;
constexpr int kRouteCities = 60;
constexpr int kTownsEnd = 360;
constexpr int kGatesEnd = 380;
constexpr int kPlainPlacesEnd = 460;
constexpr int kRoutePlaces = 2500;
constexpr int kRouteArmies = 1000;
constexpr int kDaysMax = 180;
constexpr int kPlaceNameRow = 210;
constexpr int kFirstOutlawForce = 44;
constexpr int kLastOutlawForce = 49;
constexpr std::uint32_t kMsgNoRouteBaseCity = 10709;

// Each list is cleared and refilled by its own builder. The getters return references to these
// same vectors, so a rebuild changes what an earlier caller sees.
std::vector<STargetRef> g_targetList;
std::vector<STargetRef> g_baseCityList;
std::vector<STargetRef> g_placeList;

bool IsRouteOfficer(int id) { return id >= 0 && id < kRouteOfficers; }

CCity* RouteCity(int id) { return id >= 0 && id < kRouteCities ? &GetGameData().cities[static_cast<std::size_t>(id)] : nullptr; }

STargetRef PlaceRef(int index) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(index))); }
STargetRef NodeRef(int index) { return STargetRef::Node(GetNode(static_cast<std::uint32_t>(index))); }

// The named places in index order; with allNodes every place from 380 on is a graph node and a
// reference that names nothing is kept.
void AppendPlaces(std::vector<STargetRef>* list, bool allNodes) {
    const CGame& game = GetGameData();
    for (int i = 0; i < kRoutePlaces; ++i) {
        // Place names lie in the text table in index order, so place 0 is text 210 and place 100
        // is text 310. A place without a name is not offered.
        const char* name = GetGameText(kPlaceNameRow + i);
        if (name == nullptr || name[0] == '\0') continue;
        STargetRef ref;
        // The index range decides the kind of reference: below 60 and from 360 to 379 it is a
        // place, from 60 to 359 the town record decides, from 380 to 459 it depends on allNodes,
        // and from 460 on it is a node.
        if (i < kRouteCities || (i >= kTownsEnd && i < kGatesEnd)) {
            ref = PlaceRef(i);
        } else if (i < kTownsEnd) {
            // Towns follow the 60 cities, so place 60 is town 0. The city range was tested first,
            // which keeps this index from going negative.
            ref = game.towns[static_cast<std::size_t>(i - kRouteCities)].townCode == 1 ? PlaceRef(i) : NodeRef(i);
        } else if (i < kPlainPlacesEnd && !allNodes) {
            ref = PlaceRef(i);
        } else {
            ref = NodeRef(i);
        }
        if (ref.IsNone() && !allNodes) continue;
        list->push_back(ref);
    }
}

// The nodes of the route from the city's place to the target; empty when there is none.
std::vector<const CNode*> RouteNodes(int cityId, const STargetRef& target) {
    std::vector<const CNode*> nodes;
    STargetRef from;
    from.SetCity(RouteCity(cityId));
    if (from.IsNone() || target.IsNone()) return nodes;
    CNodePath path;
    // A negative number of days means that no route was found, and the caller gets an empty list.
    if (GetRouteDaysTo(&path, from, target) < 0) return nodes;
    for (std::uint32_t i = 0; i < path.Count(); ++i) nodes.push_back(path.At(i));
    return nodes;
}

}  // namespace

const std::vector<STargetRef>& GetSortieTargetList() { return g_targetList; }
const std::vector<STargetRef>& GetSortieBaseCityList() { return g_baseCityList; }
const std::vector<STargetRef>& GetSortiePlaceList() { return g_placeList; }

void CCmdShutsujinParam::ComposeArmy(int index) {
    CCmdShutsujinArmy* army = GetArmy(index);
    if (army == nullptr || !IsRouteOfficer(actingOfficer)) return;
    const CCity* city = RouteCity(army->baseCity);
    if (city == nullptr) return;
    std::vector<SAttackCandidate> pairs = {{city, actingOfficer}};
    std::vector<int> values;
    AllocateSortieUnits(&values, &pairs, target, armyMode);
    // The allocation answers with one value per candidate, and only one was passed in. No answer
    // or a 0 still asks for one unit.
    const int size = values.empty() || values[0] == 0 ? 1 : values[0];
    // The composition goes into cleared scratch units, so nothing of the plan's earlier units
    // mixes into it. They are all replaced below.
    std::array<CButai, kSortiePlanSlots> scratch;
    for (CButai& unit : scratch) {
        unit.id = 0;
        unit.Clear();
    }
    (void)ComposeSortieButai(city, target, scratch.data(), actingOfficer, size, armyMode);
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        const std::uint8_t writing = army->units[i].writing;
        army->units[i] = scratch[i];
        army->units[i].id = static_cast<std::uint16_t>(i);
        // GetMarchSpeed looks up the march facilities through the unit's own city, so it has to be
        // set before Recalc.
        army->units[i].cityId = static_cast<std::uint8_t>(army->baseCity);
        army->units[i].writing = writing;
    }
    // The composition hands back the days of provisions in the first unit's counter; they are held
    // to 0 to 180 before Recalc works out the food.
    army->provisionsDays = std::clamp<int>(scratch[0].counter, 0, kDaysMax);
    army->Recalc();
    // Brings the shared results, such as the supreme commander, in line with this army's new
    // commander.
    Refresh();
}

int CCmdShutsujinParam::FindMeetingNode() const {
    const CNodeManager& graph = GetNodeManager();
    if (!graph.IsLoaded()) return -1;
    // Each plan's route is searched once, not once for every node tried.
    std::vector<std::vector<const CNode*>> routes(armies.size());
    for (std::size_t k = 0; k < armies.size(); ++k)
        if (RouteCity(armies[k].baseCity) != nullptr) routes[k] = RouteNodes(armies[k].baseCity, target);
    // Tried in ascending order and the first match is returned, so the lowest index wins when
    // several nodes would do.
    for (int v = 0; v < kRoutePlaces; ++v) {
        const CNode* node = GetNode(static_cast<std::uint32_t>(v));
        if (node == nullptr) continue;
        const CCity* nodeCity = GetNodeCity(node);
        const bool isBase = nodeCity != nullptr && std::any_of(armies.begin(), armies.end(), [nodeCity](const auto& a) {
                                return RouteCity(a.baseCity) == nodeCity;
                            });
        // Only a base city of some plan can be the meeting point. With plans from cities 3 and 7,
        // and the route from 7 passing through 3, the answer is 3.
        if (!isBase) continue;
        bool all = true;
        for (std::size_t k = 0; k < armies.size() && all; ++k) {
            const CCmdShutsujinArmy& army = armies[k];
            // A plan starting at this node is already there. Any other plan must have the node on
            // its route, so one without a route rules out every node except its own city.
            if (RouteCity(army.baseCity) == nullptr || army.baseCity == v) continue;
            all = std::find(routes[k].begin(), routes[k].end(), node) != routes[k].end();
        }
        if (all) return v;
    }
    return -1;
}

void CCmdShutsujinParam::PlanSortie(bool fromCandidates) {
    if (!IsRouteOfficer(actingOfficer)) return;
    const CBushou* acting = &GetGameData().bushous[static_cast<std::size_t>(actingOfficer)];
    std::vector<CCity*> cities;
    bool strict = false;
    if (fromCandidates) {
        ListBaseCityCandidates(&cities);
        if (!cities.empty()) {
            const int forceId = GetBushouForceId(acting);
            const CForce* force = forceId >= 0 && forceId < static_cast<int>(CForce::kCount)
                                      ? &GetGameData().forces[static_cast<std::size_t>(forceId)]
                                      : nullptr;
            bool hostile = false;
            // Hostility is judged by the force owning the target city or by the target army; any
            // other target, or an officer without a valid force, leaves it false.
            if (force != nullptr && target.Kind() == TargetKind::Place && target.GetCity() != nullptr)
                hostile = AreForcesHostile(forceId, GetCityForceId(target.GetCity()), false, false);
            else if (force != nullptr && target.Kind() == TargetKind::Army && target.Index() < kRouteArmies)
                hostile = IsGunzeiHostileToForce(&GetGameData().gunzeis[target.Index()], forceId);
            std::vector<CCity*> kept;
            for (CCity* city : cities) {
                // Both are passed by address, so they are set anew for each city and nothing
                // written for one city reaches the next.
                int soldiers = 0;
                int orderer = actingOfficer;
                if (!CanForceAttackFromCity(force, target, city, &soldiers, &orderer)) continue;
                kept.push_back(city);
                // The stricter selection is used only against a hostile target and once at least
                // one city has passed the test.
                if (hostile) strict = true;
            }
            cities = kept;
        }
    } else {
        // The plans' own cities are collected here because the armies are reset further down,
        // before they are filled again.
        for (const CCmdShutsujinArmy& army : armies)
            if (CCity* city = RouteCity(army.baseCity); city != nullptr) cities.push_back(city);
        strict = true;
    }
    if (cities.empty()) {
        // Only a deciding player is told that there is no base city. The existing plans stay as
        // they were in this case.
        if (decider >= 0 && decider == GetPlayerBushouId()) {
            GetMessageWin().ShowMessage(GetMessage(kMsgNoRouteBaseCity));
            CloseCommandMessages();
        }
        return;
    }
    std::vector<SAttackCandidate> pairs;
    for (const CCity* city : cities) pairs.push_back({city, actingOfficer});
    if (SelectSortieSources(&pairs, target, strict) <= 0 || pairs.empty()) return;

    // Done only after the selection has succeeded, so a failed one leaves the old plans in place.
    // The selected pairs point to the game's city records, not to the armies being cleared.
    for (CCmdShutsujinArmy& army : armies) army.Reset();
    const std::size_t count = std::min<std::size_t>(pairs.size(), kSortiePlanArmies);
    for (std::size_t k = 0; k < count; ++k) {
        // The base city has to come before Recalc, which would otherwise reset the plan. Plans are
        // filled from index 0 without gaps.
        armies[k].baseCity = pairs[k].city->id;
        armies[k].Recalc();
        Refresh();
    }
    // Runs over all sixty; ComposeArmy returns at once for a plan without a base city.
    for (int i = 0; i < kSortiePlanArmies; ++i) ComposeArmy(i);
    if (count >= 2) {
        if (const int node = FindMeetingNode(); node >= 0) {
            meetingNode = node;
            if (decider >= 0 && decider == GetPlayerBushouId()) {
                const CGame& game = GetGameData();
                int corpsCity = -1;
                // The corps leader's home city is used for the mark. Without a valid corps or
                // leader it stays -1, and no city is marked.
                if (acting->gundanId < CGundan::kCount) {
                    const int leader = game.gundans[acting->gundanId].leaderId;
                    if (IsRouteOfficer(leader)) corpsCity = game.bushous[static_cast<std::size_t>(leader)].cityId;
                }
                // The map marks the node for the city of the corps.
                CStrategyWinMgr& screen = GetStrategyWinMgr();
                screen.m_PointerTarget = STargetRef(TargetKind::GraphNode, static_cast<std::uint16_t>(node));
                screen.m_MarkedCity = corpsCity < kRouteCities ? corpsCity : -1;
            }
        }
    }
    Refresh();
}

int CCmdShutsujinParam::BuildTargetList() {
    g_targetList.clear();
    const int player = GetPlayerBushouId();
    // When the player is only asked to approve or join another officer's sortie, the list holds
    // just the target already chosen. If none is set yet, the full list is built instead.
    if (actingOfficer != player && ((player >= 0 && superior == player) || ShouldInvitePlayer())) {
        if (!target.IsNone()) g_targetList.push_back(target);
        if (!g_targetList.empty()) return static_cast<int>(g_targetList.size());
    }
    AppendPlaces(&g_targetList, false);
    const CGame& game = GetGameData();
    const int force = IsRouteOfficer(actingOfficer)
                          ? GetBushouForceId(&game.bushous[static_cast<std::size_t>(actingOfficer)])
                          : -1;
    for (int i = 0; i < kRouteArmies; ++i) {
        const CGunzei& record = game.gunzeis[static_cast<std::size_t>(i)];
        const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(i));
        // Any one of these signs makes the army record count as in use; records in a mode other
        // than 0 are then left out.
        const bool inUse = (func != nullptr && func->IsActive()) || record.flagA != 0 || record.flagB != 0 ||
                           record.leaderId < kRouteOfficers;
        if (!inUse || record.mode != 0) continue;
        const int armyForce = GetGunzeiForceIdById(i);
        // The test for 0 or more keeps an army without a force from matching an officer without
        // one, as both would be -1. Armies of forces 44 to 49 are listed whatever the relation.
        const bool listed = (armyForce >= 0 && armyForce == force) ||
                            (armyForce >= kFirstOutlawForce && armyForce <= kLastOutlawForce) ||
                            (armyForce >= 0 && force >= 0 && AreForcesHostile(force, armyForce, true, false));
        if (listed) g_targetList.emplace_back(TargetKind::Army, static_cast<std::uint16_t>(i));
    }
    return static_cast<int>(g_targetList.size());
}

int CCmdShutsujinParam::BuildBaseCityList() {
    g_baseCityList.clear();
    if (fixedPlan) {
        // Takes as many plans from the front as have a base city, which relies on their being
        // filled without gaps, as PlanSortie does.
        int withCity = 0;
        for (const CCmdShutsujinArmy& army : armies)
            if (RouteCity(army.baseCity) != nullptr) ++withCity;
        for (int i = 0; i < withCity; ++i) {
            STargetRef ref;
            if (const CCity* city = RouteCity(armies[static_cast<std::size_t>(i)].baseCity); city != nullptr) ref.SetCity(city);
            g_baseCityList.push_back(ref);
        }
    }
    // Also reached with a fixed plan that has no base city yet, so the player still gets cities to
    // choose from.
    if (g_baseCityList.empty()) {
        std::vector<CCity*> cities;
        ListSortieCities(actingOfficer, &cities, privilege);
        for (const CCity* city : cities) {
            STargetRef ref;
            ref.SetCity(city);
            g_baseCityList.push_back(ref);
        }
    }
    return static_cast<int>(g_baseCityList.size());
}

int BuildSortiePlaceList() {
    g_placeList.clear();
    // With allNodes set, places 380 to 459 become nodes here, whereas the target list holds them
    // as places. Empty references stay in as well.
    AppendPlaces(&g_placeList, true);
    return static_cast<int>(g_placeList.size());
}
