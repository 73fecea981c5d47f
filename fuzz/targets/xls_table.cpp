// Typed tables, as the game's readers use them: the image attached, then every cell read with
// every getter (a string to its NUL) and through its address for the cell's width.
//
// A table says nothing of its column count; the columns read are those whose type byte lies in
// the image, up to the first that starts beyond the row stride (no later one can hold a cell)
// and at most kColumns. The rows read are every row while rows x columns stays within kCells,
// else as many of the first rows as fit, and the last row. Rows and columns one beyond are read
// as well.
//
// Checks, beyond the sanitizers: a refused image leaves no table; an attached one's row block
// lies in the image; every cell address and every string lies in the image with its whole width
// or its NUL.
#include <cstdint>
#include <cstring>

#include "app/xls_binary.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr std::uint32_t kColumns = 128;
constexpr std::uint32_t kCells = 512;

struct Image {
    const std::uint8_t* begin;
    std::size_t size;
    [[nodiscard]] bool Holds(const void* at, std::size_t width) const {
        const auto* p = static_cast<const std::uint8_t*>(at);
        return p >= begin && width <= size && static_cast<std::size_t>(p - begin) <= size - width;
    }
};

void ReadCell(const CXLSBinary& table, const Image& image, std::uint32_t row, std::uint32_t column,
              volatile std::uint32_t* sink) {
    const int type = table.ColumnType(column);
    if (const std::uint8_t* cell = table.XlsCellAddress(row, column); cell != nullptr) {
        const std::uint32_t width = type >= 0 ? XlsCellWidth(static_cast<std::uint8_t>(type)) : 0;
        ZOREL_FUZZ_CHECK(type >= 0 && image.Holds(cell, width));
        for (std::uint32_t i = 0; i < width; ++i) *sink = *sink + cell[i];
    }
    const char* text = table.XlsGetString(row, column);
    const std::size_t length = std::strlen(text);
    ZOREL_FUZZ_CHECK(length == 0 || image.Holds(text, length + 1));
    *sink = *sink + static_cast<std::uint32_t>(length);
    *sink = *sink + static_cast<std::uint32_t>(table.XlsGetInt(row, column));
    *sink = *sink + table.XlsGetU16(row, column);
    float real = table.XlsGetFloat(row, column);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &real, sizeof bits);
    *sink = *sink + bits;
}

int Run(const std::uint8_t* data, std::size_t size) {
    CXLSBinary table;
    (void)table.XlsAttach(data, size);
    if (!table.IsAttached()) {
        ZOREL_FUZZ_CHECK(table.RowCount() == 0 && table.RowBlock() == nullptr && table.ColumnType(0) == -1 &&
                         table.XlsCellAddress(0, 0) == nullptr && table.XlsGetString(0, 0)[0] == '\0');
        return 0;
    }
    const Image image{data, size};
    const std::uint32_t rows = table.RowCount();
    const std::uint32_t stride = table.RowStride();
    ZOREL_FUZZ_CHECK(table.RowBlock() != nullptr &&
                     (rows * stride == 0 || image.Holds(table.RowBlock(), std::size_t{rows} * stride)));

    std::uint32_t columns = 0;
    for (std::uint64_t offset = 0; columns < kColumns && table.ColumnType(columns) >= 0 && offset <= stride;
         ++columns) {
        offset += XlsCellWidth(static_cast<std::uint8_t>(table.ColumnType(columns)));
    }
    const std::uint32_t perRow = columns + 1;
    const std::uint32_t firstRows = rows * perRow <= kCells ? rows : kCells / perRow;
    volatile std::uint32_t sink = 0;
    const auto readRow = [&](std::uint32_t row) {
        for (std::uint32_t column = 0; column <= columns; ++column) ReadCell(table, image, row, column, &sink);
    };
    for (std::uint32_t row = 0; row < firstRows; ++row) readRow(row);
    if (firstRows < rows) readRow(rows - 1);
    readRow(rows);

    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(xls_table, nullptr, Run)
