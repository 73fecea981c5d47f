/*
 * Compiles the words of a motion line into nested binary records. A recursive-descent parser reads
 * the words from left to right; a controller may hold further controllers, operators or terms, and
 * these hold torques and fields, so inner records are finished as strings before the outer one
 * takes them in. A record takes in another either by link, which places it behind the owner's
 * fixed bytes, or inline, at the current position. The record functions at the end build field,
 * sampler and weight records from numbers and share the same builder.
 */
#include "tools/databuild/motion_source.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tools/databuild/g1fx_writer.h"

namespace databuild {

namespace {

using Words = std::vector<std::string>;

// A record: the head (size, kind, eight bytes of bound row), its fixed bytes, then the records it
// links to, each aligned to 8, every link self-relative.
struct Builder {
    BlockAssembler a;
    // Linked records wait here with their labels until Finish, so fixed words can still be added
    // after a link.
    std::vector<std::pair<BlockAssembler::Label, std::string>> tails;

    // The size word stays 0 until Finish knows the length.
    explicit Builder(std::uint32_t kind) {
        a.U32(0);
        a.U32(kind);
        a.U32(0);
        a.U32(0);
    }
    void U32(std::uint32_t v) { a.U32(v); }
    void F32(float v) { a.F32(v); }
    void Floats(const std::vector<float>& v) {
        for (float f : v) a.F32(f);
    }
    // Writes the four-byte offset now and queues the record itself; the label joins the two.
    void Link(const std::string& record) {
        const auto label = a.NewLabel();
        a.OffsetTo(label);
        tails.emplace_back(label, record);
    }
    // Fills with zero words up to byte `to`, counted from the record's start. It adds nothing when
    // the record is already that long.
    void Pad(std::size_t to) {
        while (a.Size() < to) a.U32(0);
    }
    // Embeds a record without an offset word, so it is found by its position alone.
    void Inline(const std::string& record) {
        a.AlignTo(8);
        a.Bytes(record);
    }
    // Lays the queued records down in the order they were linked, resolves the offsets and writes
    // the total size, tails and padding included, into the first word. An unresolved assembly
    // gives an empty string.
    std::string Finish() {
        for (auto& [label, record] : tails) {
            a.AlignTo(8);
            a.Place(label);
            a.Bytes(record);
        }
        a.AlignTo(8);
        std::string out;
        if (!a.Finish(&out)) return {};
        const auto size = static_cast<std::uint32_t>(out.size());
        std::memcpy(out.data(), &size, sizeof size);
        return out;
    }
};

// A sampler of kind 4 taking every field at the particle's local position.
std::string LocalFieldsSampler(const std::vector<std::string>& fields) {
    Builder b(4);
    const auto n = static_cast<std::uint32_t>(fields.size());
    b.U32(n);
    b.U32(0);
    b.U32(n);
    for (const std::string& f : fields) b.Link(f);
    // The 16-byte head, three words and one link per field: two fields give 28 + 8 = 36.
    const std::uint32_t size = 28 + 4 * n;
    std::string out = b.Finish();
    // The sampler's own size covers its table; the fields follow inside its owner.
    std::memcpy(out.data(), &size, sizeof size);
    return out;
}

class Parser {
public:
    // Keeps a reference to the words, so they must outlive the parser.
    explicit Parser(const Words& w) : w_(w) {}
    [[nodiscard]] bool Done() const { return at_ == w_.size(); }
    std::string why;

    // The whole word must be a number: "1.5x" is refused because strtof stops before its end. The
    // position moves on only after success.
    bool Number(float* out) {
        if (at_ >= w_.size()) return Fail("a number is missing");
        char* end = nullptr;
        *out = std::strtof(w_[at_].c_str(), &end);
        if (end == w_[at_].c_str() || *end != '\0') return Fail("\"" + w_[at_] + "\" is not a number");
        ++at_;
        return true;
    }
    bool Numbers(std::size_t n, std::vector<float>* out) {
        out->resize(n);
        for (float& f : *out) {
            if (!Number(&f)) return false;
        }
        return true;
    }
    // Reads through Number, then refuses fractions: 2.5 becomes 2 when cast and no longer compares
    // equal.
    bool Count(unsigned* out) {
        float f = 0;
        if (!Number(&f) || f < 0 || f > 16 || f != static_cast<float>(static_cast<unsigned>(f))) {
            return Fail("a count of 0-16 is wanted");
        }
        *out = static_cast<unsigned>(f);
        return true;
    }
    bool Word(std::string* out) {
        if (at_ >= w_.size()) return Fail("the line ends too soon");
        *out = w_[at_++];
        return true;
    }

    // The numbers are spread over the slots FieldRecord expects: the vector from slot 0 and the
    // last two numbers from slot 8 for a point or slot 16 for a vortex. The slots between are
    // zero.
    bool Field(std::string* out) {
        std::string name;
        std::vector<float> p;
        if (!Word(&name)) return false;
        if (name == "uniform" && Numbers(3, &p)) {
            *out = FieldRecord(1, {p[0], p[1], p[2], 0});
        } else if (name == "point" && Numbers(5, &p)) {
            *out = FieldRecord(2, {p[0], p[1], p[2], 0, 0, 0, 0, 0, p[3], p[4]});
        } else if (name == "vortex" && Numbers(8, &p)) {
            *out = FieldRecord(6, {p[0], p[1], p[2], 0, p[3], p[4], p[5], 0, 0, 0, 0, 0, 0, 0, 0, 0, p[6], p[7]});
        } else {
            // A known name with bad numbers also ends up here, since Numbers is part of the
            // condition. The reason it has already set is kept, and the list of names is given
            // just for an unknown name.
            return why.empty() ? Fail("fields: uniform, point, vortex") : false;
        }
        return true;
    }

    bool Term(std::string* out) {
        std::string name;
        std::vector<float> p;
        if (!Word(&name)) return false;
        // Shared by the terms that consist of one vector; the fourth float is zero and fills the
        // vector to 16 bytes.
        const auto constant = [&](std::uint32_t kind) {
            if (!Numbers(3, &p)) return false;
            Builder b(kind);
            b.Floats({p[0], p[1], p[2], 0});
            *out = b.Finish();
            return true;
        };
        if (name == "gravity") return constant(0);
        if (name == "force") return constant(1);
        if (name == "drag" || name == "implicit-drag") {
            Builder b(name == "drag" ? 2 : 10);
            *out = b.Finish();
            return true;
        }
        if (name == "quadratic-drag") {
            if (!Numbers(1, &p)) return false;
            Builder b(12);
            b.F32(p[0]);
            *out = b.Finish();
            return true;
        }
        if (name == "field-force" || name == "field-accel") {
            std::string field;
            if (!Field(&field)) return false;
            Builder b(name == "field-force" ? 8 : 4);
            // The sampler's size word covers the sampler alone, while the field bytes behind it
            // count towards the size of this term.
            b.Inline(OneFieldSampler(field));
            *out = b.Finish();
            return true;
        }
        if (name == "fields-force") {
            unsigned n = 0;
            if (!Count(&n)) return false;
            // The count comes before the fields in the source, and the fields are linked in source
            // order.
            std::vector<std::string> fields(n);
            for (std::string& f : fields) {
                if (!Field(&f)) return false;
            }
            Builder b(8);
            b.Inline(LocalFieldsSampler(fields));
            *out = b.Finish();
            return true;
        }
        return Fail("terms: gravity, force, drag, implicit-drag, quadratic-drag, field-force, field-accel, fields-force");
    }

    // Builds one torque record. A lever takes a vector, a count and that many terms, so forces are
    // written there with the same words as under a newtonian controller.
    bool Torque(std::string* out) {
        std::string name;
        std::vector<float> p;
        if (!Word(&name)) return false;
        if (name == "constant") {
            if (!Numbers(3, &p)) return false;
            Builder b(0);
            b.Floats({p[0], p[1], p[2], 0});
            *out = b.Finish();
            return true;
        }
        if (name == "angular-drag") {
            if (!Numbers(4, &p)) return false;
            Builder b(2);
            b.Floats(p);
            *out = b.Finish();
            return true;
        }
        if (name == "lever") {
            unsigned n = 0;
            if (!Numbers(3, &p) || !Count(&n)) return false;
            Builder b(9);
            b.Floats({p[0], p[1], p[2], 0});
            b.U32(n);
            for (unsigned i = 0; i < n; ++i) {
                std::string term;
                if (!Term(&term)) return false;
                // The term is already a complete record, and the lever stores an offset to it.
                b.Link(term);
            }
            *out = b.Finish();
            return true;
        }
        return Fail("torques: constant, angular-drag, lever");
    }

    // Builds the record that with-operator links to. The two body operators have the same layout,
    // a count and links to torques, and differ in kind.
    bool Operator(std::string* out) {
        std::string name;
        if (!Word(&name)) return false;
        if (name == "rigid-body" || name == "gyroscopic") {
            unsigned n = 0;
            if (!Count(&n)) return false;
            Builder b(name == "rigid-body" ? 1 : 13);
            b.U32(n);
            for (unsigned i = 0; i < n; ++i) {
                std::string torque;
                if (!Torque(&torque)) return false;
                b.Link(torque);
            }
            *out = b.Finish();
            return true;
        }
        if (name == "align") {
            std::vector<float> p;
            if (!Numbers(3, &p)) return false;
            Builder b(6);
            std::uint32_t axes = 0;
            // Packs three small integers into one word, the first in the lowest byte: 1 2 3 gives
            // 0x00030201.
            for (int i = 0; i < 3; ++i) axes |= (static_cast<std::uint32_t>(p[i]) & 0xFF) << (8 * i);
            b.U32(axes);
            *out = b.Finish();
            return true;
        }
        return Fail("operators: rigid-body, gyroscopic, align");
    }

    // Calls itself for the wrapping controllers, so "in-frame still" becomes a kind 6 record with
    // a kind 3 record inside. Each level consumes a word, so the recursion ends at the latest with
    // the line.
    bool Controller(std::string* out) {
        std::string name;
        if (!Word(&name)) return false;
        if (name == "newtonian") {
            unsigned n = 0;
            if (!Count(&n)) return false;
            Builder b(0);
            b.U32(n);
            for (unsigned i = 0; i < n; ++i) {
                std::string term;
                if (!Term(&term)) return false;
                b.Link(term);
            }
            *out = b.Finish();
            return true;
        }
        if (name == "still") {
            Builder b(3);
            *out = b.Finish();
            return true;
        }
        // The two arrays run in parallel: the index of a name is the index of its record kind, and
        // a new wrapper needs an entry in both and a higher loop bound.
        const std::uint32_t wrappers[] = {5, 6, 8, 10};
        const char* names[] = {"in-particle", "in-frame", "velocity-from", "rigid-inverse"};
        for (int i = 0; i < 4; ++i) {
            if (name != names[i]) continue;
            std::string nested;
            if (!Controller(&nested)) return false;
            Builder b(wrappers[i]);
            b.Inline(nested);
            *out = b.Finish();
            return true;
        }
        if (name == "with-operator") {
            std::string op, nested;
            // The operator comes first in the source, then the controller it is applied to.
            if (!Operator(&op) || !Controller(&nested)) return false;
            Builder b(9);
            b.Link(op);
            // The nested controller has to start at byte 32. The operator's record, though linked
            // earlier, is written behind it by Finish.
            b.Pad(32);
            b.Inline(nested);
            *out = b.Finish();
            return true;
        }
        return Fail("controllers: newtonian, still, in-particle, in-frame, velocity-from, rigid-inverse, with-operator");
    }

private:
    // Keeps the first reason, so the innermost and most exact one survives while the outer calls
    // return false in turn.
    bool Fail(const std::string& reason) {
        if (why.empty()) why = reason;
        return false;
    }
    const Words& w_;
    // Starts at 1: word 0 of the line is not part of the controller and is skipped.
    std::size_t at_ = 1;
};

}  // namespace

// Builds a field record whose length depends on the kind. A kind 1 record is 64 bytes: 32 of head
// and zeros, four current floats, then the same four as file values.
std::string FieldRecord(unsigned kind, const std::vector<float>& current) {
    static constexpr std::uint32_t kBytes[10] = {48, 64, 80, 112, 112, 144, 112, 120, 120, 128};
    // Current values from byte 32, file values where the kind keeps them: the same numbers.
    std::vector<float> bytes((kBytes[kind % 10] - 32) / 4, 0.0f);
    // `at` is a byte position in the record and `from` an index into the given numbers. Numbers
    // missing at the end of the input leave zeros.
    const auto put = [&](std::size_t at, std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count && from + i < current.size(); ++i) bytes[(at - 32) / 4 + i] = current[from + i];
    };
    switch (kind % 10) {
        case 1: put(32, 0, 4); put(48, 0, 4); break;
        // Kind 2 takes its last pair from slots 8 and 9 and stores it at bytes 64 and 72, which
        // fills the 80 bytes exactly.
        case 2: put(32, 0, 4); put(48, 0, 4); put(64, 8, 2); put(72, 8, 2); break;
        default: put(32, 0, 8); put(64, 0, 8); put(96, 16, 2); put(104, 16, 2); break;
    }
    Builder b(kind);
    b.Pad(32);
    b.Floats(bytes);
    return b.Finish();
}

// The link sits at byte 16, zeros follow up to byte 32, and the field begins there.
std::string OneFieldSampler(const std::string& field) {
    Builder b(0);
    b.Link(field);
    b.Pad(32);
    std::string out = b.Finish();
    // The sampler's own size is its 32 bytes; the field follows inside its owner.
    const std::uint32_t size = 32;
    // Must come after Finish, which has just written the full length, field included, into this
    // word.
    std::memcpy(out.data(), &size, sizeof size);
    return out;
}

// The words have fixed places: weight link at byte 28, frame link at 32, sub-field count at 44 and
// the sub-field links from 48. An absent weight or frame therefore still writes a zero word, or
// everything after it would shift.
std::string CompoundFieldRecord(unsigned kind, const std::vector<std::string>& subFields, bool frame,
                                const std::string& weight) {
    Builder b(kind);
    b.U32(0);  // time
    b.U32(0);  // no operators
    b.U32(0);
    if (weight.empty()) {
        b.U32(0);
    } else {
        b.Link(weight);
    }
    if (frame) {
        // The frame: 240 bytes, builder 0 following nothing, its matrices the identity.
        std::string f(240, '\0');
        const auto put = [&f](std::size_t at, const void* v, std::size_t n) { std::memcpy(f.data() + at, v, n); };
        const std::uint32_t size = 240;
        put(0, &size, 4);
        const float one = 1.0f;
        // Three 4 x 4 matrices, at bytes 16, 80 and 144. Steps of 20 bytes, one row and one
        // column, walk the diagonal.
        for (std::size_t m = 16; m < 208; m += 64) {
            for (std::size_t i = 0; i < 4; ++i) put(m + 20 * i, &one, 4);
        }
        const std::int32_t none = -1;
        put(224, &none, 4);
        put(232, &none, 4);
        b.Link(f);
    } else {
        b.U32(0);
    }
    b.U32(0);  // no owner block
    b.U32(0);  // the frame may be re-aimed
    b.U32(static_cast<std::uint32_t>(subFields.size()));
    for (const std::string& sub : subFields) b.Link(sub);
    return b.Finish();
}

// Gives a 96-byte record: zeros at byte 16, the centre at 32 and the falloff record inline at 64.
// The centre needs three values; at() throws when there are fewer.
std::string PointWeightRecord(const std::vector<float>& centre, float a, float b) {
    Builder t(4);
    t.Floats({0, 0, 0, 0});
    t.Floats({centre.at(0), centre.at(1), centre.at(2), 0});
    t.U32(0);  // no source offset: the centre is the local offset
    t.Pad(64);
    Builder falloff(1);
    // Head and two floats make the falloff 24 bytes, so it ends at byte 88 and the last padding
    // fills up to 96.
    falloff.F32(a);
    falloff.F32(b);
    t.Inline(falloff.Finish());
    t.Pad(96);
    return t.Finish();
}

// Entry point for a motion line already split into words. On failure `record` is left as it was
// and `why` receives the reason.
bool ParseMotionController(const std::vector<std::string>& words, std::string* record, std::string* why) {
    Parser p(words);
    std::string out;
    if (!p.Controller(&out)) return *why = "motion: " + p.why, false;
    // A controller that parses but leaves words over is refused, so a count that is too small
    // shows up as an error and does not drop terms silently.
    if (!p.Done()) return *why = "motion: words after the controller", false;
    *record = std::move(out);
    return true;
}

}  // namespace databuild
