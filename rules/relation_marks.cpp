// The relation pass of a whole set of officers, worked out a row of marks at a time over tables
// of the set instead of pair by pair.
//
// Most pairs carry no tie: their mark is the raw intimacy with the weight of the other's
// reputation, held between -100 and the plain factor 80. That weight depends on the row's own
// reputation weights, on the other's reputations and on how the two forces stand (the divisor
// 1, 2 or 4), so it is worked out once for each kind of row (its weights, its force and whether
// it is a ruler) and each column, and every row of that kind adds its raw intimacy to it a
// vector at a time. The few pairs with a tie (kin, sworn brothers, a grudge, a bond) are then
// worked out one by one, found through lists of the set by sworn group, father, mother and
// spouse. The marks are those of UpdateRelationMarksPairByPair, pair for pair.
//
// A pass that sets the game's rows afresh leaves each row in its short form (its kind's weights
// and its ties, data/relation_mark_row.h), filled when the row is first looked at.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "data/game.h"
#include "data/relation_mark_row.h"
#include "rules/bonds.h"
#include "rules/bushou_intimacy.h"
#include "rules/force_relations.h"
#include "rules/record_ids.h"

namespace {

class RelationMarkTables {
public:
    // Fresh: the rows of the set start from nothing (every mark the pass does not set is 0).
    // Given a store, the pass is fresh over the game's records, all of whose rows it sets (0
    // outside the set), and leaves the rows of the set in their short form there.
    RelationMarkTables(std::span<CBushou* const> officers, bool fresh, CDeferredRelationMarks* store = nullptr);
    void Run();

private:
    static constexpr std::size_t kColumns = CBushou::kRelationCount;
    static constexpr int kMarkMin = -100;
    static constexpr int kMarkMax = 100;
    static constexpr int kRawMin = -100;
    static constexpr int kRawMax = 127;
    static constexpr int kReputeMax = 5000;
    static constexpr int kReputeCodeCount = 5;
    static constexpr int kReputeDivisor = 666;
    static constexpr int kBondFloor = 70;
    static constexpr int kFactorNoBond = 80;
    static constexpr int kFactorLowBond = 90;
    static constexpr int kFactorBond = 100;
    // Force slots: 0 no force, 1-60 the forces, 61 an id beyond them.
    static constexpr int kForceSlots = CForce::kCount + 2;
    static constexpr int kStandings = 2 * kForceSlots;  // force slot and whether a ruler
    static constexpr int kDivisorKinds = 3;             // 1, 2 and 4

    // What the pass reads of one officer, read once.
    struct Facts {
        CBushou* record = nullptr;
        int id = -1;
        int sworn = -1;
        int father = -1;
        int mother = -1;
        int foe = -1;
        std::array<int, 3> spouse{};
        int force = -1;
        bool ruler = false;
        bool player = false;
        int standing = 0;  // force slot * 2 + ruler
        std::array<int, 3> repute{};
        std::array<int, 3> weight{};
        // The bond slots that name an officer, in slot order: partner and bond record (-1 bad).
        int bondCount = 0;
        std::array<std::array<int, 2>, 6> bonds{};
    };

    // Lists of entries by a key 0..keys-1: the members of an id, the members whose sworn group,
    // father, mother or spouse is an officer id, or the columns of a standing. Build calls visit(add), which gives
    // every pair with add(key, entry) in order, twice: to count, then to fill.
    struct KeyedLists {
        std::vector<int> start;
        std::vector<int> entries;

        template <typename Visit>
        void Build(std::size_t keys, const Visit& visit) {
            start.assign(keys + 1, 0);
            visit([this](int key, int) { ++start[static_cast<std::size_t>(key) + 1]; });
            for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
            entries.resize(static_cast<std::size_t>(start.back()));
            std::vector<int> fill(start.begin(), start.end() - 1);
            visit([&](int key, int entry) { entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(key)]++)] = entry; });
        }
        [[nodiscard]] std::span<const int> Of(int key) const {
            if (key < 0 || static_cast<std::size_t>(key) + 1 >= start.size()) return {};
            const auto at = static_cast<std::size_t>(key);
            return std::span<const int>(entries).subspan(static_cast<std::size_t>(start[at]),
                                                         static_cast<std::size_t>(start[at + 1] - start[at]));
        }
    };

    static Facts ReadFacts(CBushou* officer, int player);
    static bool Holds(const std::array<int, 3>& ids, int id) { return ids[0] == id || ids[1] == id || ids[2] == id; }
    static bool InForceRange(int id) { return id >= 0 && id < CForce::kCount; }
    static int ForceSlot(int force) { return force < 0 ? 0 : force < CForce::kCount ? force + 1 : kForceSlots - 1; }

    [[nodiscard]] bool Against(int forceP, int forceQ) const;
    // 0, 1 or 2 for the divisor 1, 2 or 4 of the reputations of q as p judges them.
    [[nodiscard]] int DivisorKind(int standingP, int standingQ) const;
    [[nodiscard]] int BondOf(const Facts& p, const Facts& q) const;
    // The mark of p toward q with every rule of the pair: the ties first, then the weight.
    [[nodiscard]] int MarkOf(const Facts& p, const Facts& q) const;
    // The member whose mark the row keeps at a column: the last of the set with that id that is
    // not the row's own record; -1 for none.
    [[nodiscard]] int OwnerFor(int row, int column) const;
    void BuildLists(KeyedLists* lists, int Facts::*field) const;
    // Each column's weight for rows of these reputation weights, for the three divisors.
    void WorkOutWeights(const std::array<int, 3>& weight, std::vector<std::int8_t>* out) const;
    void MarkRow(int row, int kind);
    // The row's marks toward its own column and the columns with a tie, in the order they are
    // put over the plain marks, into ties_.
    void WorkOutTies(int row, std::int8_t ownMark);
    void MarkPairByPair(int row);

    bool fresh_;
    CDeferredRelationMarks* store_;
    std::vector<Facts> facts_;
    std::vector<std::int8_t> kindWeights_;  // kColumns a kind
    std::vector<CDeferredRelationMarks::Tie> ties_;
    std::vector<std::uint8_t> hostile_ = std::vector<std::uint8_t>(static_cast<std::size_t>(CForce::kCount) * CForce::kCount);
    std::array<int, CKizuna::kCount> bondFactor_{};
    int siblingLevel_ = -1;
    const CPlayer* playerRecord_ = nullptr;

    // The columns: the members of each id below 1000, the last of them and -1 where there is one.
    KeyedLists byId_;
    std::vector<int> last_ = std::vector<int>(kColumns, -1);
    std::vector<std::int8_t> used_ = std::vector<std::int8_t>(kColumns, 0);
    // The standings that some column's member has.
    std::vector<int> standings_;
    KeyedLists bySworn_;
    KeyedLists byFather_;
    KeyedLists byMother_;
    KeyedLists bySpouse_;
};

RelationMarkTables::Facts RelationMarkTables::ReadFacts(CBushou* officer, int player) {
    Facts f;
    f.record = officer;
    f.id = ReadOwnBushouId(officer);
    f.sworn = ReadBushouId(officer->swornGroupId);
    f.father = ReadBushouId(officer->fatherId);
    f.mother = ReadBushouId(officer->motherId);
    f.foe = ReadBushouId(officer->linkedId4);
    for (std::size_t k = 0; k < f.spouse.size(); ++k) f.spouse[k] = ReadBushouId(officer->spouseId[k]);
    // As GetBushouForceId and IsBushouRuler, with one look for the force.
    const CForce* force = FindBushouForce(officer);
    f.force = force == nullptr ? -1 : force->id;
    f.ruler = force != nullptr && f.id >= 0 && ReadBushouId(force->rulerId) == f.id;
    f.player = f.id >= 0 && f.id == player;
    f.standing = ForceSlot(f.force) * 2 + (f.ruler ? 1 : 0);
    for (std::size_t k = 0; k < f.repute.size(); ++k) {
        f.repute[k] = std::clamp<int>(officer->repute[k], -kReputeMax, kReputeMax);
        f.weight[k] = officer->reputeCode[k] < kReputeCodeCount ? officer->reputeCode[k] : -1;
    }
    for (std::size_t slot = 0; slot < officer->kizunaId.size(); ++slot) {
        const int partner = ReadBushouId(officer->kizunaPartnerId[slot]);
        if (partner < 0) continue;
        const int kind = officer->kizunaId[slot] < CKizuna::kCount ? officer->kizunaId[slot] : -1;
        f.bonds[static_cast<std::size_t>(f.bondCount++)] = {partner, kind};
    }
    return f;
}

RelationMarkTables::RelationMarkTables(std::span<CBushou* const> officers, bool fresh, CDeferredRelationMarks* store)
    : fresh_(fresh || store != nullptr), store_(store) {
    const CGame& game = GetGameData();
    playerRecord_ = &game.player;
    const int player = ReadBushouId(game.player.bushouId);
    facts_.reserve(officers.size());
    for (CBushou* officer : officers) facts_.push_back(ReadFacts(officer, player));

    // How the forces of the set stand against each other (pairs of other forces are never read).
    std::array<bool, CForce::kCount> present{};
    for (const Facts& f : facts_)
        if (InForceRange(f.force)) present[static_cast<std::size_t>(f.force)] = true;
    for (int a = 0; a < CForce::kCount; ++a) {
        if (!present[static_cast<std::size_t>(a)]) continue;
        for (int b = 0; b < CForce::kCount; ++b) {
            if (present[static_cast<std::size_t>(b)])
                hostile_[static_cast<std::size_t>(a * CForce::kCount + b)] = AreForcesHostile(a, b, false, true) ? 1 : 0;
        }
    }
    for (int k = 0; k < CKizuna::kCount; ++k) {
        const CKizuna& bond = game.kizunas[static_cast<std::size_t>(k)];
        int factor = kFactorNoBond;
        if (bond.bondState == 0 && bond.bondGrade == 0) {
            factor = kFactorLowBond;
        } else if ((bond.bondState == 0 && bond.bondGrade >= 1 && bond.bondGrade <= 4) || bond.bondState == 1 ||
                   bond.bondState == 2) {
            factor = kFactorBond;
        }
        bondFactor_[static_cast<std::size_t>(k)] = factor;
    }
    siblingLevel_ = GetKizunaLevel(kKizunaSibling);

    byId_.Build(kColumns, [this](const auto& add) {
        for (std::size_t n = 0; n < facts_.size(); ++n)
            if (facts_[n].id >= 0 && facts_[n].id < CBushou::kRelationCount) add(facts_[n].id, static_cast<int>(n));
    });
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::span<const int> members = byId_.Of(static_cast<int>(c));
        if (members.empty()) continue;
        last_[c] = members.back();
        used_[c] = -1;
    }
    std::array<bool, kStandings> standingHasColumns{};
    for (std::size_t c = 0; c < kColumns; ++c)
        if (last_[c] >= 0) standingHasColumns[static_cast<std::size_t>(facts_[static_cast<std::size_t>(last_[c])].standing)] = true;
    for (int standing = 0; standing < kStandings; ++standing)
        if (standingHasColumns[static_cast<std::size_t>(standing)]) standings_.push_back(standing);
    BuildLists(&bySworn_, &Facts::sworn);
    BuildLists(&byFather_, &Facts::father);
    BuildLists(&byMother_, &Facts::mother);
    bySpouse_.Build(CBushou::kCount, [this](const auto& add) {
        for (std::size_t n = 0; n < facts_.size(); ++n) {
            for (int spouse : facts_[n].spouse)
                if (spouse >= 0) add(spouse, static_cast<int>(n));
        }
    });
}

void RelationMarkTables::BuildLists(KeyedLists* lists, int Facts::*field) const {
    lists->Build(CBushou::kCount, [this, field](const auto& add) {
        for (std::size_t n = 0; n < facts_.size(); ++n)
            if (facts_[n].*field >= 0) add(facts_[n].*field, static_cast<int>(n));
    });
}

bool RelationMarkTables::Against(int forceP, int forceQ) const {
    // A force id out of range counts as hostile, as AreForcesHostile has it.
    return !InForceRange(forceP) || !InForceRange(forceQ) ||
           hostile_[static_cast<std::size_t>(forceP * CForce::kCount + forceQ)] != 0;
}

int RelationMarkTables::DivisorKind(int standingP, int standingQ) const {
    const int slotP = standingP / 2;
    const int slotQ = standingQ / 2;
    const int forceP = slotP == 0 ? -1 : slotP == kForceSlots - 1 ? CForce::kCount : slotP - 1;
    const int forceQ = slotQ == 0 ? -1 : slotQ == kForceSlots - 1 ? CForce::kCount : slotQ - 1;
    const bool against = Against(forceP, forceQ);
    if ((standingP & 1) != 0 && (standingQ & 1) != 0 && against) return 2;
    if (forceP >= 0 && forceQ >= 0 && against) return 1;
    return 0;
}

int RelationMarkTables::BondOf(const Facts& p, const Facts& q) const {
    // As GetBushouKizunaId finds it: the player's regard bytes, else the last of p's slots that
    // names q, given way to the siblings' kind of a level at least its own (the other family
    // kinds have already set the mark); none toward an officer whose linked officer p is.
    if (q.foe == p.id) return -1;
    int bond = -1;
    if (p.player) {
        bond = q.id < CBushou::kRelationCount ? playerRecord_->GetKizunaWithPlayer(static_cast<unsigned>(q.id)) : -1;
    } else {
        for (int n = 0; n < p.bondCount; ++n)
            if (p.bonds[static_cast<std::size_t>(n)][0] == q.id) bond = p.bonds[static_cast<std::size_t>(n)][1];
    }
    const bool siblings = (p.father >= 0 && p.father == q.father) || (p.mother >= 0 && p.mother == q.mother);
    if (siblings && (bond < 0 || GetKizunaLevel(bond) <= siblingLevel_)) bond = kKizunaSibling;
    return bond;
}

int RelationMarkTables::MarkOf(const Facts& p, const Facts& q) const {
    if ((p.sworn >= 0 && p.sworn == q.sworn) || Holds(q.spouse, p.id) || Holds(p.spouse, q.id) || p.father == q.id ||
        p.mother == q.id || q.father == p.id || q.mother == p.id) {
        return kMarkMax;
    }
    if (p.foe == q.id) return kMarkMin;
    const int divisor = 1 << DivisorKind(p.standing, q.standing);
    int terms = 0;
    for (std::size_t k = 0; k < q.repute.size(); ++k) {
        const int rep = q.repute[k];
        terms += rep * p.weight[k] / (rep > 0 ? divisor : 1);
    }
    const int raw = std::clamp<int>(p.record->intimacy[static_cast<std::size_t>(q.id)], kRawMin, kRawMax);
    int j = std::clamp(raw + terms / kReputeDivisor, kMarkMin, kMarkMax);
    const int bond = BondOf(p, q);
    int factor = kFactorNoBond;
    if (bond >= 0 && p.id != q.id) {
        j = std::max(j, kBondFloor);
        factor = bondFactor_[static_cast<std::size_t>(bond)];
    }
    return std::min(j, factor);
}

int RelationMarkTables::OwnerFor(int row, int column) const {
    const CBushou* own = facts_[static_cast<std::size_t>(row)].record;
    const std::span<const int> members = byId_.Of(column);
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (facts_[static_cast<std::size_t>(*it)].record != own) return *it;
    return -1;
}

void RelationMarkTables::WorkOutWeights(const std::array<int, 3>& weight, std::vector<std::int8_t>* out) const {
    out->assign(kDivisorKinds * kColumns, 0);
    // Each divisor is a constant of its own loop, so that the divisions are shifts, not the
    // processor's slow divide for every column.
    const auto workOut = [&]<int Divisor>(std::int8_t* row) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            if (last_[c] < 0) continue;
            const Facts& q = facts_[static_cast<std::size_t>(last_[c])];
            int terms = 0;
            for (std::size_t k = 0; k < q.repute.size(); ++k) {
                const int rep = q.repute[k];
                const int term = rep * weight[k];
                terms += rep > 0 ? term / Divisor : term;
            }
            // At most 3 * 5000 * 4 / 666 either way.
            row[c] = static_cast<std::int8_t>(terms / kReputeDivisor);
        }
    };
    static_assert(kDivisorKinds == 3, "the divisors 1, 2 and 4");
    workOut.template operator()<1>(out->data());
    workOut.template operator()<2>(out->data() + kColumns);
    workOut.template operator()<4>(out->data() + 2 * kColumns);
}

void RelationMarkTables::MarkRow(int row, int kind) {
    const Facts& f = facts_[static_cast<std::size_t>(row)];
    // The mark toward his own id is kept unless another member of that id owns the column.
    const bool ownColumn = f.id >= 0 && f.id < CBushou::kRelationCount;
    const std::int8_t kept = ownColumn && !fresh_ ? f.record->intimacyMark.Read()[static_cast<std::size_t>(f.id)] : 0;
    WorkOutTies(row, kept);
    if (store_ != nullptr) {
        store_->DeferRow(static_cast<std::size_t>(f.record - GetGameData().bushous.data()), kind, ties_);
        return;
    }
    CRelationMarkRow::Row& mark = fresh_ ? f.record->intimacyMark.Overwrite() : f.record->intimacyMark.Write();
    FillPlainRelationMarks(f.record->intimacy.data(), kindWeights_.data() + static_cast<std::size_t>(kind) * kColumns,
                           used_.data(), mark.data(), fresh_);
    for (const CDeferredRelationMarks::Tie& tie : ties_) mark[tie.column] = tie.mark;
}

void RelationMarkTables::WorkOutTies(int row, std::int8_t ownMark) {
    const Facts& p = facts_[static_cast<std::size_t>(row)];
    ties_.clear();
    const auto put = [this](int column, int mark) {
        ties_.push_back({static_cast<std::uint16_t>(column), static_cast<std::int8_t>(mark)});
    };
    if (p.id >= 0 && p.id < CBushou::kRelationCount) put(p.id, ownMark);
    const auto markColumn = [&](int column) {
        const int owner = OwnerFor(row, column);
        if (owner >= 0) put(column, MarkOf(p, facts_[static_cast<std::size_t>(owner)]));
    };
    const auto markMembers = [&](std::span<const int> members) {
        for (int n : members) markColumn(facts_[static_cast<std::size_t>(n)].id);
    };
    markColumn(p.id);
    for (int spouse : p.spouse) markColumn(spouse);
    markColumn(p.father);
    markColumn(p.mother);
    markColumn(p.foe);
    if (p.player) {
        for (int c = 0; c < CBushou::kRelationCount; ++c)
            if (playerRecord_->GetKizunaWithPlayer(static_cast<unsigned>(c)) >= 0) markColumn(c);
    } else {
        for (int n = 0; n < p.bondCount; ++n) markColumn(p.bonds[static_cast<std::size_t>(n)][0]);
    }
    if (p.sworn >= 0) markMembers(bySworn_.Of(p.sworn));
    markMembers(bySpouse_.Of(p.id));
    markMembers(byFather_.Of(p.id));
    markMembers(byMother_.Of(p.id));
    if (p.father >= 0) markMembers(byFather_.Of(p.father));
    if (p.mother >= 0) markMembers(byMother_.Of(p.mother));
}

void RelationMarkTables::MarkPairByPair(int row) {
    // An officer without an id reads as nobody: every pair goes the long way.
    CBushou* p = facts_[static_cast<std::size_t>(row)].record;
    if (fresh_) p->intimacyMark.Overwrite().fill(0);
    for (const Facts& q : facts_) {
        if (q.record != p && q.id >= 0 && q.id < CBushou::kRelationCount)
            UpdateBushouRelationEvents(p, q.record, false, 0, 0, false);
    }
}

void PrefetchRow(const CBushou& officer) {
    PrefetchRelationRow<false>(officer.intimacy.data());
    PrefetchRelationRow<true>(static_cast<const std::int8_t*>(officer.intimacyMark.Storage()));
}

void RelationMarkTables::Run() {
    // Rows of one kind (reputation weights and standing) share the weight of every column: each
    // kind's weights are worked out once, those of one set of reputation weights together, and
    // the rows then go in the order of the set (for the working set, that of their records).
    // Each row's kind and member in one value, the kind above, so that they sort as the pairs.
    const auto kindOfEntry = [](std::uint64_t entry) { return static_cast<int>(entry >> 32); };
    const auto memberOfEntry = [](std::uint64_t entry) { return static_cast<std::size_t>(entry & 0xFFFFFFFFu); };
    std::vector<std::uint64_t> kindOf;
    kindOf.reserve(facts_.size());
    for (std::size_t n = 0; n < facts_.size(); ++n) {
        const Facts& f = facts_[n];
        if (f.id < 0) continue;
        int weights = 0;
        for (int w : f.weight) weights = weights * (kReputeCodeCount + 1) + w + 1;
        kindOf.push_back(static_cast<std::uint64_t>(weights * kStandings + f.standing) << 32 | n);
    }
    std::sort(kindOf.begin(), kindOf.end());

    // A kind's weight toward a column is that of one of the bases, the three divisors' weights of
    // its set of reputation weights, chosen by the standing of the column's member.
    std::vector<int> kindOfRow(facts_.size(), -1);
    std::vector<std::int8_t> byDivisor;
    CRelationWeightBases bases;
    bases.standingOf.assign(kColumns, 0);
    for (std::size_t c = 0; c < kColumns; ++c)
        if (last_[c] >= 0) bases.standingOf[c] = static_cast<std::uint8_t>(facts_[static_cast<std::size_t>(last_[c])].standing);
    bases.standings = kStandings;
    int kinds = 0;
    for (std::size_t i = 0; i < kindOf.size(); ++kinds) {
        const int kind = kindOfEntry(kindOf[i]);
        const Facts& first = facts_[memberOfEntry(kindOf[i])];
        if (i == 0 || kind / kStandings != kindOfEntry(kindOf[i - 1]) / kStandings) {
            WorkOutWeights(first.weight, &byDivisor);
            bases.weights.insert(bases.weights.end(), byDivisor.begin(), byDivisor.end());
        }
        const int firstBase = static_cast<int>(bases.weights.size() / kColumns) - kDivisorKinds;
        bases.baseOf.resize(static_cast<std::size_t>(kinds + 1) * kStandings, 0);
        std::uint16_t* baseOf = bases.baseOf.data() + static_cast<std::size_t>(kinds) * kStandings;
        for (int standing : standings_)
            baseOf[standing] = static_cast<std::uint16_t>(firstBase + DivisorKind(first.standing, standing));
        for (; i < kindOf.size() && kindOfEntry(kindOf[i]) == kind; ++i) kindOfRow[memberOfEntry(kindOf[i])] = kinds;
    }
    if (store_ != nullptr) {
        auto& all = GetGameData().bushous;
        store_->Start(all.data(), all.size(), std::move(bases), used_);
    } else {
        kindWeights_.resize(static_cast<std::size_t>(kinds) * kColumns);
        for (int kind = 0; kind < kinds; ++kind)
            bases.GatherKind(kind, kindWeights_.data() + static_cast<std::size_t>(kind) * kColumns);
    }
    for (std::size_t n = 0; n < facts_.size(); ++n) {
        // The next row's raw intimacy and marks are asked for while this row is worked, as the
        // rows lie a whole record apart and each would otherwise start with its lines missing.
        if (store_ == nullptr && n + 1 < facts_.size()) PrefetchRow(*facts_[n + 1].record);
        const int kind = kindOfRow[n];
        if (kind < 0) {
            MarkPairByPair(static_cast<int>(n));
        } else {
            MarkRow(static_cast<int>(n), kind);
        }
    }
}

}  // namespace

void UpdateRelationMarksAmong(std::span<CBushou* const> officers) {
    if (officers.empty()) return;
    RelationMarkTables(officers, false).Run();
}

void SetRelationMarksAmongOnly(std::span<CBushou* const> officers) {
    // Every row outside the set has nothing; the rows of the set are written whole, or left in
    // their short form when the set is of the game's own records.
    auto& all = GetGameData().bushous;
    std::vector<bool> inSet(all.size(), false);
    bool ofTheGame = true;
    for (const CBushou* officer : officers) {
        if (officer >= all.data() && officer < all.data() + all.size()) {
            inSet[static_cast<std::size_t>(officer - all.data())] = true;
        } else {
            ofTheGame = false;
        }
    }
    if (ofTheGame) {
        RelationMarkTables(officers, true, &DeferredRelationMarks()).Run();
        return;
    }
    for (std::size_t n = 0; n < all.size(); ++n)
        if (!inSet[n]) all[n].intimacyMark.Overwrite().fill(0);
    if (!officers.empty()) RelationMarkTables(officers, true).Run();
}
