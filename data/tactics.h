// A tactic of the master tables: its cost, values and the parameters the battle reads.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CTactics : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 300;
    static constexpr std::uint32_t kRowSize = 62;
    static constexpr std::uint8_t kCostMax = 200;

    // Every field at its default, without an id.
    CTactics() { CTactics::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 300 and the tactic has a name.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 300 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 62-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The cost, at most 200.
    [[nodiscard]] int GetCost() const;
    // The tactic's texts from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetText2() const;
    [[nodiscard]] const char* GetText3() const;

    std::uint16_t id = kNoId16;
    std::uint8_t tacticCost = 0;
    std::uint16_t valueA = 0;
    std::uint16_t valueB = 0;
    std::uint8_t codeA = kNoId8;
    std::uint8_t codeB = kNoId8;
    std::uint8_t codeC = kNoId8;
    std::uint16_t valueC = 0;
    std::uint16_t valueD = 0;
    std::array<std::uint8_t, 47> param{};
    std::uint16_t valueE = kNoId16;
    std::uint8_t codeD = kNoId8;

    // What a status of the tactic does in a fight beyond what its row says. Kept while the game
    // runs and never read from the scenario row nor saved (the row has no place for them): a
    // table read afresh, or a cleared record, has them all clear.
    struct StatusFlags {
        bool fastStrike = false;     // the unit strikes every battle tick, each strike weaker
        bool encircleGuard = false;  // attackers from opposite sides do not encircle the unit
        bool meleeBurst = false;     // the unit strikes everything close about it
        bool rangedVolley = false;   // a shooting unit looses on everything within its reach
        bool noMoraleRelief = false; // the unit's blows shake the struck unit's morale in full
        bool noMoraleDamage = false; // blows take none of the unit's morale
    };
    StatusFlags statusFlags;
};
