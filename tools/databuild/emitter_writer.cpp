/*
 * Turns burst and continuous emitters into byte strings in which a fixed-size record is followed
 * by its variable parts. Both writers start from zero-filled bytes, put the plain words at their
 * offsets, then append each parameter, shape or table and store in a record word how far away it
 * lies. A burst's expressions have to assemble, so its writer can fail with a reason; the
 * continuous one has no failure path.
 */
#include "tools/databuild/emitter_writer.h"

#include <cstring>
#include <vector>

#include "engine/effect/effect_expression.h"
#include "tools/databuild/fx_expression.h"

namespace databuild {

namespace {

constexpr std::size_t kRecordSize = 160;

// The argument's type decides how many bytes are written, two for a std::uint16_t and four for a
// float, so it must match the field exactly. The range must already lie inside the string.
template <typename T>
void Put(std::string* s, std::size_t at, T v) {
    std::memcpy(s->data() + at, &v, sizeof v);
}

// Appends a record, 8-aligned, and points the word at `field` to it.
void Attach(std::string* s, std::size_t field, const std::string& record) {
    // Padding comes before the offset is taken, because the word holds the distance from itself to
    // the record's first byte. With 172 bytes written and field 40, the string grows to 176 and
    // the word becomes 136.
    s->resize((s->size() + 7) & ~std::size_t{7}, '\0');
    Put(s, field, static_cast<std::int32_t>(s->size() - field));
    s->append(record);
}

bool Parameter(std::string* s, std::size_t field, vhgl::ExprType type, const std::string& text, std::string* error) {
    std::vector<std::uint32_t> words;
    const std::uint32_t kind = type == vhgl::ExprType::kMatrix ? vhgl::kMatrixParameterKind : 0;
    if (!AssembleParameterRecord(type, kind, text, &words, error)) return false;
    Attach(s, field, std::string(reinterpret_cast<const char*>(words.data()), 4 * words.size()));
    return true;
}

bool IsScalarField(std::uint32_t field) {
    return field == 52 || field == 60 || (field >= 64 && field <= 104 && field % 4 == 0);
}

}  // namespace

bool WriteBurstEmitter(const BurstEmitterItem& e, std::string* out, std::string* error) {
    std::string s(kRecordSize, '\0');
    Put(&s, 4, e.flags);
    Put(&s, 8, e.patternOffset);
    Put(&s, 12, e.patternRange);
    Put(&s, 24, e.frameBase);
    Put(&s, 28, e.frameRange);
    // Element 5 with child 2 gives 6 | 3 << 16 = 0x30006; the defaults of -1 give 0 in both
    // halves.
    Put(&s, 32, static_cast<std::int32_t>(e.targetElement + 1) | static_cast<std::int32_t>((e.targetChild + 1) << 16));
    Put(&s, 112, e.velocityInheritance);
    Put(&s, 124, 1.0f);
    if (!Parameter(&s, 36, vhgl::ExprType::kScalar, e.count, error)) return false;
    if (!e.placement.empty() && !Parameter(&s, 40, vhgl::ExprType::kMatrix, e.placement, error)) return false;
    // The colour multipliers are 1 unless given.
    std::map<std::uint32_t, std::string> scalars = e.scalars;
    // emplace keeps an entry that the caller supplied, so a default lands just in the missing
    // ones.
    for (std::uint32_t field = 92; field <= 104; field += 4) scalars.emplace(field, "lit 1.0");
    for (const auto& [field, text] : scalars) {
        if (!IsScalarField(field)) {
            *error = "no scalar parameter at " + std::to_string(field);
            return false;
        }
        if (!Parameter(&s, field, vhgl::ExprType::kScalar, text, error)) return false;
    }
    for (const auto& [field, shape] : e.shapes) {
        if (field != 44 && field != 48 && field != 56) {
            *error = "no shape at " + std::to_string(field);
            return false;
        }
        Attach(&s, field, shape);
    }
    // Every failure has returned by now, so *out changes on success alone.
    s.resize((s.size() + 7) & ~std::size_t{7}, '\0');
    *out = std::move(s);
    return true;
}

std::string WriteContinuousEmitter(const ContinuousEmitterItem& e) {
    std::string s(kContinuousEmitterSize, '\0');
    Put(&s, 0, static_cast<std::uint32_t>(kContinuousEmitterSize));
    Put(&s, 4, e.flags | 0x10u);
    for (std::size_t i = 0; i < 12; ++i) {
        Put(&s, 12 + 4 * i, e.variables[i]);
        Put(&s, 60 + 4 * i, e.variables[i]);
    }
    Put(&s, 108, e.rate);
    Put(&s, 112, e.rate);
    Put(&s, 120, static_cast<std::uint32_t>(e.children.size()));
    // The frame: 240 bytes, two-node, at rest at the identity until its hosts are looked up.
    Put(&s, 160, std::uint32_t{240});
    Put(&s, 166, e.frameMode);
    Put(&s, 168, std::uint32_t{1});
    for (std::size_t m = 0; m < 3; ++m) {
        // The matrices start at 176, 240 and 304, and a step of 20 bytes walks a 4x4 diagonal. The
        // first two become the identity, the third stays zero.
        for (std::size_t i = 0; i < 4; ++i) Put(&s, 176 + 64 * m + 20 * i, m < 2 ? 1.0f : 0.0f);
    }
    Put(&s, 384, e.hostSlotA);
    Put(&s, 388, e.nodeA);
    Put(&s, 392, e.hostSlotB);
    Put(&s, 396, e.nodeB);
    Attach(&s, 128, e.shape);
    if (!e.children.empty()) {
        std::string table;
        for (const int child : e.children) {
            const auto entry = static_cast<std::int32_t>(child + 1);
            table.append(reinterpret_cast<const char*>(&entry), sizeof entry);
        }
        Attach(&s, kContinuousChildTableWord, table);
    }
    s.resize((s.size() + 7) & ~std::size_t{7}, '\0');
    return s;
}

}  // namespace databuild
