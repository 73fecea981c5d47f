// The chunks of a model's simulated parts: cloth sets (NUNO), cloth vertex sets (NUNV), soft
// bodies (NUNS), hair, extra records (EXTR) and collision shapes (COLL), placed into the model
// block as plain tables for the cloth code.
#include <cmath>
#include <cstring>

#include "engine/scene/model_reader.h"

namespace vhgl {

namespace {

// An array after an entry's head: its count is head word a (plus word b when b >= 0), records of
// `bytes` each, placed at the downward cursor when `down` is set.
struct S_ARRAY_LAYOUT {
    std::int32_t a;
    // Negative means the count is one word alone; 0 would be a valid index, naming head word 0.
    std::int32_t b;
    std::int32_t bytes;
    bool down;
};

// The rows follow the order in which the arrays lie in the file, since each read starts where the
// last one ended. The fourth row adds two counts: with head words 3 and 4 holding 5 and 2, it
// reads 7 records of 4 bytes, 28 bytes in all.
constexpr S_ARRAY_LAYOUT kSheetArrays[] = {{1, -1, 16, true}, {1, -1, 24, false}, {2, -1, 48, true},
                                           {3, 4, 4, false}, {5, -1, 4, false}};
constexpr S_ARRAY_LAYOUT kPonytailArrays[] = {{2, -1, 32, true}, {3, -1, 4, false}};
constexpr S_ARRAY_LAYOUT kVerletArrays[] = {{1, -1, 16, true}, {1, -1, 24, false}, {2, -1, 48, true},
                                            {3, -1, 4, false}};

// Reads a count, then for each entry its head followed at once by its arrays, whose sizes come
// from that head. Entries and upward arrays share one cursor, so the entry array is taken whole
// before any array is placed. False means the data did not fit or a placement gave null.
template <typename Record, std::size_t N>
bool ReadEntries(CModelReader& r, S_MODEL_RECORD_TABLE<Record>& table, std::uint32_t headBytes,
                 const S_ARRAY_LAYOUT (&arrays)[N]) {
    constexpr std::size_t kWords = sizeof(Record::head) / 4;
    // Ties the layout table to the record: one row for each pointer, because row k fills
    // arrays[k].
    static_assert(sizeof(Record::arrays) / sizeof(void*) == N);
    std::uint32_t count = 0;
    if (!r.ReadU32(&count)) return false;
    // The table stays empty until the last entry is read, so a failure midway never shows
    // half-filled records.
    table.count = 0;
    table.records = nullptr;
    if (count == 0) return true;
    if (!r.Fits(count, headBytes)) return false;
    Record* records = r.UpArray<Record>(count);
    if (records == nullptr) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        Record& e = records[i];
        // The head size comes from the file version, so it is checked against the record's head
        // before anything is written there. A shorter head leaves the words after it untouched.
        if (headBytes > 4 * kWords || !r.Read(e.head, headBytes)) return false;
        for (std::size_t k = 0; k < N; ++k) {
            const S_ARRAY_LAYOUT& l = arrays[k];
            // Summed in 64 bits, so two large counts cannot wrap to a small one and pass the check
            // below.
            const std::uint64_t n = std::uint64_t{e.head[l.a]} + (l.b >= 0 ? e.head[l.b] : 0);
            if (!r.Fits(n, static_cast<std::uint64_t>(l.bytes))) return false;
            const std::uint64_t bytes = n * static_cast<std::uint64_t>(l.bytes);
            e.arrays[k] = l.down ? r.ReadDown(bytes) : r.ReadUp(bytes);
            if (e.arrays[k] == nullptr) return false;
        }
    }
    table.count = count;
    table.records = records;
    return true;
}

}  // namespace

// Walks a chunk made of sub-chunks and calls read with the low 16 bits of each tag. The callback
// reads inside the sub-chunk's own scope and returns false to fail the whole chunk; returning true
// without reading passes over a kind it does not handle.
template <typename Fn>
bool CModelReader::ReadWrapped(Fn&& read) {
    std::uint32_t subChunks = 0;
    if (!ReadU32(&subChunks) || !Fits(subChunks, 12)) return false;
    for (std::uint32_t s = 0; s < subChunks; ++s) {
        std::uint32_t head[2];
        // The stored size includes these 8 head bytes: a size of 108 opens a scope of 100. A size
        // below 8 would wrap in the subtraction that follows.
        if (!Read(head, 8) || head[1] < 8) return false;
        std::uint64_t saved = 0;
        if (!Enter(head[1] - 8, &saved)) return false;
        if (!read(head[0] & 0xFFFF) || !Leave(saved)) return false;
    }
    return true;  // the chunk's scope skips what remains
}

bool CModelReader::ReadCloth(std::uint32_t version) {
    // Up to 3200 both kinds of head are 16 bytes shorter, 84 for 100 and 64 for 80, so their last
    // four words are not read.
    const bool early = VersionNumber(version) <= 3200;
    return ReadWrapped([&](std::uint32_t kind) {
        if (kind == 1) return ReadEntries(*this, model_->sheets, early ? 84 : 100, kSheetArrays);
        if (kind == 2) return ReadEntries(*this, model_->ponytails, early ? 64 : 80, kPonytailArrays);
        return true;
    });
}

bool CModelReader::ReadClothVertices(std::uint32_t) {
    return ReadWrapped([&](std::uint32_t kind) {
        return kind != 1 || ReadEntries(*this, model_->verlets, 100, kVerletArrays);
    });
}

bool CModelReader::ReadSoftBodies(std::uint32_t) {
    return ReadWrapped([&](std::uint32_t kind) {
        if (kind != 1) return true;
        S_MODEL_RECORD_TABLE<S_SKINNED_CLOTH_RECORD>& table = model_->skinned;
        // Emptied first, so a second sub-chunk of this kind replaces the table instead of adding
        // to it, and a failed read leaves it empty.
        table = {};
        std::uint32_t count = 0;
        if (!ReadU32(&count)) return false;
        if (count == 0) return true;
        if (!Fits(count, 192)) return false;
        auto* records = UpArray<S_SKINNED_CLOTH_RECORD>(count);
        if (records == nullptr) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            S_SKINNED_CLOTH_RECORD& e = records[i];
            if (!Read(e.head, 192)) return false;
            const std::uint32_t* w = e.head;
            // Lists the first seven arrays in file order. Head word 1 sizes the first three, which
            // are read even when it is 0; the other four are left out when their count is 0.
            struct {
                std::uint32_t count;
                std::uint32_t bytes;
                bool down;
                bool always;
            } const arrays[7] = {{w[1], 16, true, true},  {w[1], 32, false, true}, {w[1], 4, false, true},
                                 {w[3], 4, false, false}, {w[4], 48, false, false}, {w[5], 16, false, false},
                                 {w[6], 1, true, false}};
            for (int k = 0; k < 7; ++k) {
                if (!arrays[k].always && arrays[k].count == 0) continue;
                if (!Fits(arrays[k].count, arrays[k].bytes)) return false;
                const std::uint64_t bytes = std::uint64_t{arrays[k].count} * arrays[k].bytes;
                e.arrays[k] = arrays[k].down ? ReadDown(bytes) : ReadUp(bytes);
                if (e.arrays[k] == nullptr) return false;
            }
            if (w[7] != 0) {
                if (!Fits(w[7], 8)) return false;
                e.arrays[7] = ReadUp(8 * std::uint64_t{w[7]});
                if (e.arrays[7] == nullptr) return false;
            } else {
                // No ranges: one range over the whole set.
                auto* pair = static_cast<std::uint32_t*>(Up(8));
                if (pair == nullptr) return false;
                pair[0] = 0;
                // The range includes both ends: with head word 2 at 50 the pair is 0 and 49.
                pair[1] = w[2] - 1;
                e.arrays[7] = pair;
            }
        }
        table.count = count;
        table.records = records;
        return true;
    });
}

bool CModelReader::ReadHair(std::uint32_t version) {
    std::uint32_t headBytes = 0;
    // The version alone decides the head size, so any other version fails the chunk before a byte
    // of it is read.
    if (version == 0x30303130u) headBytes = 48;       // "0100"
    else if (version == 0x30303131u) headBytes = 52;  // "1100"
    else return false;
    return ReadWrapped([&](std::uint32_t kind) {
        if (kind != 1) return true;
        S_MODEL_RECORD_TABLE<S_HAIR_RECORD>& table = model_->hair;
        table = {};
        std::uint32_t count = 0;
        if (!ReadU32(&count)) return false;
        if (count == 0) return true;
        if (!Fits(count, headBytes)) return false;
        auto* records = UpArray<S_HAIR_RECORD>(count);
        if (records == nullptr) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            S_HAIR_RECORD& e = records[i];
            if (!Read(e.head, headBytes)) return false;
            // The short head ends at word 11. Word 12, which the 52-byte head brings from the
            // file, gets the fixed value 20 here, so later code can read it for both versions.
            if (headBytes == 48) e.head[12] = 20;
            // The three arrays lie back to back and are read as one block. Counts of 2, 3 and 1
            // give 56, 12 and 12 bytes: 80 in all, with the arrays at offsets 0, 56 and 68. The
            // 64-bit products keep large counts from wrapping before the check against the bytes
            // left.
            const std::uint64_t a = 28 * std::uint64_t{e.head[1]};
            const std::uint64_t b = 4 * std::uint64_t{e.head[2]};
            const std::uint64_t c = 12 * std::uint64_t{e.head[3]};
            if (a + b + c > Left()) return false;
            auto* bytes = static_cast<std::uint8_t*>(ReadUp(a + b + c));
            if (bytes == nullptr) return false;
            e.arrays[0] = bytes;
            // Only the middle array is null when empty. The last pointer is always set, so its
            // count in head word 3 must be checked before it is followed.
            e.arrays[1] = e.head[2] != 0 ? bytes + a : nullptr;
            e.arrays[2] = bytes + a + b;
        }
        table.count = count;
        table.records = records;
        return true;
    });
}

bool CModelReader::ReadExtras(std::uint32_t) {
    return ReadWrapped([&](std::uint32_t kind) {
        if (kind != 1) return true;
        model_->extras = nullptr;
        std::uint32_t count = 0;
        if (!ReadU32(&count)) return false;
        if (count == 0) return true;
        if (!Fits(count, 48)) return false;
        auto* table = UpArray<S_MODEL_EXTRAS>(1);
        // The records are read only once the table has its place, so the one null check below
        // covers both.
        auto* records = static_cast<const std::uint8_t*>(table != nullptr ? ReadDown(48 * std::uint64_t{count}) : nullptr);
        if (records == nullptr) return false;
        table->count = count;
        table->records = records;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::int32_t words[2];
            std::memcpy(words, records + 48 * std::size_t{i}, 8);
            // One negative value in the first two words of any record marks the whole table.
            if (words[0] < 0 || words[1] < 0) table->anyNegative = 1;
        }
        model_->extras = table;
        return true;
    });
}

bool CModelReader::ReadCollision() {
    // Cleared before the first read, so a failure, or a zero flag, leaves the model with no
    // collider groups.
    model_->colliderGroups = nullptr;
    model_->colliderGroupCount = 0;
    std::uint32_t flag = 0;
    if (!ReadU32(&flag)) return false;
    if (flag == 0) return true;  // the chunk's scope skips the rest
    std::uint32_t head[3];
    if (!Read(head, 12) || !Fits(head[2], 8)) return false;
    const std::uint32_t setCount = head[2];
    auto* groups = UpArray<S_COLLIDER_GROUP>(setCount);
    // A null array is accepted for zero sets, where the loop below never touches it.
    if (groups == nullptr && setCount != 0) return false;
    for (std::uint32_t s = 0; s < setCount; ++s) {
        std::uint32_t words[2];
        if (!Read(words, 8) || !Fits(words[1], kColliderDefinitionSize)) return false;
        auto* shapes = static_cast<std::uint8_t*>(ReadDown(std::uint64_t{words[1]} * kColliderDefinitionSize));
        if (shapes == nullptr) return false;
        for (std::uint32_t k = 0; k < words[1]; ++k) {
            // The first 24 floats of a shape are changed in a local copy and written back over the
            // same bytes; the rest of the definition stays as read.
            float f[24];
            std::memcpy(f, shapes + kColliderDefinitionSize * std::size_t{k}, sizeof(f));
            for (int axis = 0; axis < 3; ++axis) {
                // The three axes start at floats 8, 12 and 16, and their wanted lengths are floats
                // 4, 5 and 6.
                float* v = f + 8 + 4 * axis;
                const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                // Written as a negated test so that a NaN length is passed over too, and the
                // division below never sees zero.
                if (!(length > 0.0f)) continue;  // a zero-length axis stays as it is
                const float scale = f[4 + axis] / length;
                // The length comes from three components but all four are scaled. An axis (0, 3,
                // 4, 1) with a wanted length of 10 has length 5 and scale 2, and becomes (0, 6, 8,
                // 2).
                for (int c = 0; c < 4; ++c) v[c] *= scale;
            }
            std::memcpy(shapes + kColliderDefinitionSize * std::size_t{k}, f, sizeof(f));
        }
        groups[s].kind = static_cast<std::int32_t>(words[0]);
        groups[s].count = words[1];
        groups[s].colliders = shapes;
    }
    // Stored only after every group has been read, so the count never covers an unfilled group.
    model_->colliderGroupCount = setCount;
    model_->colliderGroups = groups;
    return true;
}

}  // namespace vhgl
