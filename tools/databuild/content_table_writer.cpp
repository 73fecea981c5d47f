/*
 * Builds the one-row tables of the additional content and wraps them as content items. A table
 * builder gives XlsWriter a column list, adds the row, sets cells by column number and ends with
 * Build, stopping at the first step that fails. ContentTablePack makes the same inner pack for
 * both outer forms, the ContentItem for the archive writer and the finished image.
 */
#include "tools/databuild/content_table_writer.h"

#include <vector>

#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

void AppendTableLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The column count follows the number of texts, and their order is the column order: a scenario's
// title is column 0, its explanation column 1.
bool StringTable(const std::vector<std::string>& texts, std::string* image) {
    XlsWriter writer(std::vector<std::uint8_t>(texts.size(), kXlsColumnString));
    const std::size_t row = writer.AddRow();
    for (std::size_t c = 0; c < texts.size(); ++c) {
        if (!writer.SetString(row, c, texts[c])) return false;
    }
    return writer.Build(image);
}

}  // namespace

std::string ContentTablePack(const std::string& table) { return PackImage({std::string(), table}); }

ContentItem ContentTableItem(std::uint32_t contentNumber, const std::string& table) {
    ContentItem item;
    item.contentNumber = contentNumber;
    item.items.push_back(ContentTablePack(table));
    return item;
}

std::string ContentItemImage(std::uint32_t contentNumber, const std::string& table) {
    std::string header;
    AppendTableLe32(header, contentNumber);
    // Zero because the item has no loose entries; with the number before it this makes an
    // eight-byte header.
    AppendTableLe32(header, 0);
    return PackImage({header, ContentTablePack(table)});
}

bool ScenarioTableImage(const std::string& title, const std::string& explanation, std::string* image) {
    return StringTable({title, explanation}, image);
}

bool BgmTableImage(const std::string& title, int group, std::uint16_t stream, std::uint16_t value,
                   std::string* image) {
    XlsWriter writer({kXlsColumnString, kXlsColumnSigned8, kXlsColumnU16, kXlsColumnU16, kXlsColumnU16});
    const std::size_t row = writer.AddRow();
    // Column 2 gets no value here, so the stream and the value go to columns 3 and 4.
    return writer.SetString(row, 0, title) && writer.SetInt(row, 1, group) && writer.SetInt(row, 3, stream) &&
           writer.SetInt(row, 4, value) && writer.Build(image);
}

bool MovieTableImage(const std::string& title, std::string* image) { return StringTable({title}, image); }

bool KaoTableImage(const KaoTableRow& r, std::string* image) {
    // The order must match the cell numbers used below: columns 3, 4, 6 and 9 are the floats, 11
    // to 13 the flags.
    XlsWriter writer({kXlsColumnString, kXlsColumnString, kXlsColumnInt32, kXlsColumnFloat, kXlsColumnFloat,
                      kXlsColumnInt32, kXlsColumnFloat, kXlsColumnInt32, kXlsColumnInt32, kXlsColumnFloat,
                      kXlsColumnU16, kXlsColumnFlag8, kXlsColumnFlag8, kXlsColumnFlag8});
    const std::size_t row = writer.AddRow();
    return writer.SetString(row, 0, r.name) && writer.SetString(row, 1, r.caption) &&
           writer.SetInt(row, 2, r.param2) && writer.SetFloat(row, 3, r.param3) && writer.SetFloat(row, 4, r.param4) &&
           writer.SetInt(row, 5, r.param5) && writer.SetFloat(row, 6, r.param6) && writer.SetInt(row, 7, r.param7) &&
           writer.SetInt(row, 8, r.param8) && writer.SetFloat(row, 9, r.param9) && writer.SetInt(row, 10, r.owner) &&
           writer.SetInt(row, 11, r.flagA) && writer.SetInt(row, 12, r.flagB) && writer.SetInt(row, 13, r.flagC) &&
           writer.Build(image);
}

bool BushouTableImage(const std::array<std::string, 6>& names, std::string* image) {
    return StringTable(std::vector<std::string>(names.begin(), names.end()), image);
}

}  // namespace databuild
