// The editor's registered-officer files (".zrl", 1144 bytes each) and the previous title's
// exchange files (".plx", ".plxdx") as the game reads them, for the demo's save folder, the
// tests and the fuzz seeds.
//
// The demo's exported officers come from demo/editor/exported.txt, in the lines of
// demo/editor/registered.txt (see edit_data_writer.h); each becomes
// <out>/demo_save/TC_TPERSON/<family><given><style>.zrl, the names in UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace databuild {

inline constexpr const char* kDemoEntryFileSource = "editor/exported.txt";
inline constexpr const char* kDemoEntryFileFolder = "demo_save/TC_TPERSON";

// A registered-officer file: the magic, the version, the officer id, the 1118 record bytes of
// the editor's data file with the two padding bytes put back (after the sex and after the troop
// aptitudes), two zero bytes. Empty when the record is not 1118 bytes.
[[nodiscard]] std::string EntryFileImage(int officerId, const std::string& entryBytes, std::uint32_t version = 1);

// The fields of an exchange file's officer record that the game reads; the rest stays zero.
struct ExchangeOfficer {
    std::string family;  // Big5, at most 4 bytes
    std::string given;
    std::string style;
    int sexCode = 0;      // 2 bits
    int birthYear = 0;    // signed 10 bits
    int deathYear = 0;    // signed 10 bits
    int ability[4] = {50, 50, 50, 50};  // signed bytes
    int troopCode = 0;    // signed 5 bits
    int codeC = 0;        // signed 3 bits, the word at 156
    int codeA = 0;        // signed 7 bits at bit 6 of the word at 224
    std::string biography;  // Big5, written after the text block's first four bytes
};
// An exchange file: the magic "PELIXEXCHANGE" padded to 16 bytes, the version, the record (264
// bytes, or 292 for the extended edition's ".plxdx"), four unused bytes and the 1024-byte text
// block.
[[nodiscard]] std::string ExchangeFileImage(const ExchangeOfficer& officer, bool extended, std::uint32_t version = 1);

// Reads the demo folder's source and writes its officers' files below the output folder.
[[nodiscard]] bool BuildDemoEntryFiles(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
