// Writes typed table images: the 16-byte header, one type byte per column, the rows of fixed
// width, then the strings that the string cells point to.
//
//   0  u16  magic 0x4C58    8  u16  row count    12  i32  offset of row 0
//   2  u16  version 19     10  u16  row stride   16  u8[] column type codes
//   4  u32  column count (the game does not read it; it is there for people looking at a file)
//
// Row 0 follows the type codes; the cells of a row lie back to back in column order. A string
// cell holds the offset of its NUL-terminated text counted from row 0; equal texts share one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Column type codes. Codes 8 and above are not cells: they take no room in a row.
enum XlsColumnType : std::uint8_t {
    kXlsColumnString = 0,
    kXlsColumnSigned32 = 1,
    kXlsColumnU16 = 2,
    kXlsColumnSigned8 = 3,
    kXlsColumnInt32 = 4,
    kXlsColumnValue16 = 5,
    kXlsColumnFlag8 = 6,
    kXlsColumnFloat = 7,
};

struct XlsOptions {
    std::uint16_t version = 19;
    // Bytes from one row to the next; 0 packs the cells. Never less than the packed width.
    std::uint32_t stride = 0;
};

class XlsWriter {
public:
    explicit XlsWriter(std::vector<std::uint8_t> columnTypes);

    [[nodiscard]] std::size_t ColumnCount() const { return types_.size(); }
    [[nodiscard]] std::size_t RowCount() const { return rows_.size(); }
    // The sum of the widths of all columns.
    [[nodiscard]] std::uint32_t PackedWidth() const;

    // Appends a row whose numbers are 0 and whose strings are empty; returns its index.
    std::size_t AddRow();

    // Set one cell. False for a row or column outside the table, a column of another kind, a
    // number that does not fit the cell's width (signed or unsigned), or a text with a NUL.
    [[nodiscard]] bool SetString(std::size_t row, std::size_t column, std::string_view text);
    // Integer columns: codes 1 to 6.
    [[nodiscard]] bool SetInt(std::size_t row, std::size_t column, std::int64_t value);
    [[nodiscard]] bool SetFloat(std::size_t row, std::size_t column, float value);

    // Builds the image. False when the table has more than 65535 rows, the stride is below the
    // packed width or above 65535, or the strings lie beyond a 32-bit offset.
    [[nodiscard]] bool Build(std::string* image, const XlsOptions& options = {}) const;

private:
    struct Cell {
        std::int64_t integer = 0;
        float real = 0.0f;
        std::string text;
    };
    [[nodiscard]] Cell* CellOf(std::size_t row, std::size_t column);

    std::vector<std::uint8_t> types_;
    std::vector<std::vector<Cell>> rows_;
};

}  // namespace databuild
