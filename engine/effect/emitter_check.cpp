// The load checks of burst and continuous emitters: their records sound and inside the bytes the
// emitter owns, a burst's target one of the block's elements (or a group's child), a continuous
// emitter's children bursts of the block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/effect/continuous_emitter.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/group_element.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_values.h"

namespace vhgl {

namespace {

std::int64_t Offset(const std::uint8_t* at) { return static_cast<std::int32_t>(LoadWord(at)); }

// Every item start of one list, by block offset (the layout has been checked).
template <typename Visit>
void ForEachItem(const std::uint8_t* block, int list, Visit visit) {
    const std::uint32_t count = LoadWord(block + 8 + 4 * list);
    const std::int64_t table = 24 + 4 * list + Offset(block + 24 + 4 * list);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t entry = table + 4 * std::int64_t{i};
        visit(entry + Offset(block + entry), table);
    }
}


}  // namespace

bool IsItemOf(const std::uint8_t* block, ParticleList list, std::int64_t at) {
    bool found = false;
    ForEachItem(block, static_cast<int>(list), [&](std::int64_t item, std::int64_t) { found = found || item == at; });
    return found;
}

namespace {

// The bytes an emitter owns: from its start to the next table or item, and no sized item that
// starts before it may reach into them. Zero when one does.
std::int64_t RegionEnd(const std::uint8_t* block, std::uint32_t size, std::int64_t item) {
    std::int64_t end = size;
    bool covered = false;
    for (int list = 0; list < 4; ++list) {
        const bool sized = list == static_cast<int>(ParticleList::kElements) ||
                           list == static_cast<int>(ParticleList::kFields);
        ForEachItem(block, list, [&](std::int64_t at, std::int64_t table) {
            if (table > item) end = std::min(end, table);
            if (at > item) end = std::min(end, at);
            if (sized && at < item && at + LoadWord(block + at) > item) covered = true;
        });
    }
    return covered ? 0 : end;
}

struct Region {
    const std::uint8_t* block;
    std::int64_t begin;  // past the emitter's own record
    std::int64_t end;
};

// Where a record word of the emitter leads, or -1 outside the region.
std::int64_t Target(const Region& r, std::int64_t item, std::size_t field) {
    const std::int64_t word = item + static_cast<std::int64_t>(field);
    const std::int64_t at = word + Offset(r.block + word);
    return at >= r.begin && at < r.end ? at : -1;
}

// The bytes a record of the emitter covers. The run time writes into shapes (their operations
// and sources), into a constant placement's literal and into simple scalar parameters, so no
// piece may lie over another; two words may name the same record.
struct Piece {
    std::int64_t begin, end;
    int role;  // 0 a parameter record, 1 a shape, 2 a constant placement's literal; 3-5 the
               // child table, operator table and operators of a continuous emitter
};

bool CheckParameter(const Region& r, std::int64_t item, std::size_t field, ExprType type, bool required,
                    std::int64_t contextBytes, std::vector<Piece>* pieces) {
    if (LoadWord(r.block + item + static_cast<std::int64_t>(field)) == 0) return !required;
    const std::int64_t at = Target(r, item, field);
    if (at < 0 || at % 4 != 0 || r.end - at < kParameterRecordHead) return false;
    std::uint32_t words = 0;
    if (!CheckExpression(type, r.block + r.begin, r.block + r.end, r.block + at + kParameterRecordHead, &words,
                         contextBytes)) {
        return false;
    }
    pieces->push_back({at, at + kParameterRecordHead + 4 * std::int64_t{words}, 0});
    return true;
}

bool CheckShape(const Region& r, std::int64_t item, std::size_t field, std::vector<Piece>* pieces) {
    if (LoadWord(r.block + item + static_cast<std::int64_t>(field)) == 0) return true;
    const std::int64_t at = Target(r, item, field);
    if (at < 0 || at % 8 != 0 || !CheckEmitterShape(r.block + at, static_cast<std::size_t>(r.end - at))) return false;
    pieces->push_back({at, at + LoadWord(r.block + at), 1});
    return true;
}

bool PiecesApart(const std::vector<Piece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t k = i + 1; k < pieces.size(); ++k) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[k];
            const bool same = a.begin == b.begin && a.end == b.end && a.role == b.role;
            if (!same && a.begin < b.end && b.begin < a.end) return false;
        }
    }
    return true;
}

}  // namespace

bool CheckBurstEmitter(const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    using E = S_PARTICLE_EMITTER;
    const std::int64_t start = item;
    const std::int64_t end = RegionEnd(block, size, start);
    if (end - start < static_cast<std::int64_t>(sizeof(E))) return false;
    const std::uint8_t* e = block + start;
    // The run-time words: no burst running, no pattern resource (one is bound at run time).
    std::uint64_t context = 0;
    std::memcpy(&context, e + offsetof(E, context), sizeof context);
    if (context != 0 || LoadWord(e + offsetof(E, patternSource)) != 0) return false;
    // The target, when there is one, is an element of this block.
    if (LoadWord(e + offsetof(E, target)) != 0) {
        const std::int64_t target = start + static_cast<std::int64_t>(offsetof(E, target)) + Offset(e + offsetof(E, target));
        if (!IsBlockElement(block, size, target)) return false;
    }
    const Region r{block, start + static_cast<std::int64_t>(sizeof(E)), end};
    std::vector<Piece> pieces;
    // Scalars read the burst's context (a continuous emitter's record at the least); the
    // placement reads the emitter itself.
    constexpr std::int64_t kContextBytes = sizeof(S_CONTINUOUS_EMITTER);
    if (!CheckParameter(r, start, offsetof(E, count), ExprType::kScalar, true, kContextBytes, &pieces)) return false;
    if (!CheckParameter(r, start, offsetof(E, placement), ExprType::kMatrix, false, sizeof(E), &pieces)) return false;
    if (LoadWord(e + offsetof(E, placement)) != 0) {
        // A constant placement's literal is written by the parameter message: it lies inside the
        // region, four-byte aligned, and counts as a piece of its own (it may lie in its record).
        const std::int64_t record = Target(r, start, offsetof(E, placement));
        if (IsConstantMatrixParameter(block + record)) {
            const std::int64_t word = record + kParameterRecordHead + 8;
            if (word + 4 > r.end) return false;
            const std::int64_t literal = word + Offset(block + word);
            if (literal < r.begin || literal % 4 != 0 || literal + 64 > r.end) return false;
            Piece& own = pieces.back();
            if (literal >= own.begin && literal < own.end) {
                own.end = std::max(own.end, literal + 64);
            } else {
                pieces.push_back({literal, literal + 64, 2});
            }
        }
    }
    for (const std::size_t field : {offsetof(E, direction), offsetof(E, axis), offsetof(E, offset)}) {
        if (!CheckShape(r, start, field, &pieces)) return false;
    }
    for (const std::size_t field : {offsetof(E, angle), offsetof(E, offsetScale)}) {
        if (!CheckParameter(r, start, field, ExprType::kScalar, false, kContextBytes, &pieces)) return false;
    }
    for (std::size_t field = offsetof(E, paramA); field < offsetof(E, patternSource); field += 4) {
        if (!CheckParameter(r, start, field, ExprType::kScalar, false, kContextBytes, &pieces)) return false;
    }
    if (!PiecesApart(pieces)) return false;
    return true;
}

namespace {

// A table of `count` record words that the word at `field` leads to, inside the region; -1 when it
// is not (0 entries need no table).
std::int64_t TableAt(const Region& r, std::int64_t item, std::size_t field, std::uint32_t count) {
    if (count == 0) return 0;
    const std::int64_t at = Target(r, item, field);
    if (at < 0 || at % 4 != 0 || at + 4 * std::int64_t{count} > r.end) return -1;
    return at;
}

}  // namespace

bool CheckContinuousEmitter(const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    using C = S_CONTINUOUS_EMITTER;
    const std::int64_t start = item;
    const std::int64_t end = RegionEnd(block, size, start);
    if (end - start < static_cast<std::int64_t>(sizeof(C))) return false;
    C c;
    std::memcpy(&c, block + start, sizeof c);
    // The frame follows hosts it is given at run time, never ones from the file.
    if (c.frame.builder != 0 || c.frame.hostA != nullptr || c.frame.hostB != nullptr) return false;
    if (c.block != 0 && start + static_cast<std::int64_t>(offsetof(C, block)) + c.block != 0) return false;
    const Region r{block, start + static_cast<std::int64_t>(sizeof(C)), end};
    // Each piece the emitter owns, by its bytes: none may lie over another, since the run time
    // writes into the shape and the operators (two table entries may name one operator).
    std::vector<Piece> pieces;
    const std::int64_t shape = Target(r, start, offsetof(C, shape));
    if (c.shape == 0 || shape < 0 || shape % 8 != 0 ||
        !CheckEmitterShape(block + shape, static_cast<std::size_t>(end - shape))) {
        return false;
    }
    // A reset calls through the shape's operations before it binds them: none may come from the file.
    auto unbound = [block](std::int64_t at) {
        std::uint64_t ops = 0;
        std::memcpy(&ops, block + at + offsetof(S_EMITTER_SHAPE, ops), sizeof ops);
        return ops == 0;
    };
    if (!unbound(shape)) return false;
    const std::uint32_t shapeSize = LoadWord(block + shape);
    pieces.push_back({shape, shape + shapeSize, 1});
    if (c.shapeTemplate != 0) {
        const std::int64_t copy = Target(r, start, offsetof(C, shapeTemplate));
        if (copy < 0 || copy % 8 != 0 || !CheckEmitterShape(block + copy, static_cast<std::size_t>(end - copy))) {
            return false;
        }
        // Copied over the shape by a reset: of its kind and size.
        if (LoadWord(block + copy) != shapeSize || LoadWord(block + copy + 4) != LoadWord(block + shape + 4) || !unbound(copy)) {
            return false;
        }
        if (copy != shape) pieces.push_back({copy, copy + shapeSize, 1});
    }
    const std::int64_t children = TableAt(r, start, offsetof(C, childTable), c.childCount);
    if (children < 0) return false;
    for (std::uint32_t i = 0; i < c.childCount; ++i) {
        const std::int64_t entry = children + 4 * std::int64_t{i};
        if (!IsItemOf(block, ParticleList::kBursts, entry + Offset(block + entry))) return false;
    }
    if (c.childCount > 0) pieces.push_back({children, children + 4 * std::int64_t{c.childCount}, 3});
    const std::int64_t operators = TableAt(r, start, offsetof(C, operatorTable), c.operatorCount);
    if (operators < 0) return false;
    if (c.operatorCount > 0) pieces.push_back({operators, operators + 4 * std::int64_t{c.operatorCount}, 4});
    // Operators write only the emitter's numbers, before its counts and record words.
    const S_OPERATOR_SCOPE scope{offsetof(C, childCount), sizeof(C), -1, false, -1};
    for (std::uint32_t i = 0; i < c.operatorCount; ++i) {
        const std::int64_t entry = operators + 4 * std::int64_t{i};
        const std::int64_t op = entry + Offset(block + entry);
        if (op < r.begin || op % 8 != 0 || op + 16 > end) return false;
        if (!CheckOperator(block + op, static_cast<std::size_t>(end - op), scope)) return false;
        pieces.push_back({op, op + LoadWord(block + op), 5});
    }
    return PiecesApart(pieces);
}

}  // namespace vhgl
