// A read-only view over a typed table image: a 16-byte header, one type byte per column, then a
// block of fixed-width rows and the strings they point to. The view owns nothing; the image is
// loaded and kept alive by the caller.
//
// Image layout, little-endian:
//   0  u16  magic 0x4C58 ("XL")        8  u16  row count      12  i32  offset of row 0
//   2  u16  version 19                10  u16  row stride     16  u8[] column type codes
//   4  u32  not read
//
// Attaching checks the header's counts and offsets against the image's size, and every getter
// keeps to the image: a row beyond the row count, a cell beyond the row stride, a type byte or a
// string outside the image all read as the getter's neutral value.
#pragma once

#include <cstddef>
#include <cstdint>

// Column type codes and the widths of their cells. Codes 8 and above are not cells and take no
// room in the row.
inline constexpr std::uint8_t kXlsString = 0;    // offset of a NUL-terminated string from row 0
inline constexpr std::uint8_t kXlsSigned32 = 1;  // no getter: read through the cell's address
inline constexpr std::uint8_t kXlsU16 = 2;
inline constexpr std::uint8_t kXlsSigned8 = 3;   // no getter
inline constexpr std::uint8_t kXlsInt32 = 4;
inline constexpr std::uint8_t kXlsValue16 = 5;   // no getter
inline constexpr std::uint8_t kXlsFlag8 = 6;     // no getter
inline constexpr std::uint8_t kXlsFloat = 7;

inline constexpr std::uint16_t kXlsMagic = 0x4C58;
inline constexpr std::uint16_t kXlsVersion = 19;
inline constexpr std::size_t kXlsHeaderSize = 16;

// The width in bytes of a cell of the type code.
[[nodiscard]] std::uint32_t XlsCellWidth(std::uint8_t type);

class CXLSBinary {
public:
    CXLSBinary() = default;
    virtual ~CXLSBinary();
    CXLSBinary(const CXLSBinary&) = default;
    CXLSBinary& operator=(const CXLSBinary&) = default;

    // Attaches an image of `size` bytes. A null image changes nothing and gives false. An image
    // whose header does not fit it (too short for the header, row 0 outside it, or rows x stride
    // running past its end) is not used: the view is left without a table and the result is
    // false. Otherwise the image is attached, and the result is true only for the magic 0x4C58
    // and the version 19; a table with another magic or version can still be read.
    [[nodiscard]] bool XlsAttach(const void* image, std::size_t size);
    [[nodiscard]] bool IsAttached() const { return image_ != nullptr; }

    // Cells by row and column. The neutral value (the shared empty string, 0, 0.0) comes back
    // without a table, for a column of another type code, and for a cell outside the table.
    [[nodiscard]] const char* XlsGetString(std::uint32_t row, std::uint32_t column) const;
    [[nodiscard]] std::int32_t XlsGetInt(std::uint32_t row, std::uint32_t column) const;
    [[nodiscard]] std::uint16_t XlsGetU16(std::uint32_t row, std::uint32_t column) const;
    [[nodiscard]] float XlsGetFloat(std::uint32_t row, std::uint32_t column) const;

    // The first byte of a cell, for the cell kinds without a getter and for readers that walk
    // many cells; the cell's whole width lies inside the image. Null without a table or for a
    // cell outside the table.
    [[nodiscard]] const std::uint8_t* XlsCellAddress(std::uint32_t row, std::uint32_t column) const;

    // The header as readers use it: 0 and null without a table. The row block is row count x
    // stride bytes from row 0. A column's type code is -1 when its byte lies outside the image.
    [[nodiscard]] std::uint16_t RowCount() const;
    [[nodiscard]] std::uint16_t RowStride() const;
    [[nodiscard]] const std::uint8_t* RowBlock() const;
    [[nodiscard]] int ColumnType(std::uint32_t column) const;

private:
    // The cell of a column of the given type code; null otherwise or outside the table.
    [[nodiscard]] const std::uint8_t* TypedCell(std::uint32_t row, std::uint32_t column, std::uint8_t type) const;
    [[nodiscard]] std::size_t RowZeroOffset() const;

    const std::uint8_t* image_ = nullptr;
    std::size_t size_ = 0;
};
