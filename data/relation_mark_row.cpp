/*
 * Fills rows of relation marks late, on first use, from the short form that a pass left. Start
 * takes the data that the rows share and makes each row read 0, DeferRow then gives rows their
 * kind and ties, and Settle or SettleAll turns these into marks through Fill. The rows find their
 * entry here by their own address, and ask only while g_pendingRows is not 0. Marks come from the
 * raw intimacy as it stands at the filling, so a row has to be settled before that intimacy
 * changes.
 */
#include "data/relation_mark_row.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "data/bushou.h"
#include "platform/vectors.h"

// Equals the number of entries in kindOf_ that are not kFilled. Whatever changes one must change
// the other: a count that reached 0 too early would let unfilled rows be read as they lie.
std::size_t relation_mark_detail::g_pendingRows = 0;

namespace {

using relation_mark_detail::g_pendingRows;

constexpr std::size_t kColumns = CRelationMarkRow::kCount;
// The columns worked a vector at a time (a multiple of 32); the rest one by one.
constexpr std::size_t kVectorColumns = kColumns / 32 * 32;
constexpr int kMarkMin = -100;
constexpr int kFactorNoBond = 80;

template <bool Fresh>
void FillPlainColumns(std::size_t first, const std::int8_t* __restrict raw, const std::int8_t* __restrict weight,
                      const std::int8_t* __restrict used, std::int8_t* __restrict mark) {
    for (std::size_t c = first; c < kColumns; ++c) {
        // The sum is taken in int, so it cannot wrap. Raw -120 with weight 30 is first held at
        // -100 and gives -70; raw 70 with weight 30 gives 100, held to 80.
        const int j = std::clamp(std::max<int>(raw[c], kMarkMin) + weight[c], kMarkMin, kFactorNoBond);
        if constexpr (Fresh) {
            // used is -1 or 0, so the mask passes the whole mark or leaves 0.
            mark[c] = static_cast<std::int8_t>(j & used[c]);
        } else {
            mark[c] = static_cast<std::int8_t>((j & used[c]) | (mark[c] & ~used[c]));
        }
    }
}

#if defined(__SSE2__)
// The same over [0, kVectorColumns) sixteen columns at a time in bytes: a saturating add of the
// weight to the raw intimacy, held at -100 first, lands outside -100..80 exactly when the sum in
// ints does, so the clamp after it gives the same mark. Bytes are compared unsigned with their
// sign bit flipped (the only byte compares there are).
template <bool Fresh>
void FillPlainColumnsInBytes(const std::int8_t* __restrict raw, const std::int8_t* __restrict weight,
                             const std::int8_t* __restrict used, std::int8_t* __restrict mark) {
    // Flipping the sign bit turns signed order into unsigned order: -100 becomes 28 and 80 becomes
    // 208, so the unsigned max and min clamp signed values.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i low = _mm_set1_epi8(static_cast<char>(kMarkMin ^ 0x80));
    const __m128i high = _mm_set1_epi8(static_cast<char>(kFactorNoBond ^ 0x80));
    for (std::size_t c = 0; c < kVectorColumns; c += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + c));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + c));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(used + c));
        const __m128i held = _mm_xor_si128(_mm_max_epu8(_mm_xor_si128(r, flip), low), flip);
        // Saturating: 100 + 60 stops at 127 instead of wrapping to -96, and the clamp below makes
        // it 80.
        const __m128i sum = _mm_xor_si128(_mm_adds_epi8(held, w), flip);
        const __m128i j = _mm_xor_si128(_mm_min_epu8(_mm_max_epu8(sum, low), high), flip);
        __m128i out = _mm_and_si128(j, u);
        if constexpr (!Fresh) {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mark + c));
            // andnot inverts its first operand, so the columns with used 0 keep their old mark.
            out = _mm_or_si128(out, _mm_andnot_si128(u, m));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mark + c), out);
    }
}

// The same thirty-two columns at a time, on processors with the wider vectors (chosen when the
// program runs).
template <bool Fresh>
[[gnu::target("avx2")]] void FillPlainColumnsInWideBytes(const std::int8_t* __restrict raw,
                                                         const std::int8_t* __restrict weight,
                                                         const std::int8_t* __restrict used,
                                                         std::int8_t* __restrict mark) {
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i low = _mm256_set1_epi8(static_cast<char>(kMarkMin ^ 0x80));
    const __m256i high = _mm256_set1_epi8(static_cast<char>(kFactorNoBond ^ 0x80));
    // kVectorColumns is a multiple of 32, so the last load ends exactly there.
    for (std::size_t c = 0; c < kVectorColumns; c += 32) {
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + c));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + c));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(used + c));
        const __m256i held = _mm256_xor_si256(_mm256_max_epu8(_mm256_xor_si256(r, flip), low), flip);
        const __m256i sum = _mm256_xor_si256(_mm256_adds_epi8(held, w), flip);
        const __m256i j = _mm256_xor_si256(_mm256_min_epu8(_mm256_max_epu8(sum, low), high), flip);
        __m256i out = _mm256_and_si256(j, u);
        if constexpr (!Fresh) {
            const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mark + c));
            out = _mm256_or_si256(out, _mm256_andnot_si256(u, m));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mark + c), out);
    }
}

bool HasWideVectors() { return platform::UsableVectorWidth() >= platform::VectorWidth::Wide; }
#endif

template <bool Fresh>
void FillPlain(const std::int8_t* raw, const std::int8_t* weight, const std::int8_t* used, std::int8_t* mark) {
#if defined(__SSE2__)
    // Tested at run time, because a processor without AVX2 cannot execute the wide version.
    if (HasWideVectors()) {
        FillPlainColumnsInWideBytes<Fresh>(raw, weight, used, mark);
    } else {
        FillPlainColumnsInBytes<Fresh>(raw, weight, used, mark);
    }
    // Of the 1000 columns the vectors cover 0-991; this does the last 8.
    FillPlainColumns<Fresh>(kVectorColumns, raw, weight, used, mark);
#else
    FillPlainColumns<Fresh>(0, raw, weight, used, mark);
#endif
}

}  // namespace

void FillPlainRelationMarks(const std::int8_t* raw, const std::int8_t* weight, const std::int8_t* used,
                            std::int8_t* mark, bool fresh) {
    // Turns the flag into a template argument, so that no loop tests it per column.
    if (fresh) {
        FillPlain<true>(raw, weight, used, mark);
    } else {
        FillPlain<false>(raw, weight, used, mark);
    }
}

CRelationMarkRow& CRelationMarkRow::operator=(const CRelationMarkRow& other) {
    // A row assigned to itself stays in its short form.
    if (this != &other) {
        const Row& from = other.Read();
        Overwrite() = from;
    }
    return *this;
}

CRelationMarkRow::Row& CRelationMarkRow::Overwrite() {
    // The short form has to go before the caller writes, or the next read would fill the row over
    // the new marks. Until then the returned bytes may be old ones.
    if (g_pendingRows != 0) DeferredRelationMarks().Drop(this);
    return row_;
}

void CRelationWeightBases::GatherKind(int kind, std::int8_t* out) const {
    // Two steps lead to a weight. With 4 standings, kind 2 starts at baseOf[8]; a column of
    // standing 3 takes baseOf[11], and if that is base 5 its weight is weights[5 * 1000 + c].
    const std::uint16_t* baseOfKind = baseOf.data() + static_cast<std::size_t>(kind) * static_cast<std::size_t>(standings);
    for (std::size_t c = 0; c < kColumns; ++c)
        out[c] = weights[static_cast<std::size_t>(baseOfKind[standingOf[c]]) * kColumns + c];
}

int CRelationWeightBases::Kinds() const {
    // 12 entries with 4 standings make 3 kinds; no standings means no kinds, which also avoids a
    // division by zero.
    return standings > 0 ? static_cast<int>(baseOf.size() / static_cast<std::size_t>(standings)) : 0;
}

// Rows still pending from the pass before are forgotten unfilled, since their entries are replaced
// here.
void CDeferredRelationMarks::Start(CBushou* first, std::size_t count, CRelationWeightBases bases,
                                   std::vector<std::int8_t> used) {
    first_ = first;
    count_ = count;
    bases_ = std::move(bases);
    const auto kinds = static_cast<std::size_t>(bases_.Kinds());
    weights_.resize(kinds * kColumns);
    // Marks the weights of the last pass as stale; weights_ itself need not be cleared.
    gathered_.assign(kinds, 0);
    used_ = std::move(used);
    // A shorter list is padded with 0, so the columns it lacks count as not in use.
    used_.resize(kColumns, 0);
    kindOf_.assign(count, kZero);
    tiesFrom_.assign(count, 0);
    tiesTo_.assign(count, 0);
    ties_.clear();
    g_pendingRows = count;
}

void CDeferredRelationMarks::DeferRow(std::size_t row, int kind, std::span<const Tie> ties) {
    // Before the first Start there are no rows and no kinds, so each call ends here.
    if (row >= count_ || kind < 0 || static_cast<std::size_t>(kind) >= gathered_.size()) return;
    // A row already filled or dropped becomes pending again and must be counted again.
    if (kindOf_[row] == kFilled) ++g_pendingRows;
    kindOf_[row] = kind;
    // The row keeps a range of the shared list. Deferring a row twice leaves its first ties in the
    // list, unused, until the next Start.
    tiesFrom_[row] = static_cast<std::uint32_t>(ties_.size());
    ties_.insert(ties_.end(), ties.begin(), ties.end());
    tiesTo_[row] = static_cast<std::uint32_t>(ties_.size());
}

std::size_t CDeferredRelationMarks::PendingRows() const { return g_pendingRows; }

// Turns the address of a row into the index of its record, or -1 for a row outside the pass, such
// as that of a copied officer. Integers are used because pointers into unrelated objects have no
// defined distance.
std::ptrdiff_t CDeferredRelationMarks::RowOf(const CRelationMarkRow* row) const {
    if (first_ == nullptr) return -1;
    // Rows lie a whole record apart from the first record's; any other address is no row of ours.
    const auto base = reinterpret_cast<std::uintptr_t>(&first_->intimacyMark);
    const auto at = reinterpret_cast<std::uintptr_t>(row);
    if (at < base) return -1;
    const std::uintptr_t offset = at - base;
    // The remainder test comes first, as a plain division would round an address inside a record
    // down to that record.
    if (offset % sizeof(CBushou) != 0 || offset / sizeof(CBushou) >= count_) return -1;
    return static_cast<std::ptrdiff_t>(offset / sizeof(CBushou));
}

void CDeferredRelationMarks::Fill(std::size_t row) {
    const std::int32_t kind = kindOf_[row];
    if (kind == kFilled) return;
    // Marked filled first: the row's own accessors below must not come back here.
    kindOf_[row] = kFilled;
    --g_pendingRows;
    CBushou& officer = first_[row];
    // Overwrite calls Drop while other rows are pending. Drop finds this row marked filled and
    // returns; otherwise the count would go down twice.
    CRelationMarkRow::Row& mark = officer.intimacyMark.Overwrite();
    if (kind == kZero) {
        mark.fill(0);
    } else {
        std::int8_t* weights = weights_.data() + static_cast<std::size_t>(kind) * kColumns;
        // The first row of a kind gathers its weights; later rows of the kind reuse them.
        if (gathered_[static_cast<std::size_t>(kind)] == 0) {
            bases_.GatherKind(kind, weights);
            gathered_[static_cast<std::size_t>(kind)] = 1;
        }
        FillPlainRelationMarks(officer.intimacy.data(), weights, used_.data(), mark.data(), true);
        // Ties go in last, past the clamp and the used mask, and the later of two on one column
        // wins. Columns must be below kCount.
        for (std::uint32_t t = tiesFrom_[row]; t < tiesTo_[row]; ++t) mark[ties_[t].column] = ties_[t].mark;
    }
}

void CDeferredRelationMarks::Settle(const CRelationMarkRow* row) {
    const std::ptrdiff_t at = RowOf(row);
    if (at >= 0) Fill(static_cast<std::size_t>(at));
}

void CDeferredRelationMarks::Drop(const CRelationMarkRow* row) {
    const std::ptrdiff_t at = RowOf(row);
    if (at < 0 || kindOf_[static_cast<std::size_t>(at)] == kFilled) return;
    kindOf_[static_cast<std::size_t>(at)] = kFilled;
    --g_pendingRows;
}

void CDeferredRelationMarks::SettleAll() {
    // Stops as soon as no row is pending, which may be well before the last record.
    for (std::size_t row = 0; row < count_ && g_pendingRows != 0; ++row) Fill(row);
}

void CDeferredRelationMarks::DropAll() {
    // The rows keep the bytes they hold, which then read as their marks.
    kindOf_.assign(count_, kFilled);
    g_pendingRows = 0;
}

CDeferredRelationMarks& DeferredRelationMarks() {
    static CDeferredRelationMarks marks;
    return marks;
}
