// The player's record: the officer the player plays, the purse, the bonds with the player's
// officer, per-officer day stamps and the counters and choices of the player's own commands.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CPlayer : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    static constexpr std::uint32_t kBodySize = 9924;
    static constexpr std::int32_t kMoneyMax = 500000;
    static constexpr std::size_t kOfficerSlots = 1000;
    static constexpr std::uint8_t kCityLevelLimit = 5;
    static constexpr int kWorkValueMax = 9999;

    // Every field at its default.
    CPlayer() : CPlayer(Defaults{}) {}

    [[nodiscard]] RecordKind GetKind() const override;
    // Always in use.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default.
    void Clear() override;
    // The save body (9924 bytes; the first-promotion flag is missing from streams before
    // version 12 and reads as 0).
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // The purse, within 0..500000.
    [[nodiscard]] std::int32_t GetMoney() const;
    // The purse plus or minus n, kept within 0..500000; stores and returns it.
    std::int32_t AddMoney(std::int64_t n);
    std::int32_t SubMoney(std::int64_t n);

    // City c's level: -1 when 5 or more, 0 for c above 59.
    [[nodiscard]] int GetCityLevel(unsigned c) const;
    // Stored only when c is at most 59 and v at most 4.
    void SetCityLevel(unsigned c, int v);
    // Officer n's bond with the player's officer; -1 without one or for n above 999.
    [[nodiscard]] int GetKizunaWithPlayer(unsigned n) const;
    // Officer n's day stamps; 0 for n above 999.
    [[nodiscard]] int GetDayStampA(unsigned n) const;
    [[nodiscard]] int GetDayStampB(unsigned n) const;
    [[nodiscard]] int GetDayStampC(unsigned n) const;
    [[nodiscard]] int GetDayStampD(unsigned n) const;
    // v kept within 0..65535; nothing for n above 999.
    void SetDayStampA(unsigned n, int v);
    // Flag n (0-99); false above.
    [[nodiscard]] bool TestHundredFlag(unsigned n) const;
    // Officer i of the first and second reference triples; -1 when none or i above 2.
    [[nodiscard]] int GetBushouRefA(unsigned i) const;
    [[nodiscard]] int GetBushouRefB(unsigned i) const;
    // Day marks 0 and 3 (of playerWordsD), stored only when v taken as unsigned is at most 65535.
    void SetDayMark0(int v);
    void SetDayMark3(int v);
    // Stored only when 0..65535.
    void SetCounterA(int v);
    void SetCounterB(int v);
    // Code i (0-8); 0 above.
    [[nodiscard]] int GetPlayerCode(unsigned i) const;
    // Stored only when 0..9999.
    void SetWorkValueA(int v);
    void SetWorkValueB(int v);
    void SetWorkValueC(int v);
    // Entry i (0-99); 0 above.
    [[nodiscard]] int GetPlayerList(unsigned i) const;
    // 0-4; -1 when 5 or more.
    [[nodiscard]] int GetPlayerCodeD() const;
    [[nodiscard]] int GetBushouRefC() const;
    [[nodiscard]] int GetBushouRefD() const;
    // Stored only when 0..65535.
    void SetRuntimeCounter(int v);

    std::uint16_t id = kNoId16;  // unused: the game holds one player record
    std::uint16_t bushouId = kNoId16;
    std::int32_t money = 0;
    std::array<std::uint8_t, 60> cityLevel{};
    std::array<std::uint8_t, kOfficerSlots> kizunaWithPlayer{};
    std::array<std::uint16_t, kOfficerSlots> dayStampB{};
    std::array<std::uint16_t, kOfficerSlots> dayStampA{};
    std::array<std::uint16_t, kOfficerSlots> dayStampD{};
    std::array<std::uint16_t, kOfficerSlots> dayStampC{};
    std::array<std::uint8_t, 125> markedBushou{};  // bit n: officer n
    std::array<std::uint8_t, 13> hundredFlags{};   // bits 0-99
    std::uint16_t playerWordA = 0;
    std::array<std::uint16_t, 3> bushouRefA{};
    std::array<std::uint16_t, 3> bushouRefB{};
    std::uint16_t playerWordB = kNoId16;
    std::array<std::uint16_t, 60> perCityWord{};
    std::uint16_t playerWordC = 0;
    std::array<std::uint16_t, 4> playerWordsD{};
    std::uint16_t counterA = 0;
    std::uint16_t counterB = 0;
    std::array<std::uint8_t, 9> playerCodes{};
    std::uint8_t actionMarker = 0;
    std::uint16_t workValueA = 0;  // the city's commerce, agriculture and support, each + 400
    std::uint16_t workValueB = 0;
    std::uint16_t workValueC = 0;
    std::uint16_t playerWordE = kNoId16;
    std::uint16_t playerWordF = 0;
    std::uint16_t playerWordG = kNoId16;
    std::uint16_t playerWordH = 0;
    std::uint16_t playerWordI = 0;
    std::uint8_t cameraFollow = 0;  // the map camera follows the player's army; not saved
    std::uint8_t playerCodeA = 0;   // the player's officer started free
    std::array<std::uint16_t, 100> playerList{};
    std::uint8_t playerCodeB = 0;   // the player's officer has been promoted once
    std::uint8_t playerCodeC = kNoId8;
    std::uint8_t playerCodeD = kNoId8;  // 0-4
    std::uint16_t playerWordJ = 0;
    std::uint16_t playerWordK = kNoId16;
    std::uint16_t playerWordL = kNoId16;
    std::uint16_t bushouRefC = kNoId16;
    std::uint16_t bushouRefD = kNoId16;
    std::uint16_t playerWordM = kNoId16;
    std::uint16_t playerWordN = kNoId16;
    std::uint32_t playerLong = 0;
    std::uint8_t playerCodeE = 0;
    std::array<std::uint8_t, 300> playerBytesA{};
    std::array<std::uint8_t, 8> playerBytesB{};
    std::uint16_t playerWordO = 0;
    std::uint8_t playerCodeF = kNoId8;
    std::uint16_t playerWordP = kNoId16;
    std::uint16_t playerWordQ = kNoId16;
    std::uint8_t playerCodeG = kNoId8;
    std::uint16_t playerWordR = kNoId16;
    std::uint8_t playerCodeH = 0;
    std::uint8_t playerCodeI = kNoId8;
    // Set by a story event for the player officer's scheduled action; cleared when it ends.
    std::uint8_t requestFlag = 0;
    std::uint16_t runtimeCounter = 0;  // not saved
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
    // The two values of the save stream's "Patch1" block, after the record's own body.
    std::uint16_t patchWordA = 0;
    std::uint16_t patchWordB = 0;

private:
    struct Defaults {};
    // The defaults that the member initialisers do not give.
    explicit CPlayer(Defaults) {
        kizunaWithPlayer.fill(kNoId8);
        bushouRefA.fill(kNoId16);
        bushouRefB.fill(kNoId16);
    }
};
