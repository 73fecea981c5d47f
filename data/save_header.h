// The summary header of a save slot: what the slot list shows of a saved game without loading
// it. The file holds it as 788 bytes, field by field, little-endian, at the start of the slot's
// 1024-byte header area. In memory every text field has one byte more than in the file, which is
// always NUL, so a text read from a file that fills its field is still terminated.
#pragma once

#include <array>
#include <cstdint>

class CArchive;
class CGame;

inline constexpr std::uint32_t kSaveHeaderSize = 788;
inline constexpr std::uint32_t kSaveHeaderAreaSize = 1024;
inline constexpr const char* kSaveMagic = "ZOREL SAVEDATA";
inline constexpr std::uint32_t kSaveMagicLength = 14;
inline constexpr std::int32_t kSaveHeaderVersion = 14;
inline constexpr std::int16_t kNoHeaderValue = -1;

// Game texts the header uses: the scenario line's format and the force name of a game without
// a player officer; the title of a base scenario is game text 4 + its number.
inline constexpr int kScenarioLineText = 1209;
inline constexpr int kNoForceNameText = 648;
inline constexpr int kScenarioTitleTextBase = 4;

// A text field of N bytes in the file, with its terminator.
template <std::size_t N>
using HeaderText = std::array<char, N + 1>;

struct SSaveSlotHeader {
    HeaderText<20> magic{};
    std::uint16_t checksum = 0;
    std::int32_t version = 0;
    HeaderText<82> comment{};
    // Year, month, day, hour, minute, second of the file's last write (filled by the probe),
    // the list's latest mark, the slot index. Zero in the file.
    std::array<std::uint16_t, 8> fileTime{};
    std::array<std::uint8_t, 76> reserved1{};
    std::array<std::uint16_t, 7> option{};
    std::array<std::uint16_t, 86> reserved2{};
    std::int16_t scenarioNo = 0;
    std::int16_t scenarioMode = 0;
    HeaderText<40> scenarioLine{};
    std::int16_t forceId = 0;
    HeaderText<40> forceName{};
    std::int16_t forceColor = 0;
    HeaderText<10> forceTitle{};
    std::array<std::uint8_t, 40> reserved3{};
    std::uint32_t reserved4 = 0;
    std::uint32_t reserved5 = 0;
    std::int16_t officerCity = 0;
    std::int16_t officerLocation = 0;
    std::uint16_t officerArmyOrUnit = 0;
    std::int16_t officerId = 0;
    HeaderText<40> officerName{};
    std::int16_t faceId = 0;
    std::int16_t post = 0;
    std::int32_t money = 0;
    std::uint16_t age = 0;
    std::uint16_t serviceYears = 0;
    std::uint16_t inBattle = 0;
    std::array<std::int16_t, 60> cityColor{};
    std::int16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint32_t playTime = 0;
    std::array<std::uint8_t, 64> reserved6{};

    friend bool operator==(const SSaveSlotHeader&, const SSaveSlotHeader&) = default;
};

// What the header shows of the player's officer and his force.
struct SaveHeaderOfficer {
    std::int16_t forceId = kNoHeaderValue;
    const char* forceName = nullptr;  // null: game text 648
    std::int16_t forceColor = kNoHeaderValue;
    const char* forceTitle = nullptr;
    std::int16_t city = kNoHeaderValue;
    std::int16_t location = kNoHeaderValue;
    std::uint16_t armyOrUnit = 0;
    std::int16_t officerId = kNoHeaderValue;
    const char* name = nullptr;
    std::int16_t faceId = kNoHeaderValue;
    std::int16_t post = kNoHeaderValue;
    std::int32_t money = 0;
    std::uint16_t age = 0;
    std::uint16_t serviceYears = 0;
    std::array<char, 10> forceTitleText{};  // where forceTitle points, at most 9 bytes
};

// Zeros, then version 14 and none in the scenario, force, officer, face, post and city colours.
void InitSaveHeader(SSaveSlotHeader& header);
// A header for the running game, with the player's comment (null: none).
void BuildSaveHeader(SSaveSlotHeader& header, const char* comment);
// The same from what is known of the player's officer (none when null), for a given game.
void BuildSaveHeaderFor(SSaveSlotHeader& header, const CGame& game, const SaveHeaderOfficer* officer,
                        const char* comment);
// The 788 bytes in the archive's direction; reading terminates every text. True unless the
// archive has failed.
[[nodiscard]] bool TransferSaveHeader(SSaveSlotHeader& header, CArchive& archive);
// Reads a header from a (plain) 1024-byte header area.
[[nodiscard]] bool ReadSaveHeader(SSaveSlotHeader& header, const void* area);
// Writes a header into a 1024-byte header area, zeroing the rest of it.
[[nodiscard]] bool WriteSaveHeader(SSaveSlotHeader& header, void* area);
// The header begins with the first four characters of the magic.
[[nodiscard]] bool IsSaveHeaderValid(const SSaveSlotHeader& header);
// A header the load may take: valid, and a version (its low 16 bits) of 1-14.
[[nodiscard]] bool IsSaveHeaderLoadable(const SSaveSlotHeader& header);
// The additive 16-bit checksum of the 788 file bytes with the checksum field as 0.
[[nodiscard]] std::uint16_t SaveHeaderChecksum(const SSaveSlotHeader& header);
// The system text that the slot list shows for game option k (0-6) of the header, or -1 when
// the option's value falls outside the list of option texts.
[[nodiscard]] int SaveHeaderOptionTextId(const SSaveSlotHeader& header, int k);
// The portrait the slot list shows for a header: its face when that is an additional officer's
// (1300-1399) or a face the data may show; else the face of its officer (0-699; the portrait
// variant outside battle), the common face 1130 for officers 700-849, none (-1) otherwise.
[[nodiscard]] int GetSaveSlotKaoId(const SSaveSlotHeader& header);
