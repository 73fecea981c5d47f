// The import of officers from the previous title's exchange files: ".plx" (264-byte records) and
// ".plxdx" (292-byte records) in four fixed folders under the documents folder, read only. The
// names, sex, years, abilities, troop code and two personal codes are taken over; the rest of a
// registered officer is drawn from the editor's generator.
//
//   offset 0                16 bytes  "PELIXEXCHANGE" + two blanks + one zero byte
//   offset 16                4 bytes  version (not checked)
//   offset 20              264 / 292  the officer record
//   then                     4 bytes  not used
//   then                  1024 bytes  text block: 4 bytes not used, the biography
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CEntryBushou;
class CEditorRandom;
struct SEntryFileScan;

inline constexpr std::size_t kExchangeMagicSize = 16;
inline constexpr char kExchangeMagic[kExchangeMagicSize] = "PELIXEXCHANGE  ";
inline constexpr std::size_t kExchangeHeaderSize = 20;
inline constexpr std::size_t kExchangeRecordSize = 264;
inline constexpr std::size_t kExchangeDxRecordSize = 292;
inline constexpr std::size_t kExchangeTextBlockSize = 1024;
inline constexpr std::size_t kExchangeTextLimit = 1000;
inline constexpr std::uint32_t kExchangeRefusedMessage = 10061;
inline constexpr std::uint32_t kExchangeImportDoneMessage = 10062;
inline constexpr std::uint32_t kExchangeTooManyMessage = 10182;

struct SExchangeFolder {
    const char* subpath;    // below the documents folder
    const char* extension;  // compared byte for byte
    std::size_t recordSize;
};
// Scanned in this order.
inline constexpr std::array<SExchangeFolder, 4> kExchangeFolders = {{
    {"/HoltVarn/Pelix Tc/EXCHANGE/", ".plx", kExchangeRecordSize},
    {"/Varn/ZOR_ALL/PelixDX TC/EXCHANGE/", ".plx", kExchangeRecordSize},
    {"/HoltVarn/Pelix Tc/EXCHANGEDX/PERSON/", ".plxdx", kExchangeDxRecordSize},
    {"/Varn/ZOR_ALL/PelixDX TC/EXCHANGEDX/PERSON/", ".plxdx", kExchangeDxRecordSize},
}};

// The whole file a folder's record size makes (1312 or 1340 bytes).
[[nodiscard]] constexpr std::size_t ExchangeFileSize(std::size_t recordSize) {
    return kExchangeHeaderSize + recordSize + 4 + kExchangeTextBlockSize;
}

[[nodiscard]] bool IsExchangeMagic(const std::uint8_t* header, std::size_t size);

// The previous title's text in this one's: the letters, digits and a few signs in their
// full-width forms (a space the ideographic space, an apostrophe the full-width yen sign), other
// single bytes dropped, double-byte characters (lead byte 0xA1-0xFA) kept; a control byte or a
// byte outside the lead range empties the whole text. Never more than 1000 bytes: a character
// that would not fit ends it.
[[nodiscard]] std::string ConvertExchangeText(const char* text, std::size_t size);

// One record and its text into the target, the random fields drawn from the generator in a
// fixed order. The record is read at the 264-byte record's offsets, which the 292-byte one
// shares.
void ConvertExchangeRecord(CEntryBushou& target, const std::uint8_t* record, const char* text, std::size_t textSize,
                           CEditorRandom& random);

// Over the four folders below the documents folder, the files with the right extension whose
// header passes; the count stops at 1000.
[[nodiscard]] int CountExchangeFilesIn(const std::string& documents);
// The same below the user's documents folder; 0 when there is none.
[[nodiscard]] int CountExchangeFiles();

// Reads the four folders into at most `capacity` (and 1000) working records; a file without the
// magic, or shorter than its whole size, is refused by name.
void ScanExchangeFolders(const std::string& documents, int capacity, SEntryFileScan& scan, CEditorRandom& random);

// Menu command 2948: the files read, the candidates ticked (at most `limit`, the first tab page
// only), stored as new registered officers, 10062 with the number stored, the game copies and
// the edit data written.
void ImportExchangeBushou(int count, int limit);
