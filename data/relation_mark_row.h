// An officer's row of relation marks, one toward each officer 0-999, and the short form the rows
// may be left in until someone reads them.
//
// The relation pass that sets every row afresh (at a load, after a save and at the start of each
// day) works out what each row's marks depend on besides the row's own raw intimacy: the weight
// that each column adds to the raw value, shared by every row of one kind, and the few columns
// with a tie. Those are kept here, and a row's marks are filled from them the first time the row
// is read or written, or before its raw intimacy changes: the marks are the same whenever they
// are looked at as those the pass would have written at once. Rows that are never looked at
// before the next pass are never filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CBushou;

class CRelationMarkRow {
public:
    static constexpr std::size_t kCount = 1000;
    using Row = std::array<std::int8_t, kCount>;

    CRelationMarkRow() = default;
    // A copy is of the marks as they read.
    CRelationMarkRow(const CRelationMarkRow& other) : row_(other.Read()) {}
    CRelationMarkRow& operator=(const CRelationMarkRow& other);
    ~CRelationMarkRow() = default;

    // The marks, filled first when the row is still in its short form.
    [[nodiscard]] const Row& Read() const {
        Settle();
        return row_;
    }
    [[nodiscard]] Row& Write() {
        Settle();
        return row_;
    }
    // The row to be written whole: its short form is dropped unread.
    [[nodiscard]] Row& Overwrite();
    // Fills the row from its short form, if it is in one; for a change of the raw intimacy that
    // the short form reads.
    void Settle() const;

    // The bytes as they lie, filled or not: for the byte copy of the game, which keeps them out.
    [[nodiscard]] const void* Storage() const { return row_.data(); }
    static constexpr std::size_t kStorageSize = sizeof(Row);

private:
    mutable Row row_{};
};
static_assert(sizeof(CRelationMarkRow) == CRelationMarkRow::kCount);

// The marks that carry no tie, toward each column: the raw intimacy (held at -100 below) with the
// column's weight added, held between -100 and the plain factor 80; on a column not in use
// (used 0, else -1) the mark is kept, or on a fresh row is 0. The columns are kCount.
void FillPlainRelationMarks(const std::int8_t* raw, const std::int8_t* weight, const std::int8_t* used,
                            std::int8_t* mark, bool fresh);

// The weights that each column adds to the raw intimacy, for every kind of row: a few base rows
// of weights, and for each kind which base its columns take, by the standing of each column.
struct CRelationWeightBases {
    std::vector<std::int8_t> weights;      // kCount columns a base
    std::vector<std::uint8_t> standingOf;  // each column's standing
    int standings = 0;
    std::vector<std::uint16_t> baseOf;     // standings entries a kind: the base of each standing
    // The kind's weight toward each of the kCount columns.
    void GatherKind(int kind, std::int8_t* out) const;
    [[nodiscard]] int Kinds() const;
};

// The rows of the game's officers left in their short form by the last relation pass that set
// them all afresh. One object for the game (DeferredRelationMarks()).
class CDeferredRelationMarks {
public:
    // A column of a row with a tie and its mark, put over the plain marks in order.
    struct Tie {
        std::uint16_t column = 0;
        std::int8_t mark = 0;
    };

    // A new pass over the records [first, first + count): every row reads 0 until DeferRow
    // gives it its kind and ties. Each kind's weights are gathered from the bases when a row of
    // it is first filled; used is kCount columns.
    void Start(CBushou* first, std::size_t count, CRelationWeightBases bases, std::vector<std::int8_t> used);
    void DeferRow(std::size_t row, int kind, std::span<const Tie> ties);
    // Every row filled or dropped: the short forms are forgotten.
    void SettleAll();
    void DropAll();

    // For the rows themselves: fill or forget the row at this address, if it is one of the
    // pass's and still in its short form.
    void Settle(const CRelationMarkRow* row);
    void Drop(const CRelationMarkRow* row);

    // How many rows are still in their short form.
    [[nodiscard]] std::size_t PendingRows() const;

private:
    static constexpr std::int32_t kFilled = -1;
    static constexpr std::int32_t kZero = -2;

    [[nodiscard]] std::ptrdiff_t RowOf(const CRelationMarkRow* row) const;
    void Fill(std::size_t row);

    CBushou* first_ = nullptr;
    std::size_t count_ = 0;
    CRelationWeightBases bases_;
    std::vector<std::int8_t> weights_;     // kCount columns a kind, once gathered
    std::vector<std::uint8_t> gathered_;   // each kind's: whether gathered
    std::vector<std::int8_t> used_;
    std::vector<std::int32_t> kindOf_;      // each row's kind, kFilled or kZero
    std::vector<std::uint32_t> tiesFrom_;   // each row's first tie in ties_, and the end
    std::vector<std::uint32_t> tiesTo_;
    std::vector<Tie> ties_;
};

[[nodiscard]] CDeferredRelationMarks& DeferredRelationMarks();

namespace relation_mark_detail {
// Whether any row is in its short form: the one test a read pays while none is.
extern std::size_t g_pendingRows;
}  // namespace relation_mark_detail

inline void CRelationMarkRow::Settle() const {
    if (relation_mark_detail::g_pendingRows != 0) DeferredRelationMarks().Settle(this);
}
