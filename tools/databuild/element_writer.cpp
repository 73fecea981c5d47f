/*
 * Turns one effect element, with the blocks it refers to, into a single run of bytes.
 * WriteElementItem lays down a fixed-size record first, with labels standing for blocks whose
 * positions are not yet known, then places those blocks behind it and lets the assembler resolve
 * the offsets. For group kinds it passes on to WriteGroupParts, which calls WriteElementItem again
 * for each child, so groups can nest. The builders at the end return byte strings in the form the
 * item's operator, frame, shape and volume-test fields carry. Operators, shapes and volume tests
 * begin with a zero word that is overwritten with their byte length once it is known.
 */
#include "tools/databuild/element_writer.h"

#include <array>
#include <cstring>

#include "tools/databuild/g1fx_writer.h"

namespace databuild {

namespace {

// Appends the low byte first by shifting, so the result does not depend on the host's byte order.
void Put32(std::string* s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Copies the bit pattern rather than converting the value: 1.0f becomes the word 0x3F800000.
void PutF(std::string* s, float v) {
    std::uint32_t w = 0;
    std::memcpy(&w, &v, sizeof w);
    Put32(s, w);
}
// Grows only: a string already at or past the given length is left as it is, so a later field
// would then land beyond its offset.
void Pad(std::string* s, std::size_t to) {
    while (s->size() < to) s->push_back('\0');
}
// Expects the first four bytes to be a placeholder, as Head writes them. Padding comes before
// measuring, so the stored size includes it and a record placed right behind stays on an 8-byte
// boundary.
void SetSize(std::string* op) {
    while (op->size() % 8 != 0) op->push_back('\0');
    const auto size = static_cast<std::uint32_t>(op->size());
    for (int i = 0; i < 4; ++i) (*op)[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
}
// The common 16-byte start of an operator. A negative dest such as -1 is kept as its two's
// complement word, 0xFFFFFFFF.
std::string Head(std::uint32_t kind, std::int32_t dest) {
    std::string op;
    Put32(&op, 0);
    Put32(&op, kind);
    Put32(&op, static_cast<std::uint32_t>(dest));
    Put32(&op, 0);
    return op;
}

// Lengths of the fixed part of each record, used both as the size word and as padding targets. For
// groups they are padding targets only, since a group's size word finally covers its nested parts
// too.
constexpr std::size_t kDrawingSize = 0x230;
constexpr std::size_t kMeshSize = 0x258;
constexpr std::size_t kTrailSize = 0x248;
constexpr std::size_t kParameterSize = 0x210;
constexpr std::size_t kGroupSize = 0x240;
constexpr std::size_t kPathGroupSize = 0x248;

}  // namespace

// Needed because WriteGroupParts and WriteElementItem call each other. It stands outside the
// unnamed namespace because a declaration inside would introduce a different function.
bool WriteElementItem(const ElementItem& e, std::string* out);

namespace {

// Writes the blocks that a group's fixed part already points to, so the labels must come from the
// same assembler and the conditions for placing them must match those under which the caller wrote
// offsets. Returns false as soon as a child cannot be written.
bool WriteGroupParts(const GroupParts& g, bool path, BlockAssembler::Label start,
                     const std::vector<BlockAssembler::Label>& subs, const std::vector<BlockAssembler::Label>& children,
                     const std::array<BlockAssembler::Label, 3>& tables, BlockAssembler::Label pathFrames,
                     BlockAssembler* a) {
    if (path && !g.frames.empty()) {
        a->AlignTo(8);
        a->Place(pathFrames);
        a->Bytes(g.frames);
    }
    // The middle entry is null because bursts are plain numbers with no label; the t == 1 branch
    // below must keep them away from this array.
    const std::vector<BlockAssembler::Label>* lists[3] = {&subs, nullptr, &children};
    for (int t = 0; t < 3; ++t) {
        const std::size_t n = t == 0 ? subs.size() : t == 1 ? g.bursts.size() : children.size();
        if (n == 0) continue;
        a->AlignTo(4);
        a->Place(tables[static_cast<std::size_t>(t)]);
        for (std::size_t i = 0; i < n; ++i) {
            if (t == 1) {
                // Burst 0 is stored as 1 and burst 4 as 5.
                a->U32(g.bursts[i] + 1);  // the block writer makes it a record word
            } else {
                a->OffsetTo((*lists[t])[i]);
            }
        }
    }
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const SubEmitterItem& s = g.subEmitters[i];
        a->AlignTo(8);
        a->Place(subs[i]);
        const auto shape = a->NewLabel();
        const auto records = a->NewLabel();
        // A shape's length need not be a multiple of 8, so the space it takes here is rounded up
        // separately, as the AlignTo after it does.
        std::size_t shapeBytes = s.shape.size();
        while (shapeBytes % 8 != 0) ++shapeBytes;
        // 40 is the ten header words below. A 92-byte shape takes 96 bytes, so with three bursts
        // the sum is 40 + 96 + 12 = 148, rounded to 152. This must stay equal to what the writes
        // and alignments below produce.
        std::size_t size = 40 + shapeBytes + 4 * s.bursts.size();
        while (size % 8 != 0) ++size;
        a->U32(static_cast<std::uint32_t>(size));
        // Sub-emitters of a kind 8 group get bit 0x200 in addition to their own flags.
        a->U32(s.flags | (path ? 0x200u : 0u));
        a->U32(static_cast<std::uint32_t>(s.bursts.size()));
        a->U32(s.slotIndex);
        a->OffsetTo(shape);
        if (s.bursts.empty()) {
            a->U32(0);
        } else {
            a->OffsetTo(records);
        }
        a->U32(0);
        // Refers back to the start of the element that holds this sub-emitter.
        a->OffsetTo(start);
        a->U32(0);  // the parent being served: run time
        a->U32(0);
        a->Place(shape);
        a->Bytes(s.shape);
        a->AlignTo(8);
        a->Place(records);
        for (const std::uint32_t burst : s.bursts) a->U32(burst + 1);
        a->AlignTo(8);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string child;
        // The child is finished in an assembler of its own, so its offsets are settled before its
        // bytes are copied. Starting it on a multiple of 8 keeps the alignment it was built with.
        if (!WriteElementItem(g.children[i], &child)) return false;
        a->AlignTo(8);
        a->Place(children[i]);
        a->Bytes(child);
    }
    return true;
}

}  // namespace

// The order of the writes is the layout: a word added or dropped shifts every field up to the next
// padding loop, and those loops cannot take back an overrun. An offset and the block it names are
// guarded by matching conditions, and an absent block is a zero word.
bool WriteElementItem(const ElementItem& e, std::string* out) {
    // The template's own header takes 32 bytes; a shorter one is refused before anything is
    // written to out.
    if (e.particleTemplate.size() < 32) return false;
    // Drawing kinds are 0-2, 4-7 and 9, and kinds 4-6 among them are also trails. Kinds 3 and 8
    // are groups, and whatever remains gets the short parameter layout.
    const bool drawing = e.kind <= 2 || (e.kind >= 4 && e.kind <= 9 && e.kind != 8);
    const bool trail = e.kind >= 4 && e.kind <= 6;
    const bool group = e.kind == 3 || e.kind == 8;
    const std::size_t itemSize =
        e.kind == 7 ? kMeshSize : trail || e.kind == 9 ? kTrailSize : drawing ? kDrawingSize : kParameterSize;
    BlockAssembler a;
    const auto start = a.NewLabel();
    a.Place(start);
    const auto thresholds = a.NewLabel();
    const auto numbers = a.NewLabel();
    const auto tmpl = a.NewLabel();
    const auto table = a.NewLabel();
    const auto frames = a.NewLabel();
    const auto volume = a.NewLabel();
    const auto program = a.NewLabel();
    const auto trailFrames = a.NewLabel();
    std::vector<BlockAssembler::Label> ops;
    for (std::size_t i = 0; i < e.operators.size(); ++i) ops.push_back(a.NewLabel());
    a.U32(static_cast<std::uint32_t>(itemSize));
    a.U32(e.kind);
    a.U32(e.flags);
    a.U32(e.rows);
    a.U32(e.columns);
    a.OffsetTo(tmpl);
    a.U32(0);  // the owner, filled in by the block writer
    if (e.program.empty()) {
        a.U32(0);  // no attribute program
    } else {
        a.OffsetTo(program);
    }
    // The slots start at 0x20, after eight words, so at most 78 of them fit before the fixed field
    // at 0x158.
    for (const std::int32_t offset : e.attributes) a.U32(static_cast<std::uint32_t>(offset));
    while (a.Size() < 0x158) a.U32(0);
    a.U32(0xFFFFFFFFu);  // not registered
    while (a.Size() < 0x200) a.U32(0);
    // The drawing kinds' tail starts with the frame animation; then, for every kind, the motion
    // controller (none for the other kinds), the operators and the layer flags.
    if (drawing) {
        // This extra word moves the following fields for drawing kinds: the operator count is at
        // 0x208 for them and at 0x204 for the others.
        if (e.frames.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(frames);
        }
    }
    const auto motion = a.NewLabel();
    // The same test guards the placing of the controller further down; the two must change
    // together.
    if ((drawing || group) && !e.motionController.empty()) {
        a.OffsetTo(motion);
    } else {
        a.U32(0);
    }
    a.U32(static_cast<std::uint32_t>(e.operators.size()));
    if (e.operators.empty()) {
        a.U32(0);
    } else {
        a.OffsetTo(table);
    }
    a.U32(e.layerFlags);
    if (drawing) {
        a.U32(0);  // no hooks
        a.U32(0);
        if (e.volumeTest.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(volume);
        }
    }
    while (a.Size() < (drawing ? kDrawingSize : kParameterSize)) a.U32(0);
    const GroupParts& g = e.group;
    std::vector<BlockAssembler::Label> subs, children;
    const auto groupTables = std::array<BlockAssembler::Label, 3>{a.NewLabel(), a.NewLabel(), a.NewLabel()};
    const auto pathFrames = a.NewLabel();
    // The group's part follows the 0x210 bytes shared with the parameter layout: the three counts
    // start at 0x218 and their table offsets at 0x228, in the order sub-emitters, bursts,
    // children.
    if (group) {
        for (std::size_t i = 0; i < g.subEmitters.size(); ++i) subs.push_back(a.NewLabel());
        for (std::size_t i = 0; i < g.children.size(); ++i) children.push_back(a.NewLabel());
        a.U32(0);  // +0x210 no volume test
        a.U32(0);
        a.U32(static_cast<std::uint32_t>(g.subEmitters.size()));
        a.U32(static_cast<std::uint32_t>(g.bursts.size()));
        a.U32(static_cast<std::uint32_t>(g.children.size()));
        a.U32(0);  // no force fields
        const std::size_t counts[3] = {g.subEmitters.size(), g.bursts.size(), g.children.size()};
        for (int t = 0; t < 3; ++t) {
            if (counts[t] == 0) {
                a.U32(0);
            } else {
                a.OffsetTo(groupTables[static_cast<std::size_t>(t)]);
            }
        }
        a.U32(0);
        a.U32(0);  // +0x238 no attachment descriptor
        a.U32(0);
        // Kind 8 adds eight bytes at 0x240, which is the difference between the two group sizes.
        if (e.kind == 8) {
            a.U16(g.pathFlags);
            a.U16(g.keyCount);
            if (g.frames.empty()) {
                a.U32(0);
            } else {
                a.OffsetTo(pathFrames);
            }
        }
        while (a.Size() < (e.kind == 8 ? kPathGroupSize : kGroupSize)) a.U32(0);
    }
    if (e.kind == 7) {
        for (const float v : e.mesh.extent) a.F32(v);
        a.F32(0.0f);
        a.U16(e.mesh.mode);
        // Only the numbers have their count stored, in 16 bits; the thresholds are written without
        // one.
        a.U16(static_cast<std::uint16_t>(e.mesh.numbers.size()));
        if (e.mesh.thresholds.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(thresholds);
        }
        if (e.mesh.numbers.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(numbers);
        }
        while (a.Size() < kMeshSize) a.U32(0);  // the container slot is the game's
    }
    if (trail) {
        a.U16(e.trail.flags);
        a.U16(e.trail.length);
        a.F32(e.trail.segmentTime);
        a.F32(e.trail.widthFade);
        a.F32(e.trail.stiffness);
        if (e.trail.frames.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(trailFrames);
        }
        while (a.Size() < kTrailSize) a.U32(0);
    }
    // Kind 9 shares the trails' record size but puts its fields at 0x240, and it can reuse the
    // trailFrames label because no element is both a trail and kind 9.
    if (e.kind == 9) {
        while (a.Size() < 0x240) a.U32(0);  // the current node is the game's
        a.U16(e.chain.flags);
        a.U16(e.chain.repeat);
        if (e.chain.frames.empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(trailFrames);
        }
    }
    a.AlignTo(8);
    a.Place(tmpl);
    // Works on a copy, so the caller's template stays unchanged. Its first word is replaced by the
    // padded length: a 36-byte template is written as 40 bytes with size 40.
    std::string t = e.particleTemplate;
    while (t.size() % 8 != 0) t.push_back('\0');
    const auto size = static_cast<std::uint32_t>(t.size());
    for (int i = 0; i < 4; ++i) t[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    a.Bytes(t);
    if (!e.operators.empty()) {
        a.AlignTo(8);
        a.Place(table);
        // The table keeps the order of e.operators, and each operator starts on an 8-byte boundary
        // behind it.
        for (const auto label : ops) a.OffsetTo(label);
        for (std::size_t i = 0; i < e.operators.size(); ++i) {
            a.AlignTo(8);
            a.Place(ops[i]);
            a.Bytes(e.operators[i]);
        }
    }
    if (!e.frames.empty()) {
        a.AlignTo(8);
        a.Place(frames);
        a.Bytes(e.frames);
    }
    if ((trail && !e.trail.frames.empty()) || (e.kind == 9 && !e.chain.frames.empty())) {
        a.AlignTo(8);
        a.Place(trailFrames);
        a.Bytes(trail ? e.trail.frames : e.chain.frames);
    }
    if (!e.volumeTest.empty()) {
        a.AlignTo(8);
        a.Place(volume);
        a.Bytes(e.volumeTest);
    }
    if ((drawing || group) && !e.motionController.empty()) {
        a.AlignTo(8);
        a.Place(motion);
        a.Bytes(e.motionController);
    }
    if (e.kind == 7 && !e.mesh.thresholds.empty()) {
        a.AlignTo(8);
        a.Place(thresholds);
        for (const float v : e.mesh.thresholds) a.F32(v);
    }
    if (e.kind == 7 && !e.mesh.numbers.empty()) {
        a.AlignTo(8);
        a.Place(numbers);
        for (const std::uint32_t v : e.mesh.numbers) a.U32(v);
    }
    if (!e.program.empty()) {
        a.Place(program);
        // A pair count, then each pair packed into one word; kinds and arguments are cut to 16
        // bits.
        a.U32(static_cast<std::uint32_t>(e.program.size()));
        for (const auto& [kind, argument] : e.program) {
            a.U16(static_cast<std::uint16_t>(kind));
            a.U16(static_cast<std::uint16_t>(argument));
        }
    }
    if (group && !WriteGroupParts(g, e.kind == 8, start, subs, children, groupTables, pathFrames, &a)) return false;
    a.AlignTo(8);
    if (!a.Finish(out)) return false;
    if (group) {
        // A group's record reaches over what it holds: its sub-emitters and children.
        const auto size = static_cast<std::uint32_t>(out->size());
        // Replaces the kParameterSize written as the first word, because the full length is known
        // only after Finish.
        std::memcpy(out->data(), &size, sizeof size);
    }
    return true;
}

// Gives 44 bytes: a 16-byte head with the kind at byte 4, then exactly seven floats. Parameters
// not given become 0 and any beyond the seventh are dropped.
std::string AnimatorBytes(std::uint8_t kind, const std::vector<float>& parameters) {
    std::string s;
    Put32(&s, 0);
    s.push_back(static_cast<char>(kind));
    Pad(&s, 16);
    for (std::size_t i = 0; i < 7; ++i) PutF(&s, i < parameters.size() ? parameters[i] : 0.0f);
    return s;
}

// The animator starts at byte 32. With the 44 bytes of AnimatorBytes that makes 76, padded to a
// stored size of 80.
std::string AnimatorOperator(std::uint32_t kind, std::int32_t dest, std::int32_t source, std::int32_t life,
                             std::int32_t extra, float loopPeriod, const std::string& animator) {
    std::string op = Head(kind, dest);
    Put32(&op, static_cast<std::uint32_t>(source));
    Put32(&op, static_cast<std::uint32_t>(life));
    Put32(&op, static_cast<std::uint32_t>(extra));
    PutF(&op, loopPeriod);
    op += animator;
    SetSize(&op);
    return op;
}

// Pulses are written in the order given, without sorting. Each adds 8 bytes to the 32 before them,
// so two pulses give 48 and no padding is needed.
std::string PulseOperator(std::uint32_t kind, std::int32_t dest, std::int32_t source, std::int32_t life, float period,
                          const std::vector<std::pair<float, float>>& pulses) {
    std::string op = Head(kind, dest);
    Put32(&op, static_cast<std::uint32_t>(source));
    Put32(&op, static_cast<std::uint32_t>(life));
    PutF(&op, period);
    Put32(&op, static_cast<std::uint32_t>(pulses.size()));
    for (const auto& [time, value] : pulses) {
        PutF(&op, time);
        PutF(&op, value);
    }
    SetSize(&op);
    return op;
}

// The words start at byte 28, so an even number of them needs four bytes of padding: two words end
// at 36 and the stored size is 40.
std::string ExpressionOperator(std::uint32_t kind, std::int32_t dest, std::uint32_t valueKind,
                               const std::vector<std::uint32_t>& words) {
    std::string op = Head(kind, dest);
    Put32(&op, 0);
    Put32(&op, valueKind);
    Put32(&op, 0);
    for (const std::uint32_t w : words) Put32(&op, w);
    SetSize(&op);
    return op;
}

// The nested operator sits whole at byte 16, with its own size word. Wrapping a 32-byte operator
// gives an outer size of 48.
std::string WrapperOperator(std::uint32_t kind, std::int32_t dest, const std::string& nested) {
    std::string op = Head(kind, dest);
    op += nested;
    SetSize(&op);
    return op;
}

std::string FadedAlphaOperator(std::int32_t dest) {
    std::string op = Head(27, dest);
    Pad(&op, 32);
    SetSize(&op);
    return op;
}

// There is no size word here: 16 bytes of head, then 16 for each rectangle. Mode 4 ignores speed,
// and the other modes ignore the scroll values.
std::string TextureFrames(std::uint32_t mode, float speed, const std::vector<std::array<float, 4>>& frames,
                          std::int16_t scrollU, std::int16_t scrollV) {
    std::string s;
    Put32(&s, mode);
    Put32(&s, 0);
    if (mode == 4) {
        // The casts to 16 bits stop a negative u from spreading its sign into v's half: u = -1 and
        // v = 2 give 0x0002FFFF.
        Put32(&s, static_cast<std::uint16_t>(scrollU) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(scrollV)) << 16));
    } else {
        PutF(&s, speed);
    }
    Put32(&s, static_cast<std::uint32_t>(frames.size()));
    for (const auto& f : frames) {
        for (const float v : f) PutF(&s, v);
    }
    return s;
}

// The parameters follow 16 bytes of head and 64 of matrix. Kinds below 11 get the count in the
// table, filled up with zeros or cut short; kinds from 12 on keep what they are given. The size is
// exact, not rounded: kind 0 gives 80 + 44 = 124.
std::string ShapeRecord(std::uint32_t kind, const std::array<float, 16>& matrix, const std::vector<float>& parameters) {
    static constexpr int kParams[12] = {11, 3, 8, 7, 7, 2, 4, 7, 3, 1, 0, 0};
    const std::size_t count = kind < 12 ? static_cast<std::size_t>(kParams[kind]) : parameters.size();
    std::string s;
    Put32(&s, 0);
    Put32(&s, kind);
    Put32(&s, 0);  // the operations, bound at reset
    Put32(&s, 0);
    for (const float v : matrix) PutF(&s, v);
    if (kind == 11) {
        // Kind 11 ignores its parameters and has 72 zero bytes after the matrix instead.
        Pad(&s, 152);
    } else {
        for (std::size_t i = 0; i < count; ++i) PutF(&s, i < parameters.size() ? parameters[i] : 0.0f);
    }
    const auto size = static_cast<std::uint32_t>(s.size());
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return s;
}

// The frame starts at byte 16 and spans 240 bytes, the last four words being its hosts and nodes.
// The matrix follows at 256 and the shape at 384. A 92-byte shape brings the record to 476, stored
// as 480.
std::string VolumeTestRecord(std::uint32_t kind, std::uint32_t stepMask, const VolumeTestFrame& frame,
                             const std::array<float, 16>& frameToTest, const std::string& shape) {
    std::string s;
    Put32(&s, 0);
    Put32(&s, kind);
    Put32(&s, stepMask);
    Put32(&s, 0);
    // The frame: size, builder 0 and its mode word, no references yet; its matrices and hosts are
    // filled at run time.
    Put32(&s, 240);
    // The mode word goes in the upper half; the lower half stays zero.
    Put32(&s, static_cast<std::uint32_t>(frame.modeWord) << 16);
    Pad(&s, 16 + 224);
    Put32(&s, static_cast<std::uint32_t>(frame.hostSlotA));
    Put32(&s, static_cast<std::uint32_t>(frame.nodeA));
    Put32(&s, static_cast<std::uint32_t>(frame.hostSlotB));
    Put32(&s, static_cast<std::uint32_t>(frame.nodeB));
    for (const float v : frameToTest) PutF(&s, v);
    Pad(&s, 384);
    s += shape;
    SetSize(&s);
    return s;
}

}  // namespace databuild
