// A city record: its place in the land, its owner corps and officers in office, its stocks of
// gold, food and people, its development values with their facility slots, troop training,
// wall and gate durability, the technologies it can complete, and the runtime lists of the
// officers present.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/data_object.h"
#include "data/record_id_list.h"

class CCity : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 60;
    // Bytes of the city's part of the save stream and of its scenario row.
    static constexpr std::uint32_t kSaveBytes = 242;
    static constexpr std::uint32_t kScenarioRowBytes = 114;

    static constexpr std::int32_t kStockMax = 1000000;      // gold, food, civil population
    static constexpr std::int32_t kSoldierMax = 100000;     // soldiers and each troop pool
    static constexpr int kTimerMax = 250;                   // the counter beside each troop pool
    static constexpr int kMinshinMax = 5000;
    static constexpr int kDevelopMax = 9999;                // commerce, agriculture, culture
    static constexpr int kJukurenMax = 3000;                // each troop kind's training
    static constexpr int kTaikyuuMax = 5000;                // each wall or gate
    static constexpr std::int32_t kPolicyTargetMax = 300000;

    static constexpr std::size_t kPoolCount = 10;
    static constexpr std::size_t kHouseSlots = 4;
    static constexpr std::size_t kTaikyuuSlots = 4;
    static constexpr std::size_t kKindSlots = 5;
    static constexpr std::size_t kTechSlots = 12;

    // The runtime officer lists that the city rules rebuild; the last four are theirs to use.
    enum OfficerList : std::size_t {
        kServingOfficers = 0,   // state 3
        kCaptiveOfficers = 1,   // state 4
        kFreeOfficers = 2,      // state 2
        kWaitingOfficers = 3,   // state 1
        kOfficerListCount = 8,
    };
    using BushouIdList = RecordIdList<1300>;

    CCity();

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 60.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default and every officer list emptied; an id of 60 or more becomes none.
    void Clear() override;
    // The 242 bytes of the city's changing state; the scenario's fields stay as they are.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    [[nodiscard]] int GetId() const;
    [[nodiscard]] int GetGundanId() const;
    // Target n (0-4) taken within -1..300000; 0 for another n.
    [[nodiscard]] int GetPolicyTarget(unsigned n) const;
    // The city council's adopted objective: kinds 0-3 (4 is none), goals within -1..300000.
    void SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today);
    [[nodiscard]] int GetTaishuId() const;
    [[nodiscard]] int GetJuushinId(unsigned n) const;

    // Stocks: each adder and subtracter takes the stored value into its range first, applies the
    // change, stores the result within the range and returns it.
    int AddGold(int d);
    int SubGold(int d);
    int AddFood(int d);
    int SubFood(int d);
    int AddTamiJinkou(int d);
    [[nodiscard]] int GetHeiJinkou() const;
    int AddHeiJinkou(int d);
    int SubHeiJinkou(int d);

    // Troop pools of the two rows (n 0-9; another n gives 0 and changes nothing).
    [[nodiscard]] int GetTroopPool(unsigned n) const;
    int AddTroopPool(unsigned n, int d);
    [[nodiscard]] int GetTroopPoolTimer(unsigned n) const;
    // Lowers the counter by one (not below 0) and returns it.
    int StepTroopPoolTimer(unsigned n);
    [[nodiscard]] int GetTroopPool2(unsigned n) const;
    int AddTroopPool2(unsigned n, int d);
    [[nodiscard]] int GetTroopPool2Timer(unsigned n) const;
    int StepTroopPool2Timer(unsigned n);

    int AddMinshin(int d);
    int SubMinshin(int d);
    [[nodiscard]] int GetShougyou() const;
    int AddShougyou(int d);
    int SubShougyou(int d);
    int AddNougyou(int d);
    int SubNougyou(int d);
    int AddBunka(int d);
    int SubBunka(int d);

    // Facility slots (n 0-3): the kind when below 40, else -1; the level as stored.
    [[nodiscard]] int GetShougyouHouseId(unsigned n) const;
    [[nodiscard]] int GetShougyouHouseLevel(unsigned n) const;
    [[nodiscard]] int GetNougyouHouseId(unsigned n) const;
    [[nodiscard]] int GetNougyouHouseLevel(unsigned n) const;
    [[nodiscard]] int GetBunkaHouseId(unsigned n) const;
    [[nodiscard]] int GetBunkaHouseLevel(unsigned n) const;
    [[nodiscard]] int GetExtraHouseId(unsigned n) const;
    [[nodiscard]] int GetExtraHouseLevel(unsigned n) const;

    // Training of the three troop kinds, within 0-3000; the setters store nothing above 3000.
    int AddYariJukuren(int d);
    int SubYariJukuren(int d);
    void SetKibaJukuren(int v);
    int AddKibaJukuren(int d);
    int SubKibaJukuren(int d);
    void SetYumiJukuren(int v);
    int AddYumiJukuren(int d);
    int SubYumiJukuren(int d);

    // Durability of wall or gate n: 0 for a part the city does not have; never above the city's
    // ceiling nor 5000. The setter clamps and returns what it stored (n above 3: 0, nothing).
    [[nodiscard]] int GetTaikyuu(unsigned n) const;
    int SetTaikyuu(unsigned n, int v);
    int AddTaikyuu(unsigned n, int d);
    int SubTaikyuu(unsigned n, int d);

    // Technology slots (n 0-11).
    [[nodiscard]] int GetTechId(unsigned n) const;
    [[nodiscard]] int GetTechDone(unsigned n) const;
    void SetTechDone(unsigned n, std::uint8_t v);

    // The city's name and its reading from the game text table; empty for a bad id or while the
    // tables are not loaded.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetNameReading() const;
    // The name in the list's highlight markup, in one shared 32-byte buffer.
    [[nodiscard]] const char* GetMarkedName() const;

    std::uint8_t id = kNoId8;
    std::uint8_t region = 0xFF;          // 0-5
    std::uint8_t province = 0xFF;        // 0-13
    std::uint8_t specialFlag = 0;        // the city list marks the city when set
    std::array<std::uint8_t, 7> neighbourCityId{};
    std::uint8_t battleStageId = 0xFF;   // the city's battle stage, below 90
    std::uint8_t gundanId = 0xFF;        // the corps that holds the city
    std::uint8_t policyKind = 0;         // the city council's policy, 0 none
    std::array<std::int32_t, 5> policyTarget{};
    std::uint16_t policyAmount = 0;
    std::uint8_t policySubKind = 0;      // 0-4
    std::uint8_t policyByte = 0;
    std::uint16_t policyDueDay = 0;      // day count on which the policy falls due
    std::int16_t taishuId = -1;          // the governor
    std::array<std::int16_t, 3> juushinId{};
    std::array<std::int16_t, 9> ninmujouId{};
    std::int32_t kin = 0;                // gold
    std::int32_t hyourou = 0;            // food
    std::int32_t tamiJinkou = 0;         // civil population
    std::int32_t heiJinkou = 0;          // soldiers
    std::int32_t fushouhei = 0;          // wounded soldiers
    std::array<std::int32_t, kPoolCount> troopPool{};
    std::array<std::uint8_t, kPoolCount> troopPoolTimer{};
    std::array<std::int32_t, kPoolCount> troopPool2{};
    std::array<std::uint8_t, kPoolCount> troopPool2Timer{};
    std::uint16_t minshin = 0;           // public support
    std::uint8_t hanei = 0xFF;           // prosperity level
    std::uint16_t shougyou = 0;          // commerce
    std::array<std::uint8_t, kHouseSlots> shougyouHouseId{};
    std::array<std::uint8_t, kHouseSlots> shougyouHouseLevel{};
    std::uint16_t nougyou = 0;           // agriculture
    std::array<std::uint8_t, kHouseSlots> nougyouHouseId{};
    std::array<std::uint8_t, kHouseSlots> nougyouHouseLevel{};
    std::uint16_t bunka = 0;             // culture
    std::array<std::uint8_t, kHouseSlots> bunkaHouseId{};
    std::array<std::uint8_t, kHouseSlots> bunkaHouseLevel{};
    std::array<std::uint8_t, kHouseSlots> extraHouseId{};
    std::array<std::uint8_t, kHouseSlots> extraHouseLevel{};
    std::uint16_t yariJukuren = 0;       // spear training
    std::uint16_t kibaJukuren = 0;       // cavalry training
    std::uint16_t yumiJukuren = 0;       // bow training
    std::uint16_t extraWord = 0;         // the walls' base durability from the scenario
    std::array<std::uint16_t, kTaikyuuSlots> taikyuu{};
    std::array<std::uint8_t, kKindSlots> kindId{};
    std::array<std::uint16_t, kKindSlots> kindValue{};
    std::array<std::uint8_t, kTechSlots> techId{};
    std::array<std::uint8_t, kTechSlots> techDone{};
    // Never saved.
    std::array<BushouIdList, kOfficerListCount> officerLists{};
    std::uint32_t runtimeCount = 0;
    std::uint8_t writing = 0;            // set only while the record is written to a save

private:
    void SetDefaults();
};

// The city's scenario row (114 bytes), read after clearing the record with its id. False when
// the archive failed.
[[nodiscard]] bool ReadCityScenarioRecord(CArchive& archive, int id, CCity& record);
