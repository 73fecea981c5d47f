// Writes the tables of the additional content and wraps them as the content items that carry
// them: a content item is a pack whose item 0 is its header and whose item 1 is a pack again,
// with the table as its item 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/databuild/archive_writer.h"

namespace databuild {

// The pack that a content item holds as its item 1: an empty item 0, then the table.
[[nodiscard]] std::string ContentTablePack(const std::string& table);
// A content item of that number carrying the table, for ArchiveWriter::AddContentFile.
[[nodiscard]] ContentItem ContentTableItem(std::uint32_t contentNumber, const std::string& table);
// The same content item as the bytes a content file holds (header without loose entries).
[[nodiscard]] std::string ContentItemImage(std::uint32_t contentNumber, const std::string& table);

// Row 0 of each kind of table. False when a text has a NUL or a value does not fit its cell.
[[nodiscard]] bool ScenarioTableImage(const std::string& title, const std::string& explanation, std::string* image);
[[nodiscard]] bool BgmTableImage(const std::string& title, int group, std::uint16_t stream, std::uint16_t value,
                                 std::string* image);
[[nodiscard]] bool MovieTableImage(const std::string& title, std::string* image);

struct KaoTableRow {
    std::string name;
    std::string caption;
    std::int32_t param2 = 0;
    float param3 = 0.0f;
    float param4 = 0.0f;
    std::int32_t param5 = 0;
    float param6 = 0.0f;
    std::int32_t param7 = 0;
    std::int32_t param8 = 0;
    float param9 = 0.0f;
    std::uint16_t owner = 0xFFFF;  // an officer 0-1299, anything else: open to all
    std::uint8_t flagA = 0;        // only sex 0
    std::uint8_t flagB = 0;        // only another sex
    std::uint8_t flagC = 0;        // not the historical officers
};
[[nodiscard]] bool KaoTableImage(const KaoTableRow& row, std::string* image);
// The six name texts of an additional officer.
[[nodiscard]] bool BushouTableImage(const std::array<std::string, 6>& names, std::string* image);

}  // namespace databuild
