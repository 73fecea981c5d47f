/*
 * Records what commands do in text form: the trace log holds the steps, and a snapshot shows which
 * game records changed. Take copies the records, the commands under observation then run, and
 * Delta lists each compared field that differs from the copy. Restore or RestoreWithCorps can put
 * saved records back afterwards. Delta only reads, so it can be called repeatedly, but it has to
 * come before a restore, which removes the differences it looks for.
 */
#include "command/command_trace.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/call_log.h"
#include "data/game.h"
#include "data/item.h"
#include "text/message_manager.h"

void StartCommandTrace() { StartTraceLog(); }

std::vector<std::string> TakeCommandTrace() { return TakeTraceLog(); }

void StopCommandTrace() { StopTraceLog(); }

// Writes the message arguments on one line in a fixed order: five officer references, then the
// first city, number and string, as in o=12,40,-1,-1,-1 c=3 i=100 s="".
std::string DescribeMessageSlots() {
    const CMessageManager& m = GetMessageManager();
    std::string line = "o=";
    for (int n = 0; n < 5; ++n) {
        if (n > 0) line += ',';
        line += std::to_string(m.ReferenceArg(MessageArgKind::Bushou, n));
    }
    line += " c=" + std::to_string(m.ReferenceArg(MessageArgKind::City, 0));
    line += " i=" + std::to_string(m.NumberArg(0));
    const char* s = m.StringArg(0);
    line += " s=\"";
    // Adding a null pointer to a std::string is undefined, so a missing text is written as an
    // empty one.
    line += s != nullptr ? s : "";
    line += '"';
    return line;
}

void TraceMessageSlots(int messageId) {
    // Leaves before the description is built, so a message costs no string work while the log is
    // off.
    if (!IsTraceLogOn()) return;
    TraceLine("Slots " + std::to_string(messageId) + " " + DescribeMessageSlots());
}

// Whole copies of the record arrays, kept on the heap through records_ because they are too bulky
// to sit in the snapshot object itself.
struct CRecordSnapshot::Records {
    std::array<CCity, CCity::kCount> cities;
    std::array<CBushou, CBushou::kCount> bushous;
    std::array<CNinmujou, CNinmujou::kCount> ninmujous;
    std::array<CForce, CForce::kCount> forces;
    std::array<CGundan, CGundan::kCount> gundans;
    std::array<CItem, CItem::kCount> items;
    CPlayer player;
    GameStateBlock state;
};

// make_unique value-initialises the records, so before the first Take the snapshot holds default
// records, not the state of the game.
CRecordSnapshot::CRecordSnapshot() : records_(std::make_unique<Records>()) {}
// Defined here, where Records is complete, because the unique_ptr has to be able to delete it.
CRecordSnapshot::~CRecordSnapshot() = default;

// Each call overwrites the previous copy, so one object holds a single point in time.
void CRecordSnapshot::Take() {
    const CGame& game = GetGameData();
    records_->cities = game.cities;
    records_->bushous = game.bushous;
    records_->ninmujous = game.ninmujous;
    records_->forces = game.forces;
    records_->gundans = game.gundans;
    records_->items = game.items;
    records_->player = game.player;
    records_->state = game.state;
}

// Needs an earlier Take, or default records would replace the live ones. Forces, corps and items
// keep their present contents; the first two come back through RestoreWithCorps, while the saved
// items serve only the comparison in Delta.
void CRecordSnapshot::Restore() const {
    CGame& game = GetGameData();
    game.cities = records_->cities;
    game.bushous = records_->bushous;
    game.ninmujous = records_->ninmujous;
    game.player = records_->player;
    game.state = records_->state;
}

void CRecordSnapshot::RestoreWithCorps() const {
    // Restores the common part first and then adds forces and corps, so a record type added to
    // Restore is covered here too.
    Restore();
    CGame& game = GetGameData();
    game.forces = records_->forces;
    game.gundans = records_->gundans;
}

namespace {

// Appends "<what> <field> <before> -> <after>" when the two differ.
template <typename T>
void Compare(std::vector<std::string>& out, const std::string& what, const char* field, const T& before,
             const T& after) {
    // Equal values add no line, which keeps the result to real changes. The cast to long long lets
    // byte fields and enums print as numbers, not characters.
    if (before == after) return;
    out.push_back(what + " " + field + " " + std::to_string(static_cast<long long>(before)) + " -> " +
                  std::to_string(static_cast<long long>(after)));
}

template <typename T, std::size_t N>
void CompareEach(std::vector<std::string>& out, const std::string& what, const char* field,
                 const std::array<T, N>& before, const std::array<T, N>& after) {
    // Each changed element gets its own line with its index, such as "city 3 juushinId[1] 7 ->
    // 12". The temporary label lives until the Compare call ends, so passing its c_str is valid.
    for (std::size_t i = 0; i < N; ++i)
        Compare(out, what, (std::string(field) + "[" + std::to_string(i) + "]").c_str(), before[i], after[i]);
}

void CityDelta(std::vector<std::string>& out, int id, const CCity& a, const CCity& b) {
    // The id in the label is the array index that Delta passes in. Only the fields listed below
    // are compared; a new city field stays out of the result until it is added here.
    const std::string what = "city " + std::to_string(id);
    Compare(out, what, "kin", a.kin, b.kin);
    Compare(out, what, "hyourou", a.hyourou, b.hyourou);
    Compare(out, what, "minshin", a.minshin, b.minshin);
    Compare(out, what, "shougyou", a.shougyou, b.shougyou);
    Compare(out, what, "nougyou", a.nougyou, b.nougyou);
    Compare(out, what, "bunka", a.bunka, b.bunka);
    Compare(out, what, "yariJukuren", a.yariJukuren, b.yariJukuren);
    Compare(out, what, "kibaJukuren", a.kibaJukuren, b.kibaJukuren);
    Compare(out, what, "yumiJukuren", a.yumiJukuren, b.yumiJukuren);
    CompareEach(out, what, "ninmujouId", a.ninmujouId, b.ninmujouId);
    Compare(out, what, "gundanId", a.gundanId, b.gundanId);
    Compare(out, what, "taishuId", a.taishuId, b.taishuId);
    CompareEach(out, what, "juushinId", a.juushinId, b.juushinId);
}

void GundanDelta(std::vector<std::string>& out, int id, const CGundan& a, const CGundan& b) {
    const std::string what = "corps " + std::to_string(id);
    Compare(out, what, "forceId", a.forceId, b.forceId);
    Compare(out, what, "leaderId", a.leaderId, b.leaderId);
    CompareEach(out, what, "juushinId", a.juushinId, b.juushinId);
}

void BushouDelta(std::vector<std::string>& out, int id, const CBushou& a, const CBushou& b) {
    const std::string what = "officer " + std::to_string(id);
    Compare(out, what, "state", a.state, b.state);
    Compare(out, what, "post", a.post, b.post);
    Compare(out, what, "gundanId", a.gundanId, b.gundanId);
    Compare(out, what, "cityId", a.cityId, b.cityId);
    Compare(out, what, "presentCityId", a.presentCityId, b.presentCityId);
    Compare(out, what, "locationKind", a.locationKind, b.locationKind);
    Compare(out, what, "ninmujouId", a.ninmujouId, b.ninmujouId);
    Compare(out, what, "rankId", a.rankId, b.rankId);
    // The label says loyalty, but the value comes from the field named gauge.
    Compare(out, what, "loyalty", a.gauge, b.gauge);
    for (int n = 0; n < CBushou::kRelationCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        // Acquaintance is packed eight to a byte: relation 10 is bit 2 of byte 1. The shift binds
        // tighter than the &, so the bit is moved down before it is masked.
        const bool knewA = (a.acquaintance[i / 8] >> (i % 8) & 1) != 0;
        const bool knewB = (b.acquaintance[i / 8] >> (i % 8) & 1) != 0;
        // Written directly because Compare prints numbers from whole fields, while this is one bit
        // shown as yes or no.
        if (knewA != knewB) out.push_back(what + " knows " + std::to_string(n) + (knewB ? " yes" : " no"));
        Compare(out, what, ("intimacy[" + std::to_string(n) + "]").c_str(), a.intimacy[i], b.intimacy[i]);
    }
}

void NinmujouDelta(std::vector<std::string>& out, int id, const CNinmujou& a, const CNinmujou& b) {
    // Target word 2 is the budget that a city work reduces, so applying one with a cost shows up
    // here as a change of targetWord[2].
    const std::string what = "letter " + std::to_string(id);
    Compare(out, what, "letterKind", a.letterKind, b.letterKind);
    CompareEach(out, what, "targetWord", a.targetWord, b.targetWord);
    Compare(out, what, "letterValue", a.letterValue, b.letterValue);
    Compare(out, what, "letterWordA", a.letterWordA, b.letterWordA);
    CompareEach(out, what, "goalWord", a.goalWord, b.goalWord);
    Compare(out, what, "letterByte", a.letterByte, b.letterByte);
    Compare(out, what, "letterWordB", a.letterWordB, b.letterWordB);
    Compare(out, what, "letterFlag", a.letterFlag, b.letterFlag);
    CompareEach(out, what, "bushouId", a.bushouId, b.bushouId);
}

}  // namespace

std::vector<std::string> CRecordSnapshot::Delta() const {
    const CGame& game = GetGameData();
    std::vector<std::string> out;
    // Records are compared by position, so the index doubles as the id in the output. The groups
    // come in a fixed order, which keeps the lists from two runs comparable line by line.
    for (std::size_t i = 0; i < game.cities.size(); ++i)
        CityDelta(out, static_cast<int>(i), records_->cities[i], game.cities[i]);
    for (std::size_t i = 0; i < game.bushous.size(); ++i)
        BushouDelta(out, static_cast<int>(i), records_->bushous[i], game.bushous[i]);
    for (std::size_t i = 0; i < game.ninmujous.size(); ++i)
        NinmujouDelta(out, static_cast<int>(i), records_->ninmujous[i], game.ninmujous[i]);
    for (std::size_t i = 0; i < game.gundans.size(); ++i)
        GundanDelta(out, static_cast<int>(i), records_->gundans[i], game.gundans[i]);
    for (std::size_t i = 0; i < game.items.size(); ++i) {
        const std::string what = "item " + std::to_string(i);
        Compare(out, what, "ownerId", records_->items[i].ownerId, game.items[i].ownerId);
        Compare(out, what, "holderPlace", records_->items[i].holderPlace, game.items[i].holderPlace);
    }
    // Only the number of corps is compared. Exchanging one corps for another leaves the count
    // alone and shows up instead, if at all, as a changed forceId in the corps lines.
    for (std::size_t i = 0; i < game.forces.size(); ++i)
        Compare(out, "force " + std::to_string(i), "corps", records_->forces[i].gundanList.Size(), game.forces[i].gundanList.Size());
    const CPlayer& p = records_->player;
    Compare(out, "player", "money", p.money, game.player.money);
    // The player's own pause day and the proposal-pause days of his four seats.
    Compare(out, "player", "pauseDay", p.playerWordC, game.player.playerWordC);
    CompareEach(out, "player", "seatPauseDay", p.playerWordsD, game.player.playerWordsD);
    // Locks are reported by byte, not by lock: setting lock 42 in an empty byte reads "game
    // commandLockBits[5] 0 -> 4".
    CompareEach(out, "game", "commandLockBits", records_->state.commandLockBits, game.state.commandLockBits);
    Compare(out, "game", "jishouCount", records_->state.jishouCount, game.state.jishouCount);
    // An empty list means that none of the compared fields changed; fields outside the comparisons
    // can still differ.
    return out;
}
