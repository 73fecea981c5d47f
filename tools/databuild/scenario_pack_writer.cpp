/*
 * Turns packed record rows into typed tables of byte columns, and a complete set of table images
 * into one pack. Both steps return false on input of the wrong shape.
 */
#include "tools/databuild/scenario_pack_writer.h"

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

bool RowTableImage(const std::vector<std::string>& rows, std::uint32_t width, std::string* image) {
    if (width == 0) return false;
    XlsWriter writer(std::vector<std::uint8_t>(width, kXlsColumnFlag8));
    for (const std::string& bytes : rows) {
        if (bytes.size() != width) return false;
        const std::size_t row = writer.AddRow();
        for (std::uint32_t c = 0; c < width; ++c) {
            // The cast keeps bytes from 0x80 up positive: 0xFF is stored as 255, where a signed
            // char would give -1.
            if (!writer.SetInt(row, c, static_cast<unsigned char>(bytes[c]))) return false;
        }
    }
    return writer.Build(image);
}

bool ScenarioPackImage(const std::vector<std::string>& tables, std::string* pack) {
    if (tables.size() != static_cast<std::size_t>(kScenarioTableCount)) return false;
    *pack = PackImage(tables);
    return true;
}

}  // namespace databuild
