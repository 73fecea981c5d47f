// The state of one unit taking part in the field battle that is running. The field battle
// gives the values their meaning; the record keeps them, with the unit's own record named by
// `butaiId`, between frames and across a save.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CButai;

// One of the twelve track entries of a battle unit.
struct BattleButaiTrack {
    std::array<std::uint8_t, 2> state{};
    std::int32_t valueA = -1;
    std::int32_t valueB = -1;
    std::array<std::uint8_t, 6> marks{};
    float weight = -1.0f;
    std::uint8_t tail = 0xFF;
};

class CBattleButai : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 20;
    static constexpr std::uint32_t kSaveBytes = 779;
    static constexpr int kTroopMax = 30000;
    static constexpr int kThirdCountMax = 20000;

    CBattleButai();

    [[nodiscard]] RecordKind GetKind() const override;
    // In use while it names a unit (an id below 1000).
    [[nodiscard]] bool IsValid() const override;
    // Every value to its default and the unit to none; an id of 20 or more becomes none.
    void Clear() override;
    // The 779 bytes of the battle unit; one word travels twice and the second copy is kept.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // A further operation of the battle records; it answers 0.
    [[nodiscard]] virtual int ExtraOperation() const;

    // The unit record, or null when the record names none.
    [[nodiscard]] CButai* GetButai();
    [[nodiscard]] const CButai* GetButai() const;

    // The unit's officer n (0-2), -1 for none.
    [[nodiscard]] int GetBushouId(unsigned n) const;
    [[nodiscard]] int GetCounter() const;
    // The unit's soldiers, wounded and third count within their ranges; without a unit the
    // getters give 0 and the changes do nothing.
    [[nodiscard]] int GetTroops() const;
    int AddTroops(int d);
    int SubTroops(int d);
    [[nodiscard]] int GetWounded() const;
    int AddWounded(int d);
    int SubWounded(int d);
    [[nodiscard]] int GetThirdCount() const;
    int AddThirdCount(int d);
    int SubThirdCount(int d);
    // Raises the third count by d up to the ceiling; never lowers it.
    int RaiseThirdCount(int d, int ceiling);
    // The unit's three troop kinds, -1 when 40 or more or without a unit.
    [[nodiscard]] int GetHeikaId() const;
    [[nodiscard]] int GetKindId2() const;
    [[nodiscard]] int GetKindId3() const;

    std::uint16_t id = kNoId16;
    std::uint16_t butaiId = kNoId16;
    std::array<std::uint8_t, 16> headBytes{};
    std::array<std::int16_t, 21> headWords{};
    std::array<std::int32_t, 3> headValues{};
    std::array<std::uint8_t, 2> headFlags{};
    std::array<BattleButaiTrack, 12> tracks{};
    std::uint8_t trackByte = 0;
    std::array<std::int16_t, 16> slotWords{};
    std::array<std::uint8_t, 16> slotBytes{};
    float facing = -1.0f;
    std::array<std::int16_t, 3> moveWords{};
    std::array<std::uint8_t, 2> moveBytes{};
    std::int16_t doubledWord = 0;          // travels twice in a row
    std::array<std::int16_t, 8> linkWords{};
    std::array<std::uint8_t, 6> orderBytes{};
    std::int16_t orderWord = 0;
    std::array<std::uint8_t, 4> orderMarks{};
    std::int16_t orderWord2 = 0;
    std::uint8_t orderByte = 0xFF;
    std::array<std::int16_t, 2> pairWords{};
    std::array<std::int32_t, 3> counters{};
    std::array<std::uint8_t, 3> counterBytes{};
    std::array<std::int16_t, 3> counterWords{};
    std::array<std::uint8_t, 3> tailBytes{};
    std::array<std::int16_t, 2> tailWords{};
    std::array<std::uint8_t, 325> areaBytes{};
    // Never saved.
    std::array<std::int32_t, 2> runtimeValue{};
    // The unit is marked for the battle's missions (1 marked). Kept while the game runs and never
    // saved (the saved record has no place for it): a record read from a save has it clear.
    std::uint8_t missionHighlight = 0;
    std::uint8_t writing = 0;              // set only while the record is written to a save

private:
    void SetDefaults();
};
