/*
 * Turns an issuer and slot into a letter id, finds the cities a letter's superior answers for,
 * tests which officers a letter holds, stops the clock for letters that concern the player, and
 * looks up reward grades and merit factors. Ids fall into three blocks, city letters from 0, force
 * letters from 540 and corps letters from 1080, and both the numbering and the scope listing rest
 * on these bounds. The grade and factor tables are fixed at compile time. The letters themselves
 * are read here but not changed.
 */
#include "rules/ninmujou_rules.h"

#include <array>
#include <cstddef>

#include "app/field_operate.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"

namespace {

constexpr int kNinmujouSlots = 9;
// 60 cities with 9 slots fill ids 0-539, and 60 forces with 9 slots fill 540-1079. If a count or
// kNinmujouSlots changes, both bases must change with it or the blocks overlap.
constexpr int kLetterForceBase = 540;
constexpr int kLetterGundanBase = 1080;

// A slot of 9 must be refused like a bad issuer, since issuer 2 with slot 9 would land on slot 0
// of issuer 3. Force 2 with slot 4 gives 540 + 18 + 4 = 562.
int Numbered(int base, int issuer, int count, int slot) {
    if (issuer < 0 || issuer >= count || slot < 0 || slot >= kNinmujouSlots) return -1;
    return base + issuer * kNinmujouSlots + slot;
}

// One pair of letter kind and result code with its grade. Grade 0 is a real grade and differs from
// a pair without a row, which has no grade at all.
struct GradeRow {
    int kind;
    int result;
    int grade;
};

// Searched in order; the first row of the kind and result decides.
constexpr std::array<GradeRow, 45> kGradeRows = {{
    {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {11, 0, 0}, {12, 0, 0},
    {20, 3, 0}, {20, 4, 1}, {20, 2, 2}, {20, 0, 3},
    {21, 0, 0}, {21, 1, 1},
    {22, 0, 0}, {22, 1, 1},
    {23, 0, 0}, {23, 1, 0}, {23, 2, 1}, {23, 3, 1}, {23, 4, 1},
    {25, -1, 0}, {25, 0, 1}, {25, 1, 1},
    {30, -1, 0}, {30, 0, 0}, {30, 1, 0}, {30, 2, 1},
    {31, -1, 0}, {31, 0, 0}, {31, 1, 0}, {31, 2, 1},
    {32, -1, 0}, {32, 0, 0}, {32, 1, 0}, {32, 2, 1},
    {33, -1, 0}, {33, 0, 0}, {33, 1, 0}, {33, 2, 1},
    {34, -1, 0}, {34, 0, 0}, {34, 1, 0}, {34, 2, 1},
    {35, -1, 0}, {35, 0, 0}, {35, 1, 0}, {35, 2, 1},
}};

constexpr int kKinds = 60;
constexpr int kEntries = 12;  // three groups of four grades
constexpr NinmujouMeritFactor kEmpty{0, 3};

using FactorRow = std::array<NinmujouMeritFactor, kEntries>;

// A kind's row from its four grades of group 0 and the first grade of groups 1 and 2.
constexpr FactorRow Row(NinmujouMeritFactor g0, NinmujouMeritFactor g1, NinmujouMeritFactor g2,
                        NinmujouMeritFactor g3, NinmujouMeritFactor group1, NinmujouMeritFactor group2) {
    // Cells 5-7 and 9-11 have no parameter and stay empty, so in groups 1 and 2 only grade 0 can
    // carry a factor.
    FactorRow row{};
    for (NinmujouMeritFactor& e : row) e = kEmpty;
    row[0] = g0;
    row[1] = g1;
    row[2] = g2;
    row[3] = g3;
    row[4] = group1;
    row[8] = group2;
    return row;
}

constexpr std::array<FactorRow, kKinds> MakeFactors() {
    std::array<FactorRow, kKinds> t{};
    // Plain value-initialised entries would be {0, 0}, and mode 0 is used by real entries such as
    // {60, 0}. Kinds not set below, for example 3-10 and 40-59, must therefore be filled with mode
    // 3 first.
    for (FactorRow& row : t) row = Row(kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty);
    for (int k : {0, 1, 2}) t[static_cast<std::size_t>(k)] = Row({60, 2}, kEmpty, kEmpty, kEmpty, {60, 0}, {60, 0});
    t[11] = Row({60, 1}, kEmpty, kEmpty, kEmpty, {60, 1}, {60, 1});
    t[12] = Row({60, 1}, kEmpty, kEmpty, kEmpty, {60, 0}, {60, 0});
    t[20] = Row({60, 2}, {60, 2}, {60, 2}, {-30, 2}, kEmpty, kEmpty);
    t[21] = Row({-30, 2}, {300, 2}, kEmpty, kEmpty, kEmpty, kEmpty);
    t[22] = Row({-30, 2}, {500, 2}, kEmpty, kEmpty, kEmpty, kEmpty);
    t[23] = Row({-30, 2}, {200, 2}, {200, 2}, {200, 2}, kEmpty, kEmpty);
    t[25] = Row({-20, 2}, {200, 2}, kEmpty, kEmpty, kEmpty, kEmpty);
    // Entry n belongs to kind 30 + n, so a letter of kind 31 gets 1300 at grade 1; grade 0 is -20
    // for all six kinds.
    constexpr std::array<int, 6> kDiplomacy = {300, 1300, 2000, 500, 1000, 2000};
    for (std::size_t n = 0; n < kDiplomacy.size(); ++n)
        t[30 + n] = Row({-20, 2}, {kDiplomacy[n], 2}, kEmpty, kEmpty, kEmpty, kEmpty);
    return t;
}

constexpr std::array<FactorRow, kKinds> kFactors = MakeFactors();

}  // namespace

int GetCityNinmujouId(int cityId, int slot) { return Numbered(0, cityId, CCity::kCount, slot); }

int GetForceNinmujouId(int forceId, int slot) { return Numbered(kLetterForceBase, forceId, CForce::kCount, slot); }

int GetGundanNinmujouId(int corpsId, int slot) { return Numbered(kLetterGundanBase, corpsId, CGundan::kCount, slot); }

int CountNinmujouBushou(const CNinmujou* letter) {
    if (letter == nullptr) return 0;
    int count = 0;
    for (std::int16_t slot : letter->bushouId)
        if (ReadBushouId(slot) >= 0) ++count;
    return count;
}

bool IsPlayerInNinmujou(const CNinmujou* letter) {
    if (letter == nullptr) return false;
    for (std::int16_t slot : letter->bushouId) {
        const int id = ReadBushouId(slot);
        if (id >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(id))) return true;
    }
    return false;
}

bool IsGunzeiOrderNinmujouById(int letterId) {
    // The bound is the whole letter table, so letters from kFreeBlockStart on are looked at too.
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const int kind = GetGameData().ninmujous[static_cast<std::size_t>(letterId)].letterKind;
    return kind >= 50 && kind <= 56;
}

void ListNinmujouScopeCities(std::vector<CCity*>* out, const CNinmujou* letter) {
    if (out == nullptr) return;
    // Cleared before the letter is tested, so the caller never keeps cities of an earlier call.
    out->clear();
    if (letter == nullptr || letter->id >= CNinmujou::kFreeBlockStart) return;
    const int lead = ReadBushouId(letter->letterWordB);
    if (lead < 0) return;
    // The cities follow the superior's present home, corps or force, not the issuer number that
    // lies in the letter's id.
    const CBushou* superior = FindBushou(GetBushouSuperiorId(lead, false));
    if (superior == nullptr) return;
    CGame& game = GetGameData();
    if (letter->id < kLetterForceBase) {
        if (CCity* home = FindCity(superior->GetCityId())) out->push_back(home);
    } else if (letter->id >= kLetterGundanBase) {
        if (const CGundan* corps = FindGundan(superior->GetGundanId())) {
            for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
                if (CCity* city = FindCity(corps->cityList.At(n))) out->push_back(city);
        }
    } else {
        const int force = GetBushouForceId(superior);
        if (force < 0) return;
        for (CCity& city : game.cities)
            if (city.id < CCity::kCount && GetCityForceIdById(city.id) == force) out->push_back(&city);
    }
}

// Kinds 40-42 ask for the player among the officers, other kinds below 50 only in slot 0, and
// kinds 50-59 leave concerned false, so they never stop the clock.
void PauseForPlayerNinmujou(const CNinmujou* letter) {
    if (letter == nullptr || letter->letterKind > 59 || letter->id >= CNinmujou::kFreeBlockStart) return;
    const int kind = letter->letterKind;
    const auto isPlayer = [](std::int16_t slot) {
        const int id = ReadBushouId(slot);
        return id >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(id));
    };
    bool concerned = false;
    if (kind >= 40 && kind <= 42) {
        for (std::int16_t slot : letter->bushouId) {
            // Unlike CountNinmujouBushou, this stops at the first empty slot; an officer behind a
            // gap is not seen.
            if (ReadBushouId(slot) < 0) break;
            if (isPlayer(slot)) concerned = true;
        }
    } else if (kind < 50) {
        concerned = isPlayer(letter->bushouId[0]);
    }
    if (!concerned) return;
    // The clock stops even when the strategy screen is not up; only the refresh needs it.
    StrategyLoopMode = kLoopPaused;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (g_StrategyScreen == nullptr) return;
    screen.cityInfoRefresh = 1;
    screen.cityInfoRefreshCounter = 0;
    screen.ShowCityInfoWin(true);
}

void PauseForPlayerNinmujouById(int letterId) {
    if (letterId < 0 || letterId >= CNinmujou::kCount) return;
    PauseForPlayerNinmujou(&GetGameData().ninmujous[static_cast<std::size_t>(letterId)]);
}

// For kind 20, result 3 gives grade 0, 4 gives 1, 2 gives 2 and 0 gives 3, while result 1 has no
// row and gives -1.
int GetNinmujouRewardGrade(int kind, int resultCode) {
    for (const GradeRow& row : kGradeRows)
        if (row.kind == kind && row.result == resultCode) return row.grade;
    return -1;
}

NinmujouMeritFactor GetNinmujouMeritFactor(int kind, int group, int grade) {
    if (kind < 0 || kind >= kKinds || group < 0 || group > 2 || grade < 0 || grade > 3) return kEmpty;
    // Group and grade fold into one index 0-11: group 1 with grade 0 is cell 4, the one Row fills
    // from its group1 argument.
    return kFactors[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group * 4 + grade)];
}

int GetNinmujouGoalGradeBonus(int grade) { return grade >= 0 && grade <= 4 ? grade * 10 : 0; }
