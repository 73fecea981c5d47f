// A pass gate of the map: its owner and durability, and the codes and values of its defenders
// that the battle's gate set-up reads.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CGate : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 20;
    static constexpr std::uint32_t kBodySize = 13;
    static constexpr std::uint32_t kRowSize = 9;
    static constexpr int kDurabilityMax = 5000;
    static constexpr std::uint8_t kCodeLimit = 40;

    // Every field at its default, without an id.
    CGate() { CGate::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 20.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 20 or more becomes none.
    void Clear() override;
    // The save body: owner, durability, the five values (13 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 9-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The owner: a force below 60, anything else none.
    void SetForceId(int forceId);
    // The durability within its ceiling, min(maxDurability, 5000).
    [[nodiscard]] int GetDurability() const;
    [[nodiscard]] int GetDurabilityCap() const;
    // v is first limited to the ceiling, then stored only when it is 0-5000.
    void SetDurability(int v);
    // Takes n off the durability (within the ceiling), keeps it within 0 and the ceiling, and
    // returns what is stored.
    int ReduceDurability(int n);
    // The battle stage that a battle at the gate is fought on (78-85; the first byte of its
    // scenario row); -1 for a byte of 90 or more.
    [[nodiscard]] int GetStageId() const;
    // Code i (0-4); -1 for a code of 40 or more or i above 4.
    [[nodiscard]] int GetCode(unsigned i) const;

    // The gate's name from the game text table (empty for an id out of range) and the same in
    // the map's place colours, in one 32-byte buffer.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetColoredName() const;

    std::uint16_t id = kNoId16;
    std::uint8_t scenarioCode = kNoId8;  // the gate's battle stage, from the scenario row; not saved
    std::uint8_t forceId = kNoId8;       // owning force below 60
    std::uint16_t maxDurability = 0;     // read capped at 5000
    std::uint16_t durability = 0;
    std::array<std::uint8_t, 5> code{};  // below 40
    std::array<std::uint16_t, 5> value{};
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};
