// The record lists of the information menu and the openers that sort them into the list views.
#include "app/record_lists.h"

#include <array>
#include <cstdint>
#include <span>

#include "data/game.h"
#include "lists/heika_lists.h"
#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "lists/info_force_list.h"
#include "lists/info_gundan_list.h"
#include "lists/info_butai_list.h"
#include "lists/info_item_list.h"
#include "lists/info_gunzei_list.h"
#include "lists/master_lists.h"
#include "lists/rank_list.h"
#include "rules/bushou_getters.h"
#include "rules/city_troop_types.h"
#include "rules/city_values.h"
#include "rules/council_lists.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/jishou_log.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/butai_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/columns/heika_columns.h"
#include "text/columns/item_columns.h"
#include "text/columns/small_columns.h"
#include "ui/system/info_menu.h"

namespace {

// No tab or guide of a list's own.
constexpr int kRecordListNoTab = -1;
constexpr int kOfficerCount = 1300;
constexpr int kRankCount = 82;
constexpr int kNamedSkills = 15;
constexpr int kUnusedHeikaKind = 39;
constexpr int kRankOwnTab = 3;
constexpr int kHeikaGuide = 91;

// The own-force entries of the information menu.
constexpr int kOwnRankEntry = 8;
// The own-force entry numbers are also positions in the array of BuildInfoMenuMask: the gundan
// list of the player's force, for example, is entry 9 here and index 9 there. The two must change
// together.
constexpr int kOwnGundanEntry = 9;
constexpr int kOwnCityEntry = 10;
constexpr int kOwnBushouEntry = 11;
constexpr int kOwnGunzeiEntry = 12;
constexpr int kOwnButaiEntry = 13;
constexpr int kOwnItemEntry = 14;

// Accepts 0 to 1299. The builders use it on ruler and leader ids, so -1 as well as 1300 or more
// reads as "nobody" and drops the record.
bool IsOfficer(int id) { return id >= 0 && id < kOfficerCount; }

// The force of the player's officer, -1 when he has none.
int PlayerForce() { return GetBushouForceId(GetPlayerBushou()); }

// Collects pointers to the records themselves, not copies, in table order. The result says whether
// out holds anything at the end, so rows that the caller had already put there count too; a caller
// that wants to know about this builder alone must pass an empty vector.
template <class T, class Records, class Keep>
bool AppendIf(std::vector<T*>& out, Records&& records, Keep keep) {
    for (T& record : records)
        if (keep(record)) out.push_back(&record);
    return !out.empty();
}

// Walks an id list instead of the table, so the rows come in the order of the list and a record
// missing from it never appears, even if keep would accept it. The result is worked out as in
// AppendIf.
template <class T, std::size_t N, std::size_t M, class Keep>
bool AppendListed(std::vector<T*>& out, const RecordIdList<N>& ids, std::array<T, M>& records, Keep keep) {
    for (const std::uint16_t id : ids) {
        // The ids are unsigned, so this one test keeps the index below in range; an id past the
        // table is passed over and the walk goes on.
        if (id >= records.size()) continue;
        T& record = records[id];
        if (keep(record)) out.push_back(&record);
    }
    return !out.empty();
}

// Used by the builder for all armies and the one for the player's force, so both agree on which
// armies count.
bool ActiveGunzei(const CGunzei& army) { return army.stateCode == 0 && IsOfficer(army.leaderId); }
bool LedButai(const CButai& unit) { return IsOfficer(unit.bushouId[0]); }
// Both bounds are inclusive: 0 and 2 take three categories, 3 and 3 take just one. The record with
// id 39 is refused whatever its category.
bool HeikaOfKind(const CHeika& kind, int low, int high) {
    const int category = GetHeikaKind(&kind);
    return kind.id != kUnusedHeikaKind && category >= low && category <= high;
}

// One stable pass of a list sort: the column and whether it runs ascending.
struct SSortPass {
    int column;
    bool ascending;
};

// The passes run from the least to the most important column: each sort is stable, so rows equal
// in the later column keep the order of the earlier ones, and the last entry of a table decides
// first. Swapping entries therefore changes which column leads. Afterwards the column state stays
// on the last pass.
template <class T, class SetState, class Less>
void SortByPasses(std::vector<T*>& rows, std::span<const SSortPass> passes, SetState setState, Less less) {
    for (const SSortPass& pass : passes) {
        // The comparison is not given a column, so the state has to be set before each sort;
        // otherwise the pass would run on the column of the one before.
        setState(pass.column, pass.ascending ? 1 : 0);
        SortRecordList(rows, less);
    }
}

// Adapts a column state with plain members to the setter that SortByPasses expects. The lambda
// holds a reference, so the state must outlive it; a temporary does not bind to the parameter.
template <class State>
auto SetColumnState(State& state) {
    return [&state](int column, int ascending) {
        state.sortColumn = column;
        state.sortAscending = ascending;
    };
}

auto SmallState(SmallListKind kind) { return SetColumnState(GetSmallColumnState(kind)); }

// Read from the right: column 10 descending leads, and forces equal in it stand by column 0
// ascending.
constexpr SSortPass kForcePasses[] = {{0, true}, {10, false}};
constexpr SSortPass kGundanPasses[] = {{0, true}, {22, true}, {21, false}};
constexpr SSortPass kCityPasses[] = {{0, true}};
// Column 183 descending leads; ties fall back to 124, then 112, then 6, each ascending.
constexpr SSortPass kBushouPasses[] = {{6, true}, {112, true}, {124, true}, {183, false}};
constexpr SSortPass kGunzeiPasses[] = {{0, true}, {30, true}, {29, false}};
constexpr SSortPass kButaiPasses[] = {{0, true}, {39, true}, {38, true}, {37, false}};
// Here the leading column is the ascending one: 3 first, then 9 and 10 descending, and column 0
// ascending for what is still equal.
constexpr SSortPass kItemPasses[] = {{0, true}, {10, false}, {9, false}, {3, true}};
constexpr SSortPass kRankPasses[] = {{0, true}};
// The master lists keep their first column's order.
constexpr SSortPass kMasterPasses[] = {{0, true}};

// The common path of the three heika lists, which differ in builder, view kind and guide. The
// builder's result is ignored, so an empty list is still passed to the view.
void ShowHeikaList(bool (*build)(std::vector<CHeika*>&), ETroopListKind kind, int guide) {
    std::vector<CHeika*> rows;
    (void)build(rows);
    SortByPasses(rows, std::span(kMasterPasses), SetColumnState(GetHeikaColumnState()), CompareHeikaByColumn);
    RunHeikaListView(kind, rows, guide);
}

// Builds the whole list into a vector of its own and throws it away. The vector must start empty,
// because the builders report whether it holds anything and not whether they added something.
template <class T>
std::uint8_t Has(bool (*build)(std::vector<T*>&)) {
    std::vector<T*> scratch;
    return build(scratch) ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The builders

bool ListExistingForces(std::vector<CForce*>& out) {
    // A force counts as existing while its ruler id is that of an officer.
    return AppendIf(out, GetGameData().forces, [](const CForce& f) { return IsOfficer(f.rulerId); });
}

bool ListActiveRanks(std::vector<CRank*>& out) {
    return AppendIf(out, GetGameData().ranks, [](const CRank& r) { return r.IsValid(); });
}

// Takes the officers of the game's officer list whose state is 2, 3, 4 or 6; state 5, though it
// lies between them, is left out.
bool ListActiveBushou(std::vector<CBushou*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.officerList, game.bushous, [](const CBushou& b) {
        const int state = b.GetState();
        return state == 2 || state == 3 || state == 4 || state == 6;
    });
}

bool ListExistingGundan(std::vector<CGundan*>& out) {
    return AppendIf(out, GetGameData().gundans, [](const CGundan& g) { return IsOfficer(g.leaderId); });
}

// Keeps each city, whether or not a force holds it, so the own-force builder is the one that
// filters by owner.
bool ListCities(std::vector<CCity*>& out) {
    return AppendIf(out, GetGameData().cities, [](const CCity&) { return true; });
}

bool ListActiveItems(std::vector<CItem*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.itemList, game.items, [](const CItem& i) { return i.holdState == 1; });
}

bool ListActiveGunzei(std::vector<CGunzei*>& out) {
    return AppendIf(out, GetGameData().gunzeis, ActiveGunzei);
}

bool ListActiveButai(std::vector<CButai*>& out) { return AppendIf(out, GetGameData().butais, LedButai); }

// Puts the ranks that ListHeldRanks finds for the ruler first and the rank in the ruler's own
// record after them. The rows belong to the ruler of the player's force, who need not be the
// player's officer.
bool ListPlayerForceRanks(std::vector<CRank*>& out) {
    const int force = PlayerForce();
    // PlayerForce gives -1 for an officer without a force; cast to an unsigned index below, that
    // would become a huge number.
    if (force < 0) return false;
    CGame& game = GetGameData();
    const int ruler = game.forces[static_cast<std::size_t>(force)].rulerId;
    // A vector of its own keeps the rows already in out untouched, whatever ListHeldRanks does
    // with its argument.
    std::vector<CRank*> held;
    ListHeldRanks(held, ruler);
    out.insert(out.end(), held.begin(), held.end());
    // A ruler who is not found, or a rankId of 82 or more, adds no row here; the held ranks stay.
    if (const CBushou* head = FindBushou(ruler); head != nullptr && head->rankId < kRankCount)
        out.push_back(&game.ranks[head->rankId]);
    return !out.empty();
}

bool ListPlayerForceBushou(std::vector<CBushou*>& out) {
    const int force = PlayerForce();
    // Without this return the comparison below would run with -1 and match the officers who have
    // no force. The result is false here even if out already held rows.
    if (force < 0) return false;
    CGame& game = GetGameData();
    return AppendListed(out, game.officerList, game.bushous,
                        [force](const CBushou& b) { return GetBushouForceId(&b) == force; });
}

bool ListPlayerForceGundan(std::vector<CGundan*>& out) {
    const int force = PlayerForce();
    if (force < 0) return false;
    return AppendIf(out, GetGameData().gundans,
                    [force](const CGundan& g) { return IsOfficer(g.leaderId) && g.forceId == force; });
}

bool ListPlayerForceCities(std::vector<CCity*>& out) {
    const int force = PlayerForce();
    if (force < 0) return false;
    return AppendIf(out, GetGameData().cities,
                    [force](const CCity& c) { return GetCityForceId(&c) == force; });
}

// An item belongs to the force of its owner. holdState is not looked at, unlike in
// ListActiveItems, so the two lists do not follow the same test.
bool ListPlayerForceItems(std::vector<CItem*>& out) {
    const int force = PlayerForce();
    if (force < 0) return false;
    CGame& game = GetGameData();
    return AppendListed(out, game.itemList, game.items,
                        [force](const CItem& i) { return GetBushouForceIdById(i.ownerId) == force; });
}

bool ListPlayerForceGunzei(std::vector<CGunzei*>& out) {
    const int force = PlayerForce();
    if (force < 0) return false;
    return AppendIf(out, GetGameData().gunzeis, [force](const CGunzei& a) {
        return ActiveGunzei(a) && GetGunzeiForceIdById(a.id) == force;
    });
}

// A unit is assigned to a force through its city and not through its leading officer, who only has
// to exist.
bool ListPlayerForceButai(std::vector<CButai*>& out) {
    const int force = PlayerForce();
    if (force < 0) return false;
    return AppendIf(out, GetGameData().butais,
                    [force](const CButai& u) { return LedButai(u) && GetCityForceIdById(u.cityId) == force; });
}

// The exclusion test applies to these kinds alone; the siege and ship builders go by category and
// the refused id.
bool ListTroopKinds(std::vector<CHeika*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.heikaList, game.heikas,
                        [](const CHeika& h) { return !IsHeikaExcluded(&h) && HeikaOfKind(h, 0, 2); });
}

bool ListSiegeKinds(std::vector<CHeika*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.heikaList, game.heikas, [](const CHeika& h) { return HeikaOfKind(h, 3, 3); });
}

bool ListShipKinds(std::vector<CHeika*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.heikaList, game.heikas, [](const CHeika& h) { return HeikaOfKind(h, 4, 4); });
}

bool ListTactics(std::vector<CTactics*>& out) {
    CGame& game = GetGameData();
    return AppendListed(out, game.tacticsList, game.tactics, [](const CTactics&) { return true; });
}

// Looks at the first 15 skills and skips those with an empty name. The span is a temporary, but
// the collected pointers lead into the game's own skill table and outlast it.
bool ListNamedSkills(std::vector<CSkill*>& out) {
    return AppendIf(out, std::span(GetGameData().skills).first(kNamedSkills),
                    [](const CSkill& s) { return s.GetName()[0] != '\0'; });
}

bool ListKeyRetainerSkills(std::vector<CJuushinSkill*>& out) {
    return AppendIf(out, GetGameData().juushinSkills,
                    [](const CJuushinSkill& s) { return s.IsValid() && s.value <= 2; });
}

// Writes one byte per menu entry, 1 when the entry's list has rows and 0 when it is empty. The
// mask must have room for kInfoMenuMaskBytes bytes. Each call builds all the lists afresh, so the
// mask shows the game data of that moment and has to be rebuilt after a change.
void BuildInfoMenuMask(std::uint8_t* mask) {
    // The position in this array is the entry number: 0 to 7 are the lists of the whole land, 8 to
    // 14 those of the player's force.
    const std::uint8_t lists[] = {
        Has(ListExistingForces),    Has(ListActiveRanks),       Has(ListExistingGundan),
        Has(ListCities),            Has(ListActiveBushou),      Has(ListActiveGunzei),
        Has(ListActiveButai),       Has(ListActiveItems),       Has(ListPlayerForceRanks),
        Has(ListPlayerForceGundan), Has(ListPlayerForceCities), Has(ListPlayerForceBushou),
        Has(ListPlayerForceGunzei), Has(ListPlayerForceButai),  Has(ListPlayerForceItems),
    };
    // Entries past the fifteen lists have nothing to test and get 1.
    for (int entry = 0; entry < kInfoMenuMaskBytes; ++entry)
        mask[entry] = entry < static_cast<int>(std::size(lists)) ? lists[entry] : 1;
}

// ---------------------------------------------------------------------------------------------
// The openers

void ShowForceList() {
    std::vector<CForce*> rows;
    (void)ListExistingForces(rows);
    // The force columns keep their state behind a function, so a small lambda takes the place of
    // SetColumnState and passes a fixed -1 as the third argument.
    SortByPasses(rows, std::span(kForcePasses), [](int column, int ascending) { SetForceSortState(column, ascending, -1); },
                 CompareForceByColumn);
    RunInfoIchiranForceList(rows);
}

// Entry 8 picks the ranks of the player's force and opens the view with tab 3; any other entry
// shows all active ranks and passes -1 for the tab.
void ShowRankList(int entry) {
    std::vector<CRank*> rows;
    const bool own = entry == kOwnRankEntry;
    (void)(own ? ListPlayerForceRanks(rows) : ListActiveRanks(rows));
    SortByPasses(rows, std::span(kRankPasses), SmallState(SmallListKind::Rank), CompareRankByColumn);
    RunRankListView(rows, own ? kRankOwnTab : kRecordListNoTab);
}

// Only entry 9 narrows the list to the player's force; any other number gives all existing
// gundans. The openers for cities, officers, armies, units and items choose in the same way with
// their own entry.
void ShowGundanList(int entry) {
    std::vector<CGundan*> rows;
    (void)(entry == kOwnGundanEntry ? ListPlayerForceGundan(rows) : ListExistingGundan(rows));
    SortByPasses(rows, std::span(kGundanPasses), SetColumnState(GetGundanColumnState()), CompareGundanByColumn);
    RunInfoIchiranGundanList(rows);
}

void ShowCityList(int entry) {
    std::vector<CCity*> rows;
    (void)(entry == kOwnCityEntry ? ListPlayerForceCities(rows) : ListCities(rows));
    SortByPasses(rows, std::span(kCityPasses), SetColumnState(GetCityColumnState()), CompareCityByColumn);
    RunInfoIchiranCityList(rows, nullptr);
}

void ShowBushouList(int entry) {
    std::vector<CBushou*> rows;
    (void)(entry == kOwnBushouEntry ? ListPlayerForceBushou(rows) : ListActiveBushou(rows));
    SortByPasses(rows, std::span(kBushouPasses),
                 [](int column, int ascending) { SetBushouSortState(column, ascending, -1); }, CompareBushouByColumn);
    RunInfoIchiranBushouList(rows, SInfoBrowseArgs{});
}

void ShowGunzeiList(int entry) {
    std::vector<CGunzei*> rows;
    (void)(entry == kOwnGunzeiEntry ? ListPlayerForceGunzei(rows) : ListActiveGunzei(rows));
    SortByPasses(rows, std::span(kGunzeiPasses), SetColumnState(GetGunzeiColumnState()), CompareGunzeiByColumn);
    RunInfoIchiranGunzeiList(rows, nullptr);
}

void ShowButaiList(int entry) {
    std::vector<CButai*> rows;
    (void)(entry == kOwnButaiEntry ? ListPlayerForceButai(rows) : ListActiveButai(rows));
    SortByPasses(rows, std::span(kButaiPasses), SetColumnState(GetButaiColumnState()), CompareButaiByColumn);
    RunInfoIchiranButaiList(rows, nullptr);
}

// Separate from ShowItemList, so that rows gathered elsewhere can get the same order without
// opening the view. It also changes the shared item column state, not just the rows.
void SortItemRows(std::vector<CItem*>& rows) {
    SortByPasses(rows, std::span(kItemPasses), SetColumnState(GetItemColumnState()), CompareItemByColumn);
}

void ShowItemList(int entry) {
    std::vector<CItem*> rows;
    (void)(entry == kOwnItemEntry ? ListPlayerForceItems(rows) : ListActiveItems(rows));
    SortItemRows(rows);
    RunInfoIchiranItemList(rows, nullptr);
}

// Of the three heika lists, this one alone passes a guide, 91; the other two pass -1.
void ShowTroopKindList() { ShowHeikaList(ListTroopKinds, ETroopListKind::TroopTypes, kHeikaGuide); }
void ShowSiegeKindList() { ShowHeikaList(ListSiegeKinds, ETroopListKind::SiegeWeapons, kRecordListNoTab); }
void ShowShipKindList() { ShowHeikaList(ListShipKinds, ETroopListKind::Ships, kRecordListNoTab); }

void ShowTacticsList() {
    std::vector<CTactics*> rows;
    (void)ListTactics(rows);
    SortByPasses(rows, std::span(kMasterPasses), SmallState(SmallListKind::Tactics), CompareTacticsByColumn);
    RunTacticsView(rows);
}

// Follows the pattern of the other master lists: build, sort by column 0 ascending, open the view,
// even when there are no rows.
void ShowSkillList() {
    std::vector<CSkill*> rows;
    (void)ListNamedSkills(rows);
    SortByPasses(rows, std::span(kMasterPasses), SmallState(SmallListKind::Skill), CompareSkillByColumn);
    RunSkillView(rows);
}

void ShowKeyRetainerSkillList() {
    std::vector<CJuushinSkill*> rows;
    (void)ListKeyRetainerSkills(rows);
    SortByPasses(rows, std::span(kMasterPasses), SmallState(SmallListKind::JuushinSkill), CompareJuushinSkillByColumn);
    RunJuushinSkillView(rows);
}

// Asks again after each list is closed, so the user comes back to the menu and can open another
// one. An answer outside 0 to 5 is the only way out of the loop.
void RunMasterListMenu() {
    for (;;) {
        switch (RunInfoOtherMenu(nullptr, 0)) {
        case 0: ShowTroopKindList(); break;
        case 1: ShowSiegeKindList(); break;
        case 2: ShowShipKindList(); break;
        case 3: ShowTacticsList(); break;
        case 4: ShowSkillList(); break;
        case 5: ShowKeyRetainerSkillList(); break;
        default: return;
        }
    }
}

void ShowEventHistory() { OpenJishouRirekiFromMap(); }
