/*
 * Tests whether the ids and state values in a loaded game lie within their ranges, so that they
 * can serve as indexes. Each part walks one table of the game and hands its fields to a Check,
 * which remembers whether anything failed and describes the first failure. CheckLoadedGame runs
 * all parts over one Check; CheckLoadedPart runs a single part with its own and gives no
 * description. The game is only read, never corrected.
 */
#include "data/save_check.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "data/game.h"

namespace {

// These limits are counts: the highest value allowed is one less.
constexpr unsigned kLocationKinds = 7;
constexpr unsigned kStates = 8;
constexpr unsigned kPostCodes = 20;
constexpr unsigned kJuushinSkills = 20;
constexpr unsigned kSkills = 30;
constexpr unsigned kHours = 24;
constexpr unsigned kTicks = 40;
constexpr unsigned kSpeeds = 3;
constexpr unsigned kSceneModes = 3;
constexpr unsigned kScenarios = 100;

// Collects the first field out of its range.
class Check {
public:
    explicit Check(std::string* fault) : fault_(fault) {}

    // An id of a record kind: none (every bit set in its width) or below count.
    template <class T>
    void Id(const char* record, std::size_t index, const char* field, T value, unsigned count) {
        using U = std::make_unsigned_t<T>;
        // The cast to the unsigned type of the same width makes -1 the none value, so signed and
        // unsigned id fields share one test. Any other negative becomes a large number and fails
        // unless it is below count.
        const auto u = static_cast<U>(value);
        if (u == static_cast<U>(~U{0}) || u < count) return;
        // Reports the value as stored, with its sign, not the unsigned form that was tested.
        Fail(record, index, field, static_cast<long>(value));
    }
    // A fixed array of ids: tested all at once, without a branch per id (the mission letters
    // alone hold 190,000), and one by one only when one of them is out of range.
    template <class T, std::size_t N>
    void Ids(const char* record, std::size_t index, const char* field, const std::array<T, N>& values,
             unsigned count) {
        using U = std::make_unsigned_t<T>;
        constexpr U kNone = static_cast<U>(~U{0});
        // With as many records as the width holds, every id passes.
        if (count >= kNone) return;
        // An id out of range lies in [count, none): taken down by count, below none - count.
        const auto limit = static_cast<U>(kNone - count);
        // The ids in whole sixteen-byte vectors first, then the rest, so that each loop's length
        // is a multiple of the vector's and the compiler takes the widest vectors for it.
        constexpr std::size_t kPerVector = 16 / sizeof(T);
        // For 20 ids of two bytes, 8 fit a vector, so the head is 16 and 4 remain.
        constexpr std::size_t kHead = N / kPerVector * kPerVector;
        // One comparison covers both ends. With 16-bit ids and count 1000 the limit is 64535: 1000
        // becomes 0 and 65534 becomes 64534, both outside; 999 wraps to 65535 and none becomes
        // 64535, both allowed. The cast after the subtraction is needed because small types are
        // subtracted as int and would not wrap.
        const auto outside = [&](const T value) {
            return static_cast<U>(static_cast<U>(static_cast<U>(value) - static_cast<U>(count)) < limit);
        };
        // Gathers the results without an early exit, which would keep the loops from being
        // vectorized.
        U bad = 0;
        for (std::size_t i = 0; i < kHead; ++i) bad |= outside(values[i]);
        for (std::size_t i = kHead; i < N; ++i) bad |= outside(values[i]);
        if (bad == 0) return;
        // Something is out of range, so Id goes over the ids again in order to name the first bad
        // one.
        for (const T value : values) Id(record, index, field, value, count);
    }
    // A value that must lie in [low, high].
    void Range(const char* record, std::size_t index, const char* field, long value, long low, long high) {
        // Both ends are allowed, so callers with a count pass count - 1 as high.
        if (value < low || value > high) Fail(record, index, field, value);
    }
    [[nodiscard]] bool Passed() const { return passed_; }

private:
    void Fail(const char* record, std::size_t index, const char* field, long value) {
        // Later failures change nothing, so the order of the checks decides which fault is told.
        if (!passed_) return;
        passed_ = false;
        // A rank of 90 on officer 12 reads "officer 12: rank 90". The string is written on a
        // failure alone and is otherwise left as the caller had it.
        if (fault_ != nullptr) {
            *fault_ = std::string(record) + " " + std::to_string(index) + ": " + field + " " + std::to_string(value);
        }
    }

    // Owned by the caller and may be null; it must outlive the Check.
    std::string* fault_;
    bool passed_ = true;
};

void CheckState(const CGame& game, Check& c) {
    const GameStateBlock& s = game.state;
    // Goes through Id, so a scenario of none passes too; the clock values below have no such
    // exception.
    c.Id("game", 0, "scenario", s.scenarioNo, kScenarios);
    c.Range("game", 0, "hour", s.hour, 0, kHours - 1);
    c.Range("game", 0, "tick", s.tick, 0, kTicks - 1);
    c.Range("game", 0, "speed", s.speed, 0, kSpeeds - 1);
    c.Range("game", 0, "scene mode", s.sceneMode, 0, kSceneModes - 1);
    // Months are counted from 0 here, so 11 is the last.
    c.Range("game", 0, "start month", s.startMonth, 0, 11);
    // A count may equal the capacity when the history is full, while the newest entry is a
    // position and ends one lower; -1 is allowed for it as well.
    c.Range("game", 0, "history count", s.jishouCount, 0, CGame::kJishouCapacity);
    c.Range("game", 0, "newest history entry", s.jishouNewest, -1, CGame::kJishouCapacity - 1);
    c.Id("game", 0, "player's officer", game.player.bushouId, CBushou::kCount);
}

// Follows each officer's links to other records. Only their range is tested: a link to a record
// that is not in use passes, and so does a one-sided link between two officers.
void CheckOfficers(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        const CBushou& b = game.bushous[i];
        const char* r = "officer";
        c.Id(r, i, "corps", b.gundanId, CGundan::kCount);
        c.Id(r, i, "home city", b.cityId, CCity::kCount);
        c.Id(r, i, "present city", b.presentCityId, CCity::kCount);
        // The location kind, state and post also go through Id, so a value with every bit set
        // passes as none.
        c.Id(r, i, "location kind", b.locationKind, kLocationKinds);
        c.Id(r, i, "state", b.state, kStates);
        c.Id(r, i, "post", b.post, kPostCodes);
        c.Id(r, i, "army or unit", b.gunzeiOrButaiId, CGunzei::kCount);
        c.Id(r, i, "scheduled action", b.behaviorId, CBushouBehavior::kCount);
        c.Id(r, i, "mission letter", b.ninmujouId, CNinmujou::kCount);
        c.Id(r, i, "rank", b.rankId, CRank::kCount);
        c.Id(r, i, "key-retainer skill", b.juushinSkillId, kJuushinSkills);
        c.Id(r, i, "family head", b.familyHeadId, CBushou::kCount);
        c.Id(r, i, "father", b.fatherId, CBushou::kCount);
        c.Id(r, i, "mother", b.motherId, CBushou::kCount);
        c.Ids(r, i, "spouse", b.spouseId, CBushou::kCount);
        c.Id(r, i, "sworn group", b.swornGroupId, CBushou::kCount);
        c.Id(r, i, "grudge", b.linkedId4, CBushou::kCount);
        c.Ids(r, i, "member", b.memberId, CBushou::kCount);
        c.Id(r, i, "partner", b.partnerId, CBushou::kCount);
        c.Ids(r, i, "bond partner", b.kizunaPartnerId, CBushou::kCount);
        c.Ids(r, i, "bond", b.kizunaId, CKizuna::kCount);
        c.Id(r, i, "second city", b.auxCityId, CCity::kCount);
    }
}

// Tests the corps, the governor and the two id lists of each city, whether or not the city is in
// use.
void CheckCities(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.cities.size(); ++i) {
        const CCity& city = game.cities[i];
        c.Id("city", i, "corps", city.gundanId, CGundan::kCount);
        c.Id("city", i, "governor", city.taishuId, CBushou::kCount);
        c.Ids("city", i, "key retainer", city.juushinId, CBushou::kCount);
        c.Ids("city", i, "mission letter", city.ninmujouId, CNinmujou::kCount);
    }
}

// The force is the one link of a gate that is tested.
void CheckGates(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.gates.size(); ++i) c.Id("gate", i, "force", game.gates[i].forceId, CForce::kCount);
}

void CheckTowns(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.towns.size(); ++i) {
        c.Id("town", i, "city", game.towns[i].cityId, CCity::kCount);
        // Unused places in the list hold none, which Ids lets through.
        c.Ids("town", i, "sharing city", game.towns[i].shareCityId, CCity::kCount);
    }
}

void CheckForces(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.forces.size(); ++i) {
        const CForce& f = game.forces[i];
        c.Id("force", i, "ruler", f.rulerId, CBushou::kCount);
        c.Ids("force", i, "key retainer", f.juushinId, CBushou::kCount);
        c.Ids("force", i, "mission letter", f.ninmujouId, CNinmujou::kCount);
    }
}

// A corps links up to its force and across to its officers; the cities that name the corps are
// tested in CheckCities.
void CheckCorps(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.gundans.size(); ++i) {
        const CGundan& g = game.gundans[i];
        c.Id("corps", i, "force", g.forceId, CForce::kCount);
        c.Id("corps", i, "leader", g.leaderId, CBushou::kCount);
        c.Ids("corps", i, "key retainer", g.juushinId, CBushou::kCount);
        c.Ids("corps", i, "mission letter", g.ninmujouId, CNinmujou::kCount);
    }
}

// Armies and units point at each other. Each side is tested for range in its own part, and whether
// the two agree is not compared.
void CheckArmies(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.gunzeis.size(); ++i) {
        c.Id("army", i, "leader", game.gunzeis[i].leaderId, CBushou::kCount);
        c.Ids("army", i, "unit", game.gunzeis[i].butaiId, CButai::kCount);
    }
}

void CheckUnits(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.butais.size(); ++i) {
        const CButai& u = game.butais[i];
        c.Id("unit", i, "army", u.gunzeiId, CGunzei::kCount);
        c.Id("unit", i, "city", u.cityId, CCity::kCount);
        c.Ids("unit", i, "officer", u.bushouId, CBushou::kCount);
        c.Ids("unit", i, "captive", u.memberId, CBushou::kCount);
    }
}

void CheckItems(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.items.size(); ++i) {
        c.Id("item", i, "owner", game.items[i].ownerId, CBushou::kCount);
        c.Id("item", i, "previous owner", game.items[i].prevOwnerId, CBushou::kCount);
        // Skills 0-29 or none.
        c.Id("item", i, "skill", game.items[i].skillId, kSkills);
    }
}

void CheckLetters(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.ninmujous.size(); ++i) {
        // The bulk of the ids lies here, and the branch-free pass in Ids is what keeps this part
        // quick.
        c.Ids("mission letter", i, "officer", game.ninmujous[i].bushouId, CBushou::kCount);
    }
}

void CheckActions(const CGame& game, Check& c) {
    for (std::size_t i = 0; i < game.bushouBehaviors.size(); ++i) {
        c.Ids("scheduled action", i, "officer", game.bushouBehaviors[i].bushouId, CBushou::kCount);
    }
}

void CheckBuildingKinds(const CGame& game, Check& c) {
    // The battle building kinds carry their own id: the id of their place, or none.
    for (std::size_t i = 0; i < game.battleHouseKinds.size(); ++i) {
        const std::uint8_t id = game.battleHouseKinds[i].id;
        // Low and high are both the entry's own place, so this Range is certain to fail and serves
        // to report: entry 5 with id 7 gives "battle building kind 5: id 7".
        if (id != kNoId8 && id != i) c.Range("battle building kind", i, "id", id, static_cast<long>(i), static_cast<long>(i));
    }
}

// Each part of the check, in the order of CheckLoadedGame.
using CheckPart = void (*)(const CGame& game, Check& c);
// CheckLoadedPart uses the value of a LoadCheckPart as the position here, so a new part needs the
// same place in both. An entry too few would still compile and leave a null pointer to be called.
constexpr std::array<CheckPart, kLoadCheckPartCount> kParts = {
    &CheckState,  &CheckOfficers, &CheckCities, &CheckGates,   &CheckTowns,   &CheckForces,       &CheckCorps,
    &CheckArmies, &CheckUnits,    &CheckItems,  &CheckLetters, &CheckActions, &CheckBuildingKinds,
};

}  // namespace

bool CheckLoadedGame(const CGame& game, std::string* fault) {
    Check check(fault);
    // The parts after a failure still run, but the first fault stands.
    for (const CheckPart part : kParts) part(game, check);
    return check.Passed();
}

bool CheckLoadedPart(const CGame& game, LoadCheckPart part) {
    const auto at = static_cast<std::size_t>(part);
    // A value outside the table has no check to run and counts as passed.
    if (at >= kParts.size()) return true;
    // Without a string to fill, a failure costs no text building; the caller learns only that the
    // part failed.
    Check check(nullptr);
    kParts[at](game, check);
    return check.Passed();
}
