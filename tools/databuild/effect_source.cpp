/*
 * Turns the line-based text source of effects into G1fx files and packs those files into one
 * entry. ParseEffectSource reads the source once, hands lines inside an element, burst emitter or
 * continuous emitter to ElementLine, BurstLine or EmitterLine, and collects the results in Effect
 * records. After the last line a second pass resolves the references between elements, bursts and
 * emitters, serializes them into particle blocks and checks the blocks with the engine's own test.
 * Order matters in the source: an expression comes before the lines that name it, and a line
 * belongs to the section opened most recently. BuildEffectsEntry runs this for a list of source
 * files and numbers the packed items by their position.
 */
#include "tools/databuild/effect_source.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/file.h"
#include "engine/effect/particle_effect.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/element_writer.h"
#include "tools/databuild/motion_source.h"
#include "tools/databuild/emitter_writer.h"
#include "tools/databuild/fx_expression.h"

namespace databuild {

namespace {

// The shape a continuous emitter starts with, so one without an emitter-shape line still has a
// shape record to write.
constexpr std::uint32_t kPointShapeKind = 10;

// An element as it is being read. The wrappers live here and not in the item because they are
// unfinished: ElementLine empties the list when an operator arrives, and ParseEffectSource refuses
// an element whose list is not empty at the end.
struct Element {
    ElementItem item;
    std::vector<std::string> wrappers;  // wrapper heads waiting for the operator they hold
};

// One "particles" section while its lines are read. The three flags choose which part receives the
// next line; the section openers set them together so that at most one is true, and with none set
// the lines go to the last element.
struct Effect {
    // Holds the matrix and timing from the start, but its block bytes are filled in only by the
    // second pass of ParseEffectSource.
    G1fxEffect record;
    // Fade and warm-up settings go in directly while reading; its three lists stay empty until the
    // second pass: 0 takes continuous emitters, 1 burst emitters, 2 elements.
    ParticleBlock block;
    // Order is meaningful: burst lines name an element by its position here, counted from 1 in the
    // source and from 0 in memory.
    std::vector<Element> elements;
    // The children of the groups: the group's index among the elements, the child.
    std::vector<std::pair<std::size_t, Element>> children;
    // Kept in source order, because the "children" lines of continuous emitters refer to bursts by
    // position.
    std::vector<BurstEmitterItem> bursts;
    std::vector<ContinuousEmitterItem> emitters;
    bool inBurst = false;    // the lines go to the last burst emitter, not the last element
    bool inEmitter = false;  // the lines go to the last continuous emitter
    bool inChild = false;    // the lines go to the last group's last child
};

// Accepts the word only if strtof consumes it to its end, so "1.5x" and an empty word are refused.
// *out is written even on failure, so callers have to look at the result first.
bool Number(const std::string& word, float* out) {
    char* end = nullptr;
    *out = std::strtof(word.c_str(), &end);
    return !word.empty() && end != nullptr && *end == '\0';
}

// Base 0 lets the source write 0x1F as well as 31, and also makes a leading zero octal: "010"
// reads as 8. The minus sign is refused explicitly because strtoul would accept "-1" and wrap it
// to a huge value. Range limits are left to the callers.
bool Whole(const std::string& word, unsigned long* out) {
    char* end = nullptr;
    *out = std::strtoul(word.c_str(), &end, 0);
    return !word.empty() && word[0] != '-' && end != nullptr && *end == '\0';
}

// Reads from the given word to the end of the line and appends to *out without clearing it. An
// empty range succeeds, so a caller that needs a certain count checks the line's word count or the
// size of *out itself.
bool Numbers(const std::vector<std::string>& w, std::size_t from, std::vector<float>* out) {
    for (std::size_t i = from; i < w.size(); ++i) {
        float v = 0;
        if (!Number(w[i], &v)) return false;
        out->push_back(v);
    }
    return true;
}

// Reads a signed value from -1 to 0xFFFF, in decimal, hex or octal. Whole cannot serve here
// because it refuses the minus sign that -1 needs.
bool Offset(const std::string& word, std::int32_t* out) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || end == nullptr || *end != '\0' || v < -1 || v > 0xFFFF) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

// Unlike Numbers this reads exactly count words and ignores what follows them, so operator lines
// can carry other values after their offsets. The results are appended, which lets a caller add a
// further offset behind them.
bool Offsets(const std::vector<std::string>& w, std::size_t from, std::size_t count, std::vector<std::int32_t>* out) {
    if (w.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i) {
        std::int32_t v = 0;
        if (!Offset(w[i], &v)) return false;
        out->push_back(v);
    }
    return true;
}

// Maps a source name to the kind number stored in the item. The numbers come partly from table
// positions, so reordering a table changes the output: "ribbon" is at index 2 of the trail table
// and gives 4 + 2 = 6. An unknown name returns false and leaves *kind alone.
bool ElementKindNamed(const std::string& name, std::uint32_t* kind) {
    static const char* const kNames[] = {"billboard", "rotated", "quad"};
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (name == kNames[k]) {
            *kind = k;
            return true;
        }
    }
    if (name == "mesh") {
        *kind = 7;
        return true;
    }
    static const char* const kTrails[] = {"trail", "line-trail", "ribbon"};
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (name == kTrails[k]) {
            *kind = 4 + k;
            return true;
        }
    }
    if (name == "group" || name == "path-group" || name == "chain") {
        *kind = name == "group" ? 3 : name == "path-group" ? 8 : 9;
        return true;
    }
    if (name == "parameter-a" || name == "parameter-b") {
        *kind = name == "parameter-a" ? 10 : 11;
        return true;
    }
    return false;
}

// frames <mode> <speed> rectangles...; mode 4: frames 4 <scroll u> <scroll v> rectangles... (the
// words after the key); false when they are not such a record.
bool FrameRecord(const std::vector<std::string>& w, std::string* out) {
    unsigned long mode = 0;
    std::vector<float> numbers;
    // The size test runs first so that w[1] exists. Everything after the mode is read as one flat
    // list of numbers, which is split into head and rectangles below.
    if (w.size() < 3 || !Whole(w[1], &mode) || mode > 4 || !Numbers(w, 2, &numbers)) return false;
    // Mode 4 has two leading numbers instead of one. "frames 0 12 0 0 0.5 0.5" gives five numbers:
    // one for the head and four for a single rectangle. The same rectangle in mode 4 needs six
    // numbers.
    const std::size_t head = mode == 4 ? 2 : 1;
    // At least one rectangle is required, and the numbers behind the head must divide into groups
    // of four. Testing the minimum size first also keeps the subtraction from going below zero.
    if (numbers.size() < head + 4 || (numbers.size() - head) % 4 != 0) return false;
    std::vector<std::array<float, 4>> rects;
    for (std::size_t i = head; i < numbers.size(); i += 4) {
        rects.push_back({numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]});
    }
    *out = mode == 4 ? TextureFrames(4, 0.0f, rects, static_cast<std::int16_t>(numbers[0]),
                                     static_cast<std::int16_t>(numbers[1]))
                     : TextureFrames(static_cast<std::uint32_t>(mode), numbers[0], rects);
    return true;
}

// Returns null when the name is unknown. The pointer leads into the vector itself, so it must be
// used before another expression is added, since growth may move the entries. Callers use it
// within the line being read.
const EffectExpression* Named(const std::vector<EffectExpression>& named, const std::string& name) {
    const EffectExpression* found = nullptr;
    for (const EffectExpression& x : named) {
        if (x.name == name) found = &x;
    }
    return found;
}

// Writes raw bytes into the record and grows it with zeros when the value reaches past the end. A
// record of 64 bytes given four bytes at offset 64 becomes 68 bytes long.
void PutTemplate(std::string* t, std::size_t at, const void* value, std::size_t width) {
    if (t->size() < at + width) t->resize(at + width, '\0');
    // For u8 and u16 the caller passes a 32-bit word and a smaller width, so the first bytes
    // copied have to be the low ones; this counts on a little-endian build machine.
    std::memcpy(t->data() + at, value, width);
}

// One line inside an element; false with the reason in *why.
bool ElementLine(Element& e, const std::vector<std::string>& w, const std::vector<EffectExpression>& named,
                 std::string* why) {
    const std::string& key = w[0];
    ElementItem& item = e.item;
    unsigned long v = 0;
    std::string op;
    if (key == "motion") return ParseMotionController(w, &item.motionController, why);
    if (key == "element-flags" || key == "layer") {
        if (w.size() != 2 || !Whole(w[1], &v) || v > 0xFFFFFFFFul) return *why = key + " <bits>", false;
        (key == "layer" ? item.layerFlags : item.flags) = static_cast<std::uint32_t>(v);
        return true;
    }
    if (key == "pages") {
        unsigned long columns = 0;
        if (w.size() != 3 || !Whole(w[1], &v) || !Whole(w[2], &columns) || v * columns > 0xFFFF) {
            return *why = "pages <rows> <columns>", false;
        }
        item.rows = static_cast<std::uint32_t>(v);
        item.columns = static_cast<std::uint32_t>(columns);
        return true;
    }
    if (key == "record") {
        // Resizing keeps the bytes that earlier template lines wrote, up to the new size, and adds
        // zeros when growing. A smaller size cuts off what lies beyond it.
        if (w.size() != 2 || !Whole(w[1], &v) || v < 32 || v > 4096 || v % 8 != 0) {
            return *why = "record <bytes, 32-4096, a multiple of 8>", false;
        }
        item.particleTemplate.resize(v, '\0');
        return true;
    }
    if (key == "template") {
        unsigned long at = 0;
        // The first 32 bytes cannot be set from the source. The upper limit of 4092 lets a
        // four-byte value end exactly at 4096, the largest size a record line accepts.
        if (w.size() != 4 || !Whole(w[2], &at) || at < 32 || at > 4092) {
            return *why = "template u8|u16|u32|f32 <offset from 32> <value>", false;
        }
        if (w[1] == "f32") {
            float f = 0;
            if (!Number(w[3], &f)) return *why = "template f32 <offset> <number>", false;
            PutTemplate(&item.particleTemplate, at, &f, 4);
            return true;
        }
        // A width of 0 marks an unknown type name and is refused in the next test.
        const std::size_t width = w[1] == "u8" ? 1 : w[1] == "u16" ? 2 : w[1] == "u32" ? 4 : 0;
        // The shift finds values too big for the field: for u8, 300 >> 8 is 1 and is refused,
        // while 255 >> 8 is 0 and passes. The test is limited to widths below four.
        if (width == 0 || !Whole(w[3], &v) || (width < 4 && v >> (8 * width) != 0)) {
            return *why = "template u8|u16|u32|f32 <offset> <value>", false;
        }
        const auto word = static_cast<std::uint32_t>(v);
        PutTemplate(&item.particleTemplate, at, &word, width);
        return true;
    }
    if (key == "attribute") {
        std::int32_t offset = 0;
        // The slot is checked against the array's size before it is used as an index below. An
        // offset of -1 is accepted too.
        if (w.size() != 3 || !Whole(w[1], &v) || v >= kElementAttributeSlots || !Offset(w[2], &offset)) {
            return *why = "attribute <slot 0-75> <offset or -1>", false;
        }
        item.attributes[v] = offset;
        return true;
    }
    if (key == "frames" || key == "trail-frames") {
        // frames <mode 0-4> <speed> <left top right bottom>...; trail-frames: the trail kinds'
        // second animation.
        if (!FrameRecord(w, key == "frames" ? &item.frames : &item.trail.frames)) {
            return *why = key + " <mode 0-4> <speed> <left top right bottom>...", false;
        }
        return true;
    }
    if (key == "meshes") {
        // meshes <half extents x y z> <mode 0-5> <n> <n + 1 thresholds> <n mesh numbers>
        std::vector<float> f;
        unsigned long mode = 0, n = 0;
        // Numbers reads to the end of its vector, so it gets a copy of the first four words and
        // stops after the three extents. The count n is limited before it enters the size formula.
        // With n = 2 the line needs 6 + 4 + 1 = 11 words: thresholds at 6 to 8, mesh numbers at 9
        // and 10.
        if (w.size() < 6 || !Numbers({w.begin(), w.begin() + 4}, 1, &f) || !Whole(w[4], &mode) || mode > 5 ||
            !Whole(w[5], &n) || n > 0xFFFF || w.size() != 6 + 2 * n + 1) {
            return *why = "meshes <x y z> <mode 0-5> <n> <n + 1 thresholds> <n mesh numbers>", false;
        }
        item.mesh.extent = {f[0], f[1], f[2]};
        item.mesh.mode = static_cast<std::uint16_t>(mode);
        // Clearing first makes a second meshes line replace the earlier lists instead of extending
        // them.
        item.mesh.thresholds.clear();
        item.mesh.numbers.clear();
        for (std::size_t i = 6; i < 6 + n + 1; ++i) {
            float t = 0;
            if (!Number(w[i], &t)) return *why = "meshes: a threshold is not a number", false;
            item.mesh.thresholds.push_back(t);
        }
        for (std::size_t i = 6 + n + 1; i < w.size(); ++i) {
            if (!Whole(w[i], &v) || v > 0xFFFFFFFFul) return *why = "meshes: a mesh number is not whole", false;
            item.mesh.numbers.push_back(static_cast<std::uint32_t>(v));
        }
        return true;
    }
    if (key == "trail") {
        // trail <flags> <points 1-255> <seconds between points> <fade rate> <stiffness>
        unsigned long points = 0;
        std::vector<float> f;
        // With exactly six words, Numbers from word 3 yields exactly three values, so f[0] to f[2]
        // exist below.
        if (w.size() != 6 || !Whole(w[1], &v) || v > 0xFFFF || !Whole(w[2], &points) || points == 0 ||
            points > 255 || !Numbers(w, 3, &f)) {
            return *why = "trail <flags> <points 1-255> <seconds between points> <fade rate> <stiffness>", false;
        }
        item.trail.flags = static_cast<std::uint16_t>(v);
        item.trail.length = static_cast<std::uint16_t>(points);
        item.trail.segmentTime = f[0];
        item.trail.widthFade = f[1];
        item.trail.stiffness = f[2];
        return true;
    }
    if (key == "sub-emitter") {
        // sub-emitter <flags> <parent's slot> <shape kind 0-10> <the shape's parameters>...
        unsigned long slot = 0, shape = 0;
        std::vector<float> p;
        if (w.size() < 4 || !Whole(w[1], &v) || v > 0x1FF || !Whole(w[2], &slot) || slot > 255 ||
            !Whole(w[3], &shape) || shape > 10 || !Numbers(w, 4, &p) || p.size() > 11) {
            return *why = "sub-emitter <flags> <slot> <shape kind 0-10> <parameters>...", false;
        }
        // Added only after the whole line has been accepted. Later sub-bursts lines apply to this
        // entry until another sub-emitter line adds a new one.
        SubEmitterItem& sub = item.group.subEmitters.emplace_back();
        sub.flags = static_cast<std::uint32_t>(v);
        sub.slotIndex = static_cast<std::uint32_t>(slot);
        sub.shape = ShapeRecord(static_cast<std::uint32_t>(shape), kIdentity16, p);
        return true;
    }
    if (key == "sub-bursts") {
        // sub-bursts <burst numbers, 1 for the first>...: what the last sub-emitter fires
        if (w.size() < 2 || item.group.subEmitters.empty()) return *why = "sub-bursts <burst>... after a sub-emitter", false;
        // The source counts bursts from 1 and the item from 0, so "sub-bursts 1 3" adds 0 and 2.
        // Several such lines after one sub-emitter add up.
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!Whole(w[i], &v) || v == 0 || v > 1000) return *why = "sub-bursts <burst numbers from 1>", false;
            item.group.subEmitters.back().bursts.push_back(static_cast<std::uint32_t>(v - 1));
        }
        return true;
    }
    if (key == "path") {
        // path <flags> <spline keys>
        unsigned long keys = 0;
        if (w.size() != 3 || !Whole(w[1], &v) || v > 0xFFFF || !Whole(w[2], &keys) || keys > 0xFFFF) {
            return *why = "path <flags> <spline keys>", false;
        }
        item.group.pathFlags = static_cast<std::uint16_t>(v);
        item.group.keyCount = static_cast<std::uint16_t>(keys);
        return true;
    }
    if (key == "path-frames") {
        if (!FrameRecord(w, &item.group.frames)) return *why = "path-frames <mode 0-4> <speed> <rectangles>...", false;
        return true;
    }
    if (key == "chain") {
        // chain <flags (subdivisions in the high byte)> <repeat>
        unsigned long repeat = 0;
        if (w.size() != 3 || !Whole(w[1], &v) || v > 0xFFFF || !Whole(w[2], &repeat) || repeat > 0xFFFF) {
            return *why = "chain <flags> <repeat>", false;
        }
        item.chain.flags = static_cast<std::uint16_t>(v);
        item.chain.repeat = static_cast<std::uint16_t>(repeat);
        return true;
    }
    if (key == "program") {
        // program (<kind> <argument>)...: the attribute program's entries, in order.
        if (w.size() < 3 || w.size() % 2 != 1) return *why = "program <kind> <argument>...", false;
        // A second program line replaces the first one; entries are not merged.
        item.program.clear();
        for (std::size_t i = 1; i < w.size(); i += 2) {
            unsigned long kind = 0, argument = 0;
            if (!Whole(w[i], &kind) || kind > 19 || !Whole(w[i + 1], &argument) || argument > 75) {
                return *why = "program <kind 0-19> <argument 0-75>...", false;
            }
            item.program.emplace_back(static_cast<std::int16_t>(kind), static_cast<std::int16_t>(argument));
        }
        return true;
    }
    if (key == "volume-test") {
        // volume-test <kind 0-4> <step mask> <shape kind 0-10> <the shape's parameters>...
        unsigned long mask = 0, shape = 0;
        std::vector<float> p;
        if (w.size() < 4 || !Whole(w[1], &v) || v > 4 || !Whole(w[2], &mask) || mask > 0xFFFFFFFFul ||
            !Whole(w[3], &shape) || shape > 10 || !Numbers(w, 4, &p) || p.size() > 11) {
            return *why = "volume-test <kind 0-4> <step mask> <shape kind 0-10> <parameters>...", false;
        }
        // The test's frame follows the container, so its shape stands where the effect is placed.
        const VolumeTestFrame followContainer{0x111, 0, 0, -1, 0};
        item.volumeTest = VolumeTestRecord(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(mask),
                                           followContainer, kIdentity16, ShapeRecord(static_cast<std::uint32_t>(shape), kIdentity16, p));
        return true;
    }
    // From here on the keys concern operators. The vector gathers the offsets of the current line
    // in the order they are read.
    std::vector<std::int32_t> o;
    if (key == "wrap") {
        // wrap <kind> <dest>: the next operator is held by this wrapper.
        if (w.size() != 3 || !Whole(w[1], &v) || v > 28 || !Offsets(w, 2, 1, &o)) {
            return *why = "wrap <kind> <dest>", false;
        }
        // Only a head with an empty body is stored, as the operator it will hold is not known yet.
        // Lines that merely set values may stand between a wrap and its operator, because they
        // return before the wrappers are touched.
        e.wrappers.push_back(WrapperOperator(static_cast<std::uint32_t>(v), o[0], ""));
        return true;
    }
    if (key == "animate") {
        // animate <kind> <dest> <source> <life> <extra> <period> <animator kind> <parameters>...
        std::vector<float> p;
        unsigned long animator = 0;
        // The tests run left to right, so the separate Offset call lands in o[3], behind the three
        // offsets read just before. For "animate 3 16 20 24 -1 ..." the vector becomes 16, 20, 24,
        // -1.
        if (w.size() < 8 || !Whole(w[1], &v) || v > 12 || !Offsets(w, 2, 3, &o) || !Offset(w[5], &o.emplace_back()) ||
            !Whole(w[7], &animator) || animator > 11 || !Numbers(w, 8, &p) || p.size() > 7) {
            return *why = "animate <kind> <dest> <source> <life> <extra> <period> <animator 0-11> <up to 7 numbers>", false;
        }
        float period = 0;
        (void)Number(w[6], &period);
        op = AnimatorOperator(static_cast<std::uint32_t>(v), o[0], o[1], o[2], o[3], period,
                              AnimatorBytes(static_cast<std::uint8_t>(animator), p));
    } else if (key == "pulses") {
        // pulses <kind> <dest> <source> <life> <period> (<time> <value>)...
        std::vector<float> p;
        float period = 0;
        // The numbers after the period must pair up as time and value. With "0 1 0.5 0" the pairs
        // are (0, 1) and (0.5, 0); an odd count is refused, so p[i + 1] below always exists.
        if (w.size() < 6 || !Whole(w[1], &v) || !Offsets(w, 2, 3, &o) || !Number(w[5], &period) ||
            !Numbers(w, 6, &p) || p.size() % 2 != 0) {
            return *why = "pulses <kind> <dest> <source> <life> <period> <time value>...", false;
        }
        std::vector<std::pair<float, float>> pairs;
        for (std::size_t i = 0; i < p.size(); i += 2) pairs.emplace_back(p[i], p[i + 1]);
        op = PulseOperator(static_cast<std::uint32_t>(v), o[0], o[1], o[2], period, pairs);
    } else if (key == "compute") {
        // compute <kind> <dest> <expression name>
        if (w.size() != 4 || !Whole(w[1], &v) || !Offsets(w, 2, 1, &o)) {
            return *why = "compute <kind> <dest> <expression name>", false;
        }
        // The search covers expressions defined so far, which is why the definition has to stand
        // above this line in the source.
        const EffectExpression* found = Named(named, w[3]);
        if (found == nullptr) return *why = "no expression named " + w[3] + " before this line", false;
        // Operators take the assembled words, whereas burst emitters keep the expression's text. A
        // matrix expression also passes 2 instead of 0 as the third argument.
        op = ExpressionOperator(static_cast<std::uint32_t>(v), o[0], found->type == vhgl::ExprType::kMatrix ? 2 : 0,
                                found->words);
    } else if (key == "faded-alpha") {
        if (w.size() != 2 || !Offsets(w, 1, 1, &o)) return *why = "faded-alpha <dest>", false;
        op = FadedAlphaOperator(o[0]);
    } else {
        return *why = "unknown element line \"" + key + "\"", false;
    }
    // Takes wrappers from the back, so the wrap line nearest to the operator ends up innermost.
    // With lines A, B and then operator X, the first pass builds B(X) and the second A(B(X)). The
    // list is empty afterwards, so the next operator starts without wrappers.
    while (!e.wrappers.empty()) {
        std::string wrapper = e.wrappers.back();
        e.wrappers.pop_back();
        // Guarantees that the bytes read from the stored head below exist.
        wrapper.resize(16);
        // Builds the wrapper again, this time around the finished operator. The kind is taken back
        // from byte 4 of the stored head, where one byte is enough because wrap allows kinds up to
        // 28. The 0 is a placeholder for the destination.
        op = WrapperOperator(wrapper[4] & 0xFF, 0, op);
        // Puts the four destination bytes of the stored head over the placeholder. This and the
        // line reading byte 4 depend on the layout WrapperOperator produces and must change along
        // with it.
        std::memcpy(op.data() + 8, wrapper.data() + 8, 4);
    }
    // Operators are stored in the order of their source lines; nothing sorts them later.
    item.operators.push_back(std::move(op));
    return true;
}

// One line inside a burst emitter; false with the reason in *why.
bool BurstLine(BurstEmitterItem& b, const std::vector<std::string>& w, const std::vector<EffectExpression>& named,
               std::string* why) {
    static const char* const kScalars[] = {"angle", "offset-scale", "a",   "b",     "c",    "rate", "d",
                                           "e",     "f",            "red", "green", "blue", "alpha"};
    // Runs parallel to kScalars, so both tables need the same length and order. "param red x"
    // finds index 9 and stores under 92. The gap at 56 belongs to the "offset" shape, which has
    // its own table below.
    static const std::uint32_t kScalarFields[] = {52, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100, 104};
    const std::string& key = w[0];
    unsigned long v = 0;
    if (key == "burst-flags") {
        if (w.size() != 2 || !Whole(w[1], &v) || v > 0x1F) return *why = "burst-flags <bits 0-0x1F>", false;
        b.flags = static_cast<std::uint32_t>(v);
        return true;
    }
    if (key == "inherit") {
        if (w.size() != 2 || !Number(w[1], &b.velocityInheritance)) return *why = "inherit <factor>", false;
        return true;
    }
    if (key == "shape") {
        // shape direction|axis|offset <kind 0-10> <parameters>...
        static const char* const kShapes[] = {"direction", "axis", "offset"};
        static const std::uint32_t kShapeFields[] = {44, 48, 56};
        std::vector<float> p;
        for (std::size_t i = 0; i < 3; ++i) {
            // Numbers appends to p, but the name test lets at most one pass of the loop reach it,
            // so p never mixes two readings. A wrong name and wrong parameters end in the same
            // message.
            if (w.size() >= 3 && w[1] == kShapes[i] && Whole(w[2], &v) && v <= 10 && Numbers(w, 3, &p) &&
                p.size() <= 11) {
                b.shapes[kShapeFields[i]] = ShapeRecord(static_cast<std::uint32_t>(v), kIdentity16, p);
                return true;
            }
        }
        return *why = "shape direction|axis|offset <kind 0-10> <parameters>...", false;
    }
    if (key != "count" && key != "placement" && key != "param") return *why = "unknown burst line \"" + key + "\"", false;
    const bool param = key == "param";
    // Only param has an extra word for the parameter. The expression name is last in both forms,
    // which is why w.back() works for all three keys below.
    if (w.size() != (param ? 3u : 2u)) return *why = key + (param ? " <parameter> <expression name>" : " <expression name>"), false;
    const EffectExpression* x = Named(named, w.back());
    if (x == nullptr) return *why = "no expression named " + w.back() + " before this line", false;
    // A placement needs a matrix expression, count and param a scalar one. Testing it here gives
    // an error that carries the source line's number.
    const vhgl::ExprType type = key == "placement" ? vhgl::ExprType::kMatrix : vhgl::ExprType::kScalar;
    if (x->type != type) return *why = w.back() + " is not a " + (param || key == "count" ? "scalar" : "matrix"), false;
    if (key == "count") {
        b.count = x->text;
    } else if (key == "placement") {
        b.placement = x->text;
    } else {
        for (std::size_t i = 0; i < std::size(kScalars); ++i) {
            if (w[1] == kScalars[i]) {
                // Keyed by field, so a second line for the same parameter replaces the first.
                b.scalars[kScalarFields[i]] = x->text;
                return true;
            }
        }
        return *why = "param angle|offset-scale|a-f|rate|red|green|blue|alpha <expression name>", false;
    }
    return true;
}

// One line inside a continuous emitter; false with the reason in *why.
bool EmitterLine(ContinuousEmitterItem& c, std::array<float, 3>& at, const std::vector<std::string>& w,
                 std::string* why) {
    const std::string& key = w[0];
    unsigned long v = 0;
    std::vector<float> p;
    if (key == "emitter-flags") {
        // Only bits 5 to 8 may be set here. The low three bits hold the mode from the "emitter"
        // line and cannot be changed by this one.
        if (w.size() != 2 || !Whole(w[1], &v) || (v & ~0x1E0ul) != 0) return *why = "emitter-flags <bits 0x20-0x100>", false;
        // Keeps the mode and replaces the other bits: mode 2 with "emitter-flags 0x60" gives 0x62,
        // and a second line with 0x80 gives 0x82, not 0xE2.
        c.flags = (c.flags & 7u) | static_cast<std::uint32_t>(v);
        return true;
    }
    if (key == "emitter-shape") {
        if (w.size() < 2 || !Whole(w[1], &v) || v > 10 || !Numbers(w, 2, &p) || p.size() > 11) {
            return *why = "emitter-shape <kind 0-10> <parameters>...", false;
        }
        // The position is copied into the shape's matrix at this moment. An emitter-at line that
        // follows does not move the shape already built, and one without any later emitter-shape
        // has no effect.
        Matrix16 m = kIdentity16;
        m[12] = at[0];
        m[13] = at[1];
        m[14] = at[2];
        c.shape = ShapeRecord(static_cast<std::uint32_t>(v), m, p);
        return true;
    }
    if (key == "emitter-at") {
        if (w.size() != 4 || !Numbers(w, 1, &p)) return *why = "emitter-at <x> <y> <z> (before emitter-shape)", false;
        at = {p[0], p[1], p[2]};
        return true;
    }
    if (key == "variable") {
        if (w.size() != 3 || !Whole(w[1], &v) || v > 11 || !Numbers(w, 2, &p)) return *why = "variable <0-11> <value>", false;
        c.variables[v] = p[0];
        return true;
    }
    if (key == "children") {
        // Burst numbers are stored counted from 0 and added to those of earlier lines. Whether
        // such a burst exists is tested after the whole source has been read, so an emitter may
        // name a burst defined below it.
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!Whole(w[i], &v) || v == 0 || v > 1000) return *why = "children <burst numbers, 1 for the first>...", false;
            c.children.push_back(static_cast<int>(v) - 1);
        }
        // A line without any number skips the loop and is refused here.
        return w.size() > 1 || (*why = "children <burst numbers, 1 for the first>...", false);
    }
    return *why = "unknown emitter line \"" + key + "\"", false;
}

}  // namespace

// Returns true and fills *effects only when the whole source is accepted; on failure *error holds
// the reason and *effects is untouched. Problems found while reading carry a line number, those of
// the second pass do not, since they concern finished sections.
bool ParseEffectSource(const std::string& source, std::vector<G1fxFile>* effects, std::string* error,
                       std::vector<EffectExpression>* expressions) {
    std::vector<G1fxFile> files;
    std::vector<EffectExpression> named;
    // Kept in step with files: particles[f][c] belongs to files[f].containers[c], so the "effect"
    // and "container" lines extend both structures together.
    std::vector<std::vector<std::vector<Effect>>> particles;  // by file, container
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    std::array<float, 3> emitterAt{};
    // Captures the line counter by reference, so the message shows the line being read at the time
    // of the failure.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Cutting the line itself, and not just its words, also removes the comment from the text
        // that an expression line reads again below. An expression can therefore not contain a
        // '#'.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        // Tested before any section, so expressions may stand anywhere, even above the first
        // effect or inside an element. They are shared by all effects of the source.
        if (key == "expression") {
            if (w.size() < 4) return fail("expression <name> <type> <expression>");
            EffectExpression e;
            e.name = w[1];
            if (!ExpressionTypeNamed(w[2], &e.type) || e.type == vhgl::ExprType::kStatement ||
                e.type == vhgl::ExprType::kObject) {
                return fail("expression types: scalar, vector, matrix, pair");
            }
            // A name can be defined once per source, so a lookup by name has a single possible
            // answer.
            for (const EffectExpression& other : named) {
                if (other.name == e.name) return fail("a second expression named " + e.name);
            }
            // Reads the line a second time to skip three words and take the rest unsplit, which
            // preserves the spacing inside the expression.
            std::istringstream words(line);
            std::string skipped;
            words >> skipped >> skipped >> skipped;
            std::getline(words, e.text);
            e.text.erase(0, e.text.find_first_not_of(" \t"));
            // The carriage return is trimmed as well, so sources with Windows line endings give
            // the same text.
            e.text.erase(e.text.find_last_not_of(" \t\r") + 1);
            std::string why;
            if (!AssembleExpression(e.type, e.text, &e.words, &why)) return fail(e.name + ": " + why);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(e.words.data());
            // The check takes the stream as a byte range, hence four bytes for each word.
            if (!vhgl::CheckExpression(e.type, begin, begin + 4 * e.words.size(), e.words.data())) {
                return fail(e.name + ": the engine would refuse this stream");
            }
            // Stored only after both the assembly and the engine's check have passed, so lines
            // that look it up never meet a broken stream.
            named.push_back(std::move(e));
            continue;
        }
        if (key == "effect" && w.size() == 1) {
            files.emplace_back();
            particles.emplace_back();
            continue;
        }
        if (files.empty()) return fail("\"effect\" must come first");
        G1fxFile& file = files.back();
        // Handled ahead of the element and emitter lines, so "flags" means the effect file even
        // inside an element; that is why elements use "element-flags" instead.
        if (key == "flags") {
            unsigned long v = 0;
            if (w.size() != 2 || !Whole(w[1], &v) || v > 0xFFFF) return fail("flags <0-65535>");
            file.flags = static_cast<std::uint16_t>(v);
            continue;
        }
        if (key == "container" && w.size() == 1) {
            file.containers.emplace_back();
            particles.back().emplace_back();
            continue;
        }
        if (file.containers.empty()) return fail("\"" + key + "\" outside a container");
        std::vector<Effect>& inContainer = particles.back().back();
        if (key == "particles" && w.size() == 1) {
            inContainer.emplace_back();
            continue;
        }
        // Looked up again for each line, because adding to the vector may move its entries. It is
        // null between a "container" line and its first "particles" line, and the settings lines
        // then apply to the container.
        Effect* effect = inContainer.empty() ? nullptr : &inContainer.back();
        if ((key == "element" || key == "child") && effect != nullptr) {
            Element e;
            if (w.size() != 2 || !ElementKindNamed(w[1], &e.item.kind)) {
                return fail(key + " billboard|rotated|quad|trail|line-trail|ribbon|mesh|group|path-group|chain|"
                                  "parameter-a|parameter-b");
            }
            // Gives the record a zero-filled starting size by kind: 0xC0 for quad, 0xB0 for mesh,
            // 0x80 otherwise. The tests below replace it for the trail, group and chain kinds, and
            // a record line can still change it later.
            e.item.particleTemplate.assign(e.item.kind == 2 ? 0xC0 : e.item.kind == 7 ? 0xB0 : 0x80, '\0');
            if (e.item.kind >= 4 && e.item.kind <= 6) {
                // The callback item the trail kinds draw through.
                e.item.particleTemplate.assign(e.item.kind == 6 ? 0x1C0 : 0x190, '\0');
                e.item.particleTemplate[0x20] = 5;
            }
            if (e.item.kind >= 10) e.item.rows = 0;
            if (e.item.kind == 3 || e.item.kind == 8) e.item.particleTemplate.assign(0x1A0, '\0');
            if (e.item.kind == 9) {
                e.item.particleTemplate.assign(0xE0, '\0');
                e.item.particleTemplate[0x20] = 5;
            }
            effect->inBurst = false;
            effect->inEmitter = false;
            // Sends the following lines to the child instead of the group, until another section
            // line comes.
            effect->inChild = key == "child";
            if (key == "child") {
                // A child of the last element, which must be a group.
                if (effect->elements.empty() || (effect->elements.back().item.kind != 3 && effect->elements.back().item.kind != 8)) {
                    return fail("a child comes after its group");
                }
                // Stored apart with the group's index, because lines may still be added to the
                // child. The second pass moves it into the group.
                effect->children.emplace_back(effect->elements.size() - 1, std::move(e));
            } else {
                effect->elements.push_back(std::move(e));
            }
            continue;
        }
        if (key == "burst" && effect != nullptr) {
            unsigned long target = 0, child = 0;
            if ((w.size() != 2 && w.size() != 3) || !Whole(w[1], &target) || target == 0 || target > 1000 ||
                (w.size() == 3 && (!Whole(w[2], &child) || child == 0 || child > 1000))) {
                return fail("burst <the number of its element, 1 for the first> [a group's child, 1 for the first]");
            }
            BurstEmitterItem& burst = effect->bursts.emplace_back();
            burst.targetElement = static_cast<int>(target) - 1;
            // Without a third word child is still 0, so the target becomes -1, which stands for
            // the element itself.
            burst.targetChild = static_cast<int>(child) - 1;
            effect->inBurst = true;
            effect->inEmitter = false;
            effect->inChild = false;
            continue;
        }
        if (key == "emitter" && effect != nullptr) {
            unsigned long mode = 0;
            float rate = 0;
            if (w.size() != 3 || !Whole(w[1], &mode) || mode > 7 || !Number(w[2], &rate)) {
                return fail("emitter <mode 0-7> <rate>");
            }
            effect->inChild = false;
            ContinuousEmitterItem& c = effect->emitters.emplace_back();
            c.flags = static_cast<std::uint32_t>(mode);
            c.rate = rate;
            // A default at the origin, replaced when an emitter-shape line follows.
            c.shape = ShapeRecord(kPointShapeKind, kIdentity16, {});
            // Reset so that a position given for the previous emitter does not carry over to this
            // one.
            emitterAt = {0, 0, 0};
            effect->inEmitter = true;
            effect->inBurst = false;
            continue;
        }
        // The six excluded keys belong to the particle effect as a whole and drop through to the
        // settings at the end of the loop. They leave the section open, so the next line goes to
        // the emitter again. The same list guards the burst and element branches and has to stay
        // equal in all three.
        if (effect != nullptr && effect->inEmitter && key != "translate" && key != "delay" && key != "end" &&
            key != "state" && key != "fade" && key != "warm-up") {
            std::string why;
            if (!EmitterLine(effect->emitters.back(), emitterAt, w, &why)) return fail(why);
            continue;
        }
        if (effect != nullptr && effect->inBurst && key != "translate" && key != "delay" && key != "end" &&
            key != "state" && key != "fade" && key != "warm-up") {
            std::string why;
            if (!BurstLine(effect->bursts.back(), w, named, &why)) return fail(why);
            continue;
        }
        // Reached when neither emitter nor burst is open. Before the first element this is
        // skipped, and a line that is not one of the settings ends as unknown.
        if (effect != nullptr && !effect->elements.empty() && key != "translate" && key != "delay" && key != "end" &&
            key != "state" && key != "fade" && key != "warm-up") {
            std::string why;
            Element& to = effect->inChild ? effect->children.back().second : effect->elements.back();
            if (!ElementLine(to, w, named, &why)) return fail(why);
            continue;
        }
        // The same keys serve two owners: before the first "particles" line of a container they
        // set the container, afterwards the latest particle effect. To move a container, its
        // translate line has to come first.
        Matrix16& matrix = effect != nullptr ? effect->record.matrix : file.containers.back().matrix;
        G1fxTiming& timing = effect != nullptr ? effect->record.timing : file.containers.back().timing;
        if (key == "translate") {
            float x = 0, y = 0, z = 0;
            if (w.size() != 4 || !Number(w[1], &x) || !Number(w[2], &y) || !Number(w[3], &z)) {
                return fail("translate <x> <y> <z>");
            }
            // Elements 12 to 14 hold the translation; the rest of the matrix stays as it was, and
            // a second translate line replaces the first instead of adding to it.
            matrix[12] = x;
            matrix[13] = y;
            matrix[14] = z;
        } else if (key == "delay" || key == "end") {
            float v = 0;
            if (w.size() != 2 || !Number(w[1], &v)) return fail(key + " <seconds>");
            (key == "delay" ? timing.startDelay : timing.endTime) = v;
        } else if (key == "state") {
            unsigned long v = 0;
            if (w.size() != 2 || !Whole(w[1], &v) || v > 0xFFFFFFFFul) return fail("state <bits>");
            timing.state = static_cast<std::uint32_t>(v);
        } else if (key == "fade" && effect != nullptr) {
            float seconds = 0;
            // The duration must be above 0 for all three modes, so even "fade none" needs a
            // positive number.
            if (w.size() != 3 || !Number(w[2], &seconds) || seconds <= 0) {
                return fail("fade none|linear|exponential <seconds above 0>");
            }
            if (w[1] == "none") {
                effect->block.fadeMode = 0;
            } else if (w[1] == "linear") {
                effect->block.fadeMode = 1;
            } else if (w[1] == "exponential") {
                effect->block.fadeMode = 2;
            } else {
                return fail("fade none|linear|exponential <seconds above 0>");
            }
            effect->block.fadeDuration = seconds;
        } else if (key == "warm-up" && effect != nullptr) {
            unsigned long steps = 0;
            float step = 0;
            if (w.size() != 3 || !Whole(w[1], &steps) || steps > 1000 || !Number(w[2], &step)) {
                return fail("warm-up <steps 0-1000> <seconds a step>");
            }
            effect->block.warmUpSteps = static_cast<std::uint32_t>(steps);
            effect->block.warmUpStep = step;
        } else {
            return fail("unknown line \"" + key + "\"");
        }
    }
    // Also reached by a source that holds nothing but expressions or comments.
    if (files.empty()) {
        *error = "no effect";
        return false;
    }
    // This pass waits until the whole source is read because bursts and emitters may refer to
    // entries that are defined after them.
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (std::size_t c = 0; c < files[f].containers.size(); ++c) {
            for (Effect& e : particles[f][c]) {
                // Children go into their groups first: writing the elements and checking burst
                // targets below both need the groups complete. Source order is kept, so a child's
                // number in a burst line matches its position here.
                for (auto& [group, child] : e.children) {
                    if (!child.wrappers.empty()) {
                        *error = "a wrapper holds no operator";
                        return false;
                    }
                    e.elements[group].item.group.children.push_back(std::move(child.item));
                }
                for (const Element& element : e.elements) {
                    // Wrappers still waiting here mean that a wrap line had no operator after it;
                    // writing the element would silently lose them.
                    if (!element.wrappers.empty()) {
                        *error = "a wrapper holds no operator";
                        return false;
                    }
                    std::string bytes;
                    if (!WriteElementItem(element.item, &bytes)) {
                        *error = "an element's record is shorter than 32 bytes";
                        return false;
                    }
                    e.block.lists[2].push_back(std::move(bytes));
                }
                for (const BurstEmitterItem& burst : e.bursts) {
                    std::string bytes, why;
                    // The element is tested before its children are looked at, so the index in the
                    // second half is valid. An element without children has an empty list, which
                    // refuses any child number.
                    if (static_cast<std::size_t>(burst.targetElement) >= e.elements.size() ||
                        (burst.targetChild >= 0 &&
                         static_cast<std::size_t>(burst.targetChild) >=
                             e.elements[static_cast<std::size_t>(burst.targetElement)].item.group.children.size())) {
                        *error = "a burst emitter into element " + std::to_string(burst.targetElement + 1) +
                                 (burst.targetChild >= 0 ? " child " + std::to_string(burst.targetChild + 1) : "") +
                                 ", which its effect does not have";
                        return false;
                    }
                    if (!WriteBurstEmitter(burst, &bytes, &why)) {
                        *error = "a burst emitter: " + why;
                        return false;
                    }
                    e.block.lists[1].push_back(std::move(bytes));
                }
                for (const ContinuousEmitterItem& c : e.emitters) {
                    for (const int child : c.children) {
                        // Stored numbers count from 0, so with two bursts 0 and 1 pass and 2 is
                        // refused; the message adds 1 to show the number as written in the source.
                        if (static_cast<std::size_t>(child) >= e.bursts.size()) {
                            *error = "an emitter of burst " + std::to_string(child + 1) +
                                     ", which its effect does not have";
                            return false;
                        }
                    }
                    e.block.lists[0].push_back(WriteContinuousEmitter(c));
                }
                // Comes after all three lists are filled, since the bytes it produces are a
                // finished image that nothing below changes.
                if (!WriteParticleBlock(e.block, &e.record.block)) {
                    *error = "cannot write a particle block";
                    return false;
                }
                // What the game would refuse is refused here.
                const auto* image = reinterpret_cast<const std::uint8_t*>(e.record.block.data());
                // A block with no elements, bursts or emitters skips this check and is written as
                // it is.
                if ((!e.elements.empty() || !e.bursts.empty() || !e.emitters.empty()) &&
                    !vhgl::CheckParticleBlock(image, static_cast<std::uint32_t>(e.record.block.size()))) {
                    *error = "the game would refuse a particle block of effect " + std::to_string(f + 1) +
                             ", container " + std::to_string(c + 1);
                    return false;
                }
                // The order of particle effects within the container is kept. The record is moved
                // out, so e must not be used after this.
                files[f].containers[c].effects.push_back(std::move(e.record));
            }
        }
    }
    *effects = std::move(files);
    // Callers that do not need the named expressions may pass null, and the list is dropped.
    if (expressions != nullptr) *expressions = std::move(named);
    return true;
}

// Handles the arguments from left to right; the position in the list becomes the item number. A
// source with several effects fills consecutive items. *bytes is set only after all arguments have
// succeeded. Each source is parsed on its own, so expressions are not shared between files.
bool BuildEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                       std::string* error) {
    if (args.empty()) {
        *error = "effects <source> ...";
        return false;
    }
    std::vector<std::string> items;
    for (const std::string& name : args) {
        if (!name.empty() && name[0] == '@') {
            // The next effects start at this item: empty items fill the gap.
            const char* digits = name.c_str() + 1;
            char* end = nullptr;
            const long at = std::strtol(digits, &end, 10);
            // Refuses a bare "@", trailing characters, negative numbers and numbers above the
            // limit. Base 10 is fixed here, so "@010" means item 10, unlike the numbers inside a
            // source.
            if (end == digits || *end != '\0' || at < 0 || at > kEffectsMaxItem) {
                *error = name + ": not an item number";
                return false;
            }
            // Going backwards would drop items that are already built. With three items present,
            // "@2" is refused, "@3" changes nothing, and "@5" leaves items 3 and 4 empty so the
            // next effect becomes item 5.
            if (static_cast<std::size_t>(at) < items.size()) {
                *error = name + ": the pack already holds " + std::to_string(items.size()) + " items";
                return false;
            }
            items.resize(static_cast<std::size_t>(at));
            continue;
        }
        std::string source;
        const std::string path = platform::JoinPath(demoFolder, name);
        if (!platform::ReadWholeFile(path, source)) {
            *error = "cannot read " + path;
            return false;
        }
        std::vector<G1fxFile> effects;
        std::string why;
        // The parser's message already has the line number where there is one; the file name is
        // put in front because several sources may be given.
        if (!ParseEffectSource(source, &effects, &why)) {
            *error = name + ": " + why;
            return false;
        }
        for (const G1fxFile& effect : effects) {
            std::string file;
            if (!WriteG1fx(effect, &file)) {
                *error = name + ": cannot write an effect file";
                return false;
            }
            items.push_back(std::move(file));
        }
    }
    *bytes = PackImage(items);
    return true;
}

}  // namespace databuild
