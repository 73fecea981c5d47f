// A unit (butai): a body of troops of one or two troop types led by up to three officers, with
// ten further slots of officers it holds captive, marching in an army or kept by a city.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CButai : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1000;
    static constexpr std::uint32_t kSaveBytes = 41;

    static constexpr int kCounterMax = 180;     // days of food carried
    static constexpr int kTroopMax = 30000;     // soldiers, and wounded soldiers
    static constexpr int kThirdCountMax = 20000;
    static constexpr std::uint16_t kThirdCountDefault = 10000;
    static constexpr std::uint8_t kNoKind3 = 22;

    CButai();

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 1000.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 1000 or more becomes none.
    void Clear() override;
    // The 41 bytes of the unit; the id does not travel.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    [[nodiscard]] int GetGunzeiId() const;
    // Leader (0) or deputy (1, 2); -1 for none or another n.
    [[nodiscard]] int GetBushouId(unsigned n) const;
    // Stores v when it is at most 180; other values are ignored.
    void SetCounter(int v);
    // The counter taken at most 180, moved by d, stored within 0-180 and returned.
    int AddCounter(int d);
    // One day of food used: 0 stays 0, otherwise the counter (at most 180) less one.
    int StepCounter();
    int SubTroops(int d);
    int AddWounded(int d);
    int AddThirdCount(int d);
    int SubThirdCount(int d);
    // Captive n (0-9); -1 for none or another n.
    [[nodiscard]] int GetMemberId(unsigned n) const;

    // The leader's full name followed by the unit suffix, in one shared 32-byte buffer; empty
    // when the unit has no leader.
    [[nodiscard]] const char* GetName() const;
    // The same with the leader's name in highlight markup.
    [[nodiscard]] const char* GetMarkedName() const;

    std::uint16_t id = kNoId16;
    std::int16_t gunzeiId = -1;               // the army the unit marches in
    std::uint8_t cityId = 0xFF;               // the unit's city
    std::array<std::int16_t, 3> bushouId{};   // leader, then two deputies
    std::uint8_t counter = 0;                 // days of food carried, 0-180
    std::uint16_t troops = 0;
    std::uint16_t wounded = 0;
    std::uint16_t thirdCount = kThirdCountDefault;  // above 10000 it adds to the attack power
    std::uint8_t heikaId = 0;                 // main troop type
    std::uint8_t heikaId2 = 0xFF;             // a further equipment kind, 255 none
    std::uint8_t kindId3 = kNoKind3;          // the unit's second kind for the attack rules
    std::array<std::int16_t, 10> memberId{};  // officers held captive
    std::uint16_t extraWord = 0;
    std::uint8_t writing = 0;                 // set only while the record is written to a save

private:
    void SetDefaults();
};
