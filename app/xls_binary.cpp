/*
 * Reads typed cells straight out of a table image that stays in the caller's memory. XlsAttach
 * checks the header once and keeps only the pointer and the size; a getter then goes through
 * TypedCell and XlsCellAddress, which test the type byte, the row and the cell's place within the
 * stride before a byte of the cell is read. Numbers are put together byte by byte, so neither the
 * host's byte order nor the image's alignment matters.
 */
#include "app/xls_binary.h"

#include <bit>
#include <cstring>

namespace {

constexpr char kEmptyString[] = "";

constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kVersionAt = 2;
constexpr std::size_t kRowCountAt = 8;
constexpr std::size_t kStrideAt = 10;
constexpr std::size_t kRowZeroAt = 12;

std::uint16_t LoadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t XlsCellWidth(std::uint8_t type) {
    // Indexed by type code. A string cell takes 4 bytes because it holds an offset, not the text.
    static constexpr std::uint8_t kWidths[] = {4, 4, 2, 1, 4, 2, 1, 4};
    return type < sizeof kWidths ? kWidths[type] : 0;
}

CXLSBinary::~CXLSBinary() = default;

bool CXLSBinary::XlsAttach(const void* image, std::size_t size) {
    if (image == nullptr) return false;
    image_ = nullptr;
    size_ = 0;
    if (size < kXlsHeaderSize) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    const auto rowZero = static_cast<std::int32_t>(LoadLe32(bytes + kRowZeroAt));
    // The sign is tested before the cast, as a negative offset would turn into a huge size; the
    // upper bound keeps the subtraction below from wrapping.
    if (rowZero < 0 || static_cast<std::size_t>(rowZero) > size) return false;
    // Widened before multiplying: 65535 rows of 65535 bytes would overflow an int.
    const std::size_t rowBlock = std::size_t{LoadLe16(bytes + kRowCountAt)} * LoadLe16(bytes + kStrideAt);
    if (rowBlock > size - static_cast<std::size_t>(rowZero)) return false;

    image_ = bytes;
    size_ = size;
    return LoadLe16(bytes + kMagicAt) == kXlsMagic && LoadLe16(bytes + kVersionAt) == kXlsVersion;
}

std::uint16_t CXLSBinary::RowCount() const { return image_ == nullptr ? 0 : LoadLe16(image_ + kRowCountAt); }

std::uint16_t CXLSBinary::RowStride() const { return image_ == nullptr ? 0 : LoadLe16(image_ + kStrideAt); }

// Has no null test of its own, so callers must know that a table is attached.
std::size_t CXLSBinary::RowZeroOffset() const { return LoadLe32(image_ + kRowZeroAt); }

const std::uint8_t* CXLSBinary::RowBlock() const { return image_ == nullptr ? nullptr : image_ + RowZeroOffset(); }

int CXLSBinary::ColumnType(std::uint32_t column) const {
    // An attached image is at least 16 bytes long, so the subtraction cannot wrap.
    if (image_ == nullptr || column >= size_ - kXlsHeaderSize) return -1;
    return image_[kXlsHeaderSize + column];
}

const std::uint8_t* CXLSBinary::XlsCellAddress(std::uint32_t row, std::uint32_t column) const {
    const int type = ColumnType(column);
    if (type < 0 || row >= RowCount()) return nullptr;
    std::size_t offset = 0;
    // Cells are packed without padding: after columns of types 0, 2 and 3, column 3 starts at 4 +
    // 2 + 1 = 7.
    for (std::uint32_t c = 0; c < column; ++c) offset += XlsCellWidth(image_[kXlsHeaderSize + c]);
    // The whole cell must lie inside its row; the row block was checked against the image when
    // the table was attached.
    if (offset + XlsCellWidth(static_cast<std::uint8_t>(type)) > RowStride()) return nullptr;
    return image_ + RowZeroOffset() + std::size_t{row} * RowStride() + offset;
}

const std::uint8_t* CXLSBinary::TypedCell(std::uint32_t row, std::uint32_t column, std::uint8_t type) const {
    // The -1 of a missing column equals no type code, so it ends here too.
    if (ColumnType(column) != type) return nullptr;
    return XlsCellAddress(row, column);
}

const char* CXLSBinary::XlsGetString(std::uint32_t row, std::uint32_t column) const {
    const std::uint8_t* cell = TypedCell(row, column, kXlsString);
    if (cell == nullptr) return kEmptyString;
    // The string and its NUL must both lie inside the image.
    const std::size_t at = RowZeroOffset() + LoadLe32(cell);
    // The bound comes first, since the length given to memchr would wrap for an offset past the
    // end.
    if (at >= size_ || std::memchr(image_ + at, 0, size_ - at) == nullptr) return kEmptyString;
    return reinterpret_cast<const char*>(image_ + at);
}

std::int32_t CXLSBinary::XlsGetInt(std::uint32_t row, std::uint32_t column) const {
    const std::uint8_t* cell = TypedCell(row, column, kXlsInt32);
    return cell == nullptr ? 0 : static_cast<std::int32_t>(LoadLe32(cell));
}

std::uint16_t CXLSBinary::XlsGetU16(std::uint32_t row, std::uint32_t column) const {
    const std::uint8_t* cell = TypedCell(row, column, kXlsU16);
    return cell == nullptr ? 0 : LoadLe16(cell);
}

float CXLSBinary::XlsGetFloat(std::uint32_t row, std::uint32_t column) const {
    const std::uint8_t* cell = TypedCell(row, column, kXlsFloat);
    // Reinterprets the bits without converting the number: 0x3F800000 reads as 1.0.
    return cell == nullptr ? 0.0f : std::bit_cast<float>(LoadLe32(cell));
}
