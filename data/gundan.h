// A corps (gundan): the part of a force that holds some of its cities and officers, with its
// leader, key retainers, council policy and mission-letter slots.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"
#include "data/record_id_list.h"

class CGundan : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 120;
    static constexpr std::uint32_t kBodySize = 54;
    static constexpr std::uint32_t kRowSize = 9;
    static constexpr std::int32_t kPolicyTargetMax = 600000;
    static constexpr std::uint16_t kPolicyAmountMax = 1080;

    // Every field at its default, without an id.
    CGundan() { CGundan::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 120.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 120 or more becomes none.
    void Clear() override;
    // The save body (54 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 9-byte scenario row: the force, the
    // leader and the three key retainers. False when the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The id; -1 when 120 or more.
    [[nodiscard]] int GetId() const;
    // Policy target i (0-4) taken within -1..600000.
    [[nodiscard]] std::int32_t GetPolicyTarget(unsigned i) const;
    // Stored only when 0-1080.
    void SetPolicyAmount(int v);
    // The corps council's adopted objective: kinds 0-4, goals within -1..600000.
    void SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today);
    // The leader's officer id; -1 when there is none.
    [[nodiscard]] int GetLeaderId() const;
    // The leader's name with the corps suffix; the empty text without a leader.
    [[nodiscard]] const char* GetName() const;

    std::uint8_t id = kNoId8;
    std::uint8_t forceId = kNoId8;    // the force the corps belongs to, below 60
    std::uint8_t policyKind = 0;      // council policy 0-4
    std::array<std::int32_t, 5> policyTarget{};
    std::uint16_t policyAmount = 0;   // 0-1080
    std::uint8_t policySubKind = 0;   // 0-4
    std::uint8_t miscCode = 0;
    std::uint16_t policyDueDay = 0;   // day the policy falls due
    std::uint16_t leaderId = kNoId16;
    std::array<std::uint16_t, 3> juushinId{};
    std::array<std::uint16_t, 9> ninmujouId{};
    // The corps' cities, rebuilt after every new game and load; not saved.
    RecordIdList<60> cityList;
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};
