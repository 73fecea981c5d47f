// A force: its ruler and key retainers, its council policy, its mission-letter slots and its
// standing toward every other force.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"
#include "data/record_id_list.h"

// The agreement pairs of one force's scenario row: (partner force, value) for the first and the
// second kind of binding agreement. The loader mirrors them once every force is read.
struct ForceAgreementPairs {
    static constexpr std::size_t kPairCount = 20;
    struct Pair {
        std::uint8_t partner = kNoId8;
        std::uint8_t value = 0;
    };
    std::array<Pair, kPairCount> first{};
    std::array<Pair, kPairCount> second{};
};

class CForce : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 60;
    static constexpr std::uint32_t kBodySize = 308;
    static constexpr std::uint32_t kRowSize = 203;
    static constexpr int kPolicyKindCount = 5;
    static constexpr std::int32_t kPolicyTargetMax = 600000;
    static constexpr std::uint16_t kPolicyAmountMax = 1080;
    static constexpr int kPolicyDueDays = 120;
    static constexpr std::uint8_t kDiploLevelMax = 10;

    // Every field at its default, without an id.
    CForce() { CForce::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 60.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 60 or more becomes none.
    void Clear() override;
    // The save body (308 bytes; the colour is missing from streams before version 14).
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Clears the record (keeping the id the loader gave it) and reads its 203-byte scenario row.
    // The agreement pairs of the row go to *pairs when it is given; the relation levels are
    // stored at once. False when the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive, ForceAgreementPairs* pairs);

    // Policy target i (0-4) taken within -1..600000.
    [[nodiscard]] std::int32_t GetPolicyTarget(unsigned i) const;
    // A council order: kinds of 5 or more are stored as none, each target only within
    // -1..600000, the amount only within 0..1080, the due day 120 days on unless that passes
    // the day counter's range.
    void SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today);
    // Back to no policy.
    void ResetPolicy();

    // The ruler's officer id; -1 when there is none.
    [[nodiscard]] int GetRulerId() const;
    [[nodiscard]] bool HasRuler() const;

    // Toward force n: the periods the two kinds of agreement still run, and the relation level
    // (at most 10); 0 for n above 59.
    [[nodiscard]] int GetDiploValue1(unsigned n) const;
    [[nodiscard]] int GetDiploValue2(unsigned n) const;
    [[nodiscard]] int GetDiploValue3(unsigned n) const;
    // Stores level v toward force n. Nothing for n above 59 (result 0) or v outside 0..10
    // (result v); else v.
    int SetDiploValue3(unsigned n, int v);

    // The ruler's name with the force suffix; the empty text without a ruler or name. The
    // coloured form wraps the name in markup. Both use one 32-byte buffer each.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetColoredName() const;

    std::uint8_t id = kNoId8;
    std::uint8_t colorId = kNoId8;           // force colour 0-69
    std::uint8_t scenarioTitleCode = kNoId8; // title code as the scenario gives it; not saved
    std::uint8_t titleCode = kNoId8;         // 0-42 a force title text; above, the ruler's name
    std::uint8_t policyKind = 0;             // council policy 0-4 (0 none)
    std::array<std::int32_t, 5> policyTarget{-1, -1, -1, -1, -1};
    std::uint16_t policyAmount = 0;          // 0-1080
    std::uint8_t policySubKind = 0;          // 0-4
    std::uint16_t policyDueDay = 0;          // day count on which the policy falls due
    std::uint16_t rulerId = kNoId16;
    std::array<std::uint16_t, 3> juushinId{kNoId16, kNoId16, kNoId16};
    std::array<std::uint16_t, 9> ninmujouId{};  // mission-letter ids below 3160; none by default
    std::array<std::uint8_t, kCount> diploValue1{};  // periods the first agreement still runs
    std::array<std::uint8_t, kCount> diploValue2{};  // periods the second agreement still runs
    std::array<std::uint8_t, kCount> diploValue3{};  // relation level 0-10
    std::uint8_t cityRefA = kNoId8;
    std::uint8_t cityRefB = kNoId8;
    std::uint8_t cityRefC = kNoId8;
    std::uint8_t miscCodeA = 0;              // 0-3
    std::uint8_t miscCodeB = 0;
    std::uint8_t miscCodeC = 0;              // lets the force take over the coalition's target
    std::uint8_t runtimeCode = 0;            // kept by the month steps; not saved
    std::uint16_t coalitionValue = 0;
    std::uint16_t miscValue = 0;
    std::uint8_t miscCodeD = 0;
    std::uint8_t miscCodeE = 0;              // 0-3
    std::uint8_t miscCodeF = 0;
    std::uint8_t cityRefD = kNoId8;
    std::array<std::uint8_t, kCount> perForceCode{};
    // The force's corps, rebuilt after every new game and load; not saved.
    RecordIdList<120> gundanList;
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};

// After every force is read: for each pair of force F whose partner P is below 60, F's entry
// toward P and P's entry toward F take the value (first pairs the first agreement, second pairs
// the second). The relation levels are not mirrored.
void ApplyForceAgreementPairs(std::array<CForce, CForce::kCount>& forces,
                              const std::array<ForceAgreementPairs, CForce::kCount>& pairs);
