// The base of every game record, the record kind numbers and the "none" ids.
#pragma once

#include <cstdint>

class CArchive;

// An id that names no record: 16-bit ids and the 8-bit ids of cities, forces, corps and the
// small tables.
inline constexpr std::uint16_t kNoId16 = 0xFFFF;
inline constexpr std::uint8_t kNoId8 = 0xFF;

// The number each record class gives from GetKind. Two pairs share a number (Item and Chikei,
// BehaviorPlan and NaiseiCombo), so code must never tell records apart by the number alone.
// 3, 4, 24 and 27 are unused.
enum class RecordKind : std::uint8_t {
    Game = 0,
    Scenario = 1,
    Player = 2,
    City = 5,
    CityTech = 6,
    Ninmujou = 7,
    Gate = 8,
    Town = 9,
    Force = 10,
    Gundan = 11,
    Bushou = 12,
    Skill = 13,
    Item = 14,
    Chikei = 14,
    Gunzei = 15,
    Butai = 16,
    BattleBase = 17,
    Battle = 18,
    BattleButai = 19,
    BattleStage = 20,
    House = 21,
    Heika = 22,
    Tactics = 23,
    BattleHouseKind = 25,
    BehaviorPlan = 26,
    NaiseiCombo = 26,
    BushouBehavior = 28,
    Kaikyuu = 29,
    Quest = 30,
    Formation = 31,
    Kizuna = 32,
    ForceColor = 33,
    Jishou = 34,
    SocialRecord = 35,
    TownKind = 36,
    JuushinSkill = 37,
    KaoSet = 38,
    Menshiki = 39,
    Rank = 40,
    ScenarioFlow = 41,
    BushouStr = 42,
    BushouCustom = 43,
    EntryBushou = 44,
    AlgoType = 45,
};

// Every game record derives from this. A record is constructed empty, without an id; the
// scenario read gives each record its index in its array as id.
class CDataObject {
public:
    CDataObject() = default;
    virtual ~CDataObject() = default;

    // The record's kind number.
    [[nodiscard]] virtual RecordKind GetKind() const = 0;
    // The record is in use: its id lies inside its array (some kinds also need a name).
    [[nodiscard]] virtual bool IsValid() const = 0;
    // Every field back to its default; the id stays, except that an id out of range becomes none.
    virtual void Clear() = 0;
    // Moves the record's saved fields through the archive in its current direction and then
    // returns the result of SerializeExtra.
    [[nodiscard]] virtual bool Serialize(CArchive& archive) = 0;
    // Further transfer after the record's own fields: by default nothing, and true.
    [[nodiscard]] virtual bool SerializeExtra(CArchive& archive);

protected:
    CDataObject(const CDataObject&) = default;
    CDataObject& operator=(const CDataObject&) = default;
};
