// A quest of the master tables: a request that an officer may hand to the player's officer.
// Its 81 bytes of values lie in nine groups, as the scenario row gives them.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CQuest : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 100;
    static constexpr std::uint32_t kRowSize = 81;
    // The renown minimums of the ten-value group start at this value.
    static constexpr std::int16_t kRenownUnset = -5000;

    // Every field at its default, without an id.
    CQuest() { CQuest::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 100 and the quest has a name.
    [[nodiscard]] bool IsValid() const override;
    // Every byte to 0xFF and every word to -1, except the three renown minimums (-5000); an id
    // of 100 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 81-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The quest's name from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, 14> bytesA{};
    std::array<std::int16_t, 2> wordsA{};
    std::array<std::uint8_t, 4> bytesB{};
    std::array<std::int16_t, 10> wordsB{};  // entries 0-2: the renown minimums
    std::array<std::uint8_t, 5> bytesC{};
    std::array<std::uint8_t, 12> bytesD{};
    std::array<std::int16_t, 5> wordsC{};
    std::array<std::uint8_t, 4> bytesE{};
    std::array<std::int16_t, 4> wordsD{};
};
