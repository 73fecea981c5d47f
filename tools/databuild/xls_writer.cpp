/*
 * Collects typed cells in memory and lays them out as one table image. The constructor fixes the
 * column types, AddRow makes the cells, the setters check and fill them, and Build computes the
 * offsets before it writes any bytes. Build changes nothing in the writer, so it can be called
 * again with other options.
 */
#include "tools/databuild/xls_writer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace databuild {
namespace {

constexpr std::uint16_t kMagic = 0x4C58;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMaxRows = 0xFFFF;
constexpr std::uint32_t kMaxStride = 0xFFFF;

// A code past the table has width 0: its column keeps a type byte in the image but takes no room
// in the rows.
std::uint32_t Width(std::uint8_t type) {
    static constexpr std::uint8_t kWidths[] = {4, 4, 2, 1, 4, 2, 1, 4};
    return type < sizeof kWidths ? kWidths[type] : 0;
}

// Relies on the integer codes being contiguous, with string (0) and float (7) on either side.
bool IsIntegerType(std::uint8_t type) { return type >= kXlsColumnSigned32 && type <= kXlsColumnFlag8; }

// Overwrites bytes in place, so the string must already reach at + width. Higher bytes of the
// value are dropped: -1 at width 2 becomes FF FF.
void PutLe(std::string& out, std::size_t at, std::uint64_t value, std::uint32_t width) {
    for (std::uint32_t i = 0; i < width; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

XlsWriter::XlsWriter(std::vector<std::uint8_t> columnTypes) : types_(std::move(columnTypes)) {}

std::uint32_t XlsWriter::PackedWidth() const {
    std::uint32_t width = 0;
    for (std::uint8_t type : types_) width += Width(type);
    return width;
}

std::size_t XlsWriter::AddRow() {
    rows_.emplace_back(types_.size());
    return rows_.size() - 1;
}

XlsWriter::Cell* XlsWriter::CellOf(std::size_t row, std::size_t column) {
    if (row >= rows_.size() || column >= types_.size()) return nullptr;
    return &rows_[row][column];
}

bool XlsWriter::SetString(std::size_t row, std::size_t column, std::string_view text) {
    Cell* cell = CellOf(row, column);
    if (cell == nullptr || types_[column] != kXlsColumnString) return false;
    // A cell stores just an offset to terminated text, so an inner NUL would cut the text short
    // for a reader.
    if (text.find('\0') != std::string_view::npos) return false;
    cell->text.assign(text);
    return true;
}

bool XlsWriter::SetInt(std::size_t row, std::size_t column, std::int64_t value) {
    Cell* cell = CellOf(row, column);
    if (cell == nullptr || !IsIntegerType(types_[column])) return false;
    // Either the signed or the unsigned range of the cell's width.
    const std::uint32_t bits = 8 * Width(types_[column]);
    // An 8-bit cell takes -128 to 255, a 16-bit one -32768 to 65535. The 64-bit arithmetic keeps
    // the shift by 32 valid for the widest cells.
    const std::int64_t lowest = -(std::int64_t{1} << (bits - 1));
    const std::int64_t highest = (std::int64_t{1} << bits) - 1;
    if (value < lowest || value > highest) return false;
    cell->integer = value;
    return true;
}

bool XlsWriter::SetFloat(std::size_t row, std::size_t column, float value) {
    Cell* cell = CellOf(row, column);
    if (cell == nullptr || types_[column] != kXlsColumnFloat) return false;
    cell->real = value;
    return true;
}

// The caller's string is assigned only at the end, so a failed build leaves it as it was.
bool XlsWriter::Build(std::string* image, const XlsOptions& options) const {
    if (image == nullptr || rows_.size() > kMaxRows) return false;
    const std::uint32_t packed = PackedWidth();
    const std::uint32_t stride = options.stride == 0 ? packed : options.stride;
    // A stride below the packed width would make rows overlap; the upper limit is what the u16
    // header field can hold.
    if (stride < packed || stride > kMaxStride) return false;

    const std::size_t rowZero = kHeaderSize + types_.size();
    const std::size_t rowBlock = rows_.size() * stride;
    // The header stores this offset as a signed 32-bit number.
    if (rowZero > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;

    // The strings follow the rows, each once.
    std::map<std::string, std::size_t> offsets;
    std::string strings;
    for (const auto& row : rows_) {
        for (std::size_t c = 0; c < types_.size(); ++c) {
            if (types_[c] != kXlsColumnString) continue;
            // Offsets count from row 0, so the first text sits at rowBlock. With two rows of
            // stride 8, "ab" gets 16 and "c" gets 19. A repeated text is not inserted again and
            // keeps its first offset.
            if (offsets.emplace(row[c].text, rowBlock + strings.size()).second) {
                strings.append(row[c].text);
                strings.push_back('\0');
            }
        }
    }
    if (rowBlock + strings.size() > std::numeric_limits<std::uint32_t>::max()) return false;

    // Zero fill also supplies the padding when the stride is wider than the cells.
    std::string out(rowZero + rowBlock, '\0');
    PutLe(out, 0, kMagic, 2);
    PutLe(out, 2, options.version, 2);
    PutLe(out, 4, types_.size(), 4);
    PutLe(out, 8, rows_.size(), 2);
    PutLe(out, 10, stride, 2);
    PutLe(out, 12, rowZero, 4);
    for (std::size_t c = 0; c < types_.size(); ++c) out[kHeaderSize + c] = static_cast<char>(types_[c]);

    for (std::size_t r = 0; r < rows_.size(); ++r) {
        std::size_t at = rowZero + r * stride;
        for (std::size_t c = 0; c < types_.size(); ++c) {
            const std::uint8_t type = types_[c];
            const Cell& cell = rows_[r][c];
            if (type == kXlsColumnString) {
                // The lookup cannot miss, since the loop above entered the text of every string
                // cell.
                PutLe(out, at, offsets.at(cell.text), 4);
            } else if (type == kXlsColumnFloat) {
                PutLe(out, at, std::bit_cast<std::uint32_t>(cell.real), 4);
            } else if (IsIntegerType(type)) {
                PutLe(out, at, static_cast<std::uint64_t>(cell.integer), Width(type));
            }
            at += Width(type);
        }
    }
    // The strings land right after the row block, where the offsets expect them.
    out.append(strings);
    *image = std::move(out);
    return true;
}

}  // namespace databuild
