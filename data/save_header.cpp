/*
 * Fills the summary header of a save slot, moves it to and from its 788 file bytes, and answers
 * what the slot list asks of it. TransferSaveHeader alone knows the field order; reading, writing
 * and the checksum go through it, so they cannot drift apart. BuildSaveHeader gathers the player's
 * officer for BuildSaveHeaderFor, which starts from InitSaveHeader and computes the checksum last.
 * Nothing is scrambled here: the areas read and written are plain.
 */
#include "data/save_header.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/archive.h"
#include "data/bushou_kao.h"
#include "data/content_tables.h"
#include "data/game.h"
#include "data/rule_hooks.h"
#include "data/save_header_sources.h"
#include "text/big5_text.h"
#include "text/text_tables.h"

namespace {

constexpr std::uint32_t kPlayTimeMax = 215999999;
constexpr std::int32_t kMoneyMax = 500000;

// The texts of the option rows, and where each option's values start among them.
constexpr int kOptionTextIds[] = {1235, 1234, 1232, 1239, 1240, 1239, 1235, 1234,
                                  1236, 1238, 1232, 1233, 1234, 1229, 1230, 1231};
// Option 0 starts at position 13, so its values 0, 1 and 2 show texts 1229, 1230 and 1231. The
// table does not follow the order of the options; a row moved there needs its offset changed here.
constexpr int kOptionTextOffset[7] = {13, 10, 6, 8, 2, 0, 4};

// The array has one char more than the file field: N is 21 for the 20-byte magic, and 20 bytes
// travel. The last char is not stored, so reading has to set it.
template <std::size_t N>
void TransferText(CArchive& archive, std::array<char, N>& text) {
    for (std::size_t i = 0; i + 1 < N; ++i) archive.Transfer8(text[i]);
    if (archive.IsReading()) text[N - 1] = '\0';
}

template <class T, std::size_t N>
void TransferValues(CArchive& archive, std::array<T, N>& values) {
    for (T& value : values) {
        if constexpr (sizeof(T) == 1) {
            archive.Transfer8(value);
        } else {
            archive.Transfer16(value);
        }
    }
}

// The whole field is cleared first, because the bytes after the terminator are stored and summed
// too; leftovers would give equal texts different checksums.
template <std::size_t N>
void SetText(std::array<char, N>& field, const char* text) {
    field.fill('\0');
    CopyBig5Text(field.data(), N, text, N - 1);
}

// Game text 1209 holds the line with the start year where "%d" stands and the title where "%s"
// stands. The text is data: nothing else in it is taken as a conversion.
std::string FormatScenarioLine(const char* format, int year, const char* title) {
    // Inserted text is not scanned again, so a "%d" inside a title stays as it is. Each of the two
    // marks works once: with year 190 and title A, "%d: %s %d%%" gives "190: A %d%".
    std::string line;
    bool yearDone = false;
    bool titleDone = false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd' && !yearDone) {
            line += std::to_string(year);
            yearDone = true;
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !titleDone) {
            line += title;
            titleDone = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            line += '%';
            ++p;
        } else {
            line += *p;
        }
    }
    return line;
}

// A content pack's title wins; without a pack, or with an empty title, scenario 3 shows game text
// 7.
const char* ScenarioTitle(int scenario) {
    const ContentPackTables* tables = CurrentContentPackTables();
    if (tables != nullptr) {
        const char* title = tables->GetScenarioTitle(scenario);
        if (*title != '\0') return title;
    }
    return GetGameText(kScenarioTitleTextBase + scenario);
}

}  // namespace

void InitSaveHeader(SSaveSlotHeader& header) {
    header = SSaveSlotHeader{};
    header.version = kSaveHeaderVersion;
    header.scenarioNo = kNoHeaderValue;
    header.scenarioMode = kNoHeaderValue;
    header.forceId = kNoHeaderValue;
    header.forceColor = kNoHeaderValue;
    header.officerCity = kNoHeaderValue;
    header.officerLocation = kNoHeaderValue;
    header.officerId = kNoHeaderValue;
    header.faceId = kNoHeaderValue;
    header.post = kNoHeaderValue;
    header.cityColor.fill(kNoHeaderValue);
}

// The officer has to stay in place until the header is built, because forceTitle points into his
// own forceTitleText array. A copy of the struct would still point into the first one.
void BuildSaveHeader(SSaveSlotHeader& header, const char* comment) {
    const CGame& game = GetGameData();
    SaveHeaderOfficer officer;
    const bool hasOfficer = GetSaveHeaderOfficer(game, officer);
    BuildSaveHeaderFor(header, game, hasOfficer ? &officer : nullptr, comment);
}

void BuildSaveHeaderFor(SSaveSlotHeader& header, const CGame& game, const SaveHeaderOfficer* officer,
                        const char* comment) {
    InitSaveHeader(header);
    SetText(header.magic, kSaveMagic);
    header.version = kSaveHeaderVersion;
    if (comment != nullptr) SetText(header.comment, comment);

    const GameStateBlock& s = game.state;
    for (std::size_t i = 0; i < header.option.size(); ++i) header.option[i] = s.option[i];
    if (s.scenarioNo <= 99) {
        header.scenarioNo = s.scenarioNo;
        const std::int16_t mode = GetSaveHeaderScenarioMode(game);
        header.scenarioMode = mode == 0 || mode == 1 ? mode : kNoHeaderValue;
        const int startYear = std::clamp<int>(s.startYear, -400, 350);
        SetText(header.scenarioLine,
                FormatScenarioLine(GetGameText(kScenarioLineText), startYear, ScenarioTitle(s.scenarioNo)).c_str());
    }

    if (officer != nullptr) {
        header.forceId = officer->forceId;
        // With an id outside 0-59, such as -1 for an officer without a force, the name becomes
        // text 648 and colour and title stay unset, while the officer's own fields below are still
        // filled.
        if (officer->forceId >= 0 && officer->forceId < 60) {
            SetText(header.forceName, officer->forceName != nullptr ? officer->forceName : "");
            header.forceColor = officer->forceColor;
            SetText(header.forceTitle, officer->forceTitle != nullptr ? officer->forceTitle : "");
        } else {
            SetText(header.forceName, GetGameText(kNoForceNameText));
        }
        header.officerCity = officer->city;
        header.officerLocation = officer->location;
        header.officerArmyOrUnit = officer->armyOrUnit;
        header.officerId = officer->officerId;
        SetText(header.officerName, officer->name != nullptr ? officer->name : "");
        header.faceId = officer->faceId;
        header.post = officer->post;
        header.money = std::clamp(officer->money, 0, kMoneyMax);
        header.age = officer->age;
        header.serviceYears = officer->serviceYears;
    } else {
        SetText(header.forceName, GetGameText(kNoForceNameText));
    }

    header.inBattle = s.sceneMode == 2 ? 1 : 0;
    for (std::size_t c = 0; c < header.cityColor.size(); ++c) header.cityColor[c] = GetSaveHeaderCityColor(game, c);
    header.year = static_cast<std::int16_t>(game.GetYear());
    header.month = static_cast<std::uint16_t>(game.GetMonth());
    header.day = static_cast<std::uint16_t>(game.GetDayOfMonth());
    header.playTime = std::min(s.playTime, kPlayTimeMax);
    // Last, since the sum covers the other fields; one changed later needs the checksum computed
    // again, because WriteSaveHeader stores the value as it finds it.
    header.checksum = SaveHeaderChecksum(header);
}

// The order and widths of these calls are the file format: magic in bytes 0-19, checksum in 20-21,
// version in 22-25, 788 in all. SaveHeaderAreaChecksumMatches relies on the checksum's place, and
// a changed total needs a new kSaveHeaderSize.
bool TransferSaveHeader(SSaveSlotHeader& h, CArchive& archive) {
    TransferText(archive, h.magic);
    archive.Transfer16(h.checksum);
    archive.Transfer32(h.version);
    TransferText(archive, h.comment);
    TransferValues(archive, h.fileTime);
    TransferValues(archive, h.reserved1);
    TransferValues(archive, h.option);
    TransferValues(archive, h.reserved2);
    archive.Transfer16(h.scenarioNo);
    archive.Transfer16(h.scenarioMode);
    TransferText(archive, h.scenarioLine);
    archive.Transfer16(h.forceId);
    TransferText(archive, h.forceName);
    archive.Transfer16(h.forceColor);
    TransferText(archive, h.forceTitle);
    TransferValues(archive, h.reserved3);
    archive.Transfer32(h.reserved4);
    archive.Transfer32(h.reserved5);
    archive.Transfer16(h.officerCity);
    archive.Transfer16(h.officerLocation);
    archive.Transfer16(h.officerArmyOrUnit);
    archive.Transfer16(h.officerId);
    TransferText(archive, h.officerName);
    archive.Transfer16(h.faceId);
    archive.Transfer16(h.post);
    archive.Transfer32(h.money);
    archive.Transfer16(h.age);
    archive.Transfer16(h.serviceYears);
    archive.Transfer16(h.inBattle);
    TransferRun(archive, h.cityColor);
    archive.Transfer16(h.year);
    archive.Transfer16(h.month);
    archive.Transfer16(h.day);
    archive.Transfer32(h.playTime);
    TransferValues(archive, h.reserved6);
    if (archive.IsReading()) {
        // A text cut inside a double-byte character ends before it.
        TerminateBig5Field(h.magic.data(), h.magic.size());
        TerminateBig5Field(h.comment.data(), h.comment.size());
        TerminateBig5Field(h.scenarioLine.data(), h.scenarioLine.size());
        TerminateBig5Field(h.forceName.data(), h.forceName.size());
        TerminateBig5Field(h.forceTitle.data(), h.forceTitle.size());
        TerminateBig5Field(h.officerName.data(), h.officerName.size());
    }
    return !archive.Failed();
}

bool ReadSaveHeader(SSaveSlotHeader& header, const void* area) {
    CArchive archive;
    return archive.OpenReadOnly(ArchiveMode::Read, kSaveHeaderAreaSize, area) && TransferSaveHeader(header, archive);
}

bool WriteSaveHeader(SSaveSlotHeader& header, void* area) {
    CArchive archive;
    return archive.Open(ArchiveMode::Write, kSaveHeaderAreaSize, area) && TransferSaveHeader(header, archive);
}

bool IsSaveHeaderValid(const SSaveSlotHeader& header) { return std::strncmp(header.magic.data(), kSaveMagic, 4) == 0; }

bool IsSaveHeaderLoadable(const SSaveSlotHeader& header) {
    // The upper half is ignored: 0x0001000E counts as version 14, while 0 and 15 are refused.
    const std::uint16_t version = static_cast<std::uint16_t>(static_cast<std::uint32_t>(header.version) & 0xFFFF);
    return IsSaveHeaderValid(header) && version >= 1 && version <= kSaveHeaderVersion;
}

std::uint16_t SaveHeaderChecksum(const SSaveSlotHeader& header) {
    // A copy, because the transfer takes a header it may change and the checksum must count as 0
    // in its own sum. The sum wraps at 65536, so 65535 plus 2 gives 1. A failed transfer returns
    // 0, which a real sum can also be.
    SSaveSlotHeader copy = header;
    copy.checksum = 0;
    std::uint8_t bytes[kSaveHeaderSize] = {};
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, kSaveHeaderSize, bytes) || !TransferSaveHeader(copy, archive)) return 0;
    std::uint16_t sum = 0;
    for (std::uint8_t byte : bytes) sum = static_cast<std::uint16_t>(sum + byte);
    return sum;
}

int SaveHeaderOptionTextId(const SSaveSlotHeader& header, int k) {
    if (k < 0 || k >= 7) return -1;
    // Option 0 with value 2 reaches position 15, text 1231; value 3 reaches 16, past the end, and
    // gives -1. The addition is done in 32 bits, so a large value from a file cannot wrap back
    // into the table.
    const std::uint32_t position = static_cast<std::uint32_t>(kOptionTextOffset[k]) + header.option[static_cast<std::size_t>(k)];
    return position < std::size(kOptionTextIds) ? kOptionTextIds[position] : -1;
}

int GetSaveSlotKaoId(const SSaveSlotHeader& header) {
    const int face = header.faceId;
    if ((face >= 1300 && face <= 1399) || DataIsKaoIdAvailable(face, -1)) return face;
    const int officer = header.officerId;
    if (officer >= 0 && officer < 700) {
        // The record comes from the game data now in memory, found by the number in the header. A
        // slot saved in battle asks for variant 0, another for variant 1.
        return GetBushouKaoId(&GetGameData().bushous[static_cast<std::size_t>(officer)], header.inBattle == 0 ? 1 : 0);
    }
    if (officer >= 700 && officer < 850) return 1130;
    return -1;
}
