// Operands of the message programs: numbers, and the argument slots read through a selector
// that says what to make of them (a name with its colour markup, a number, a label, or only the
// value for a condition), and the function operands of the conditions.
#include <cstdio>
#include <cstring>

#include "app/shared_services.h"
#include "rules/shared_helpers.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/message_sources.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

// An octal escape ends after three digits, so the letter that follows stays a letter; in a hex
// escape the C would be taken as one more digit. The opening codes take six bytes and kColourOff
// two, all within the operand's 63, which leaves 55 for the name.
constexpr char kHighlightOn[] = "\033CJ\033EK";
constexpr char kPlaceOn[] = "\033CL\033EM";
constexpr char kBondOn[] = "\033CD\033EN";
constexpr char kColourOff[] = "\033R";

constexpr std::size_t kLocal = 128;

// The operand's text, kept to the operand buffer's 63 bytes, and its width.
struct OperandText {
    char text[kLocal] = {};

    void Set(const char* s) {
        text[0] = '\0';
        Add(s);
    }
    void Add(const char* s) { AppendBig5Text(text, CMessageManager::kOperandText, s); }
    // on + s + off; nothing at all when s is empty.
    void Wrap(const char* on, const char* s, const char* off) {
        text[0] = '\0';
        // Markup around nothing would still be eight bytes of text, so an empty name must leave
        // the operand empty too.
        if (s == nullptr || *s == '\0') return;
        Add(on);
        Add(s);
        Add(off);
    }
    [[nodiscard]] std::uint32_t Width() const { return static_cast<std::uint32_t>(MeasureTextColumns(text)); }
    // Into the caller's buffer (when there is one); returns value.
    std::uint32_t Out(char* out, std::uint32_t value) const {
        // The buffer is null for the arguments of functions, which want only the value. Returning
        // that value lets a selector end in one statement.
        if (out != nullptr) CopyBig5Text(out, CMessageManager::kOperandText, text, CMessageManager::kOperandText);
        return value;
    }
};

// Carries a negative number through the unsigned result: -1 becomes 0xFFFFFFFF, which fails the
// upper-bound tests in ReadFunction and is -1 again once cast to int.
std::uint32_t Value(int v) { return static_cast<std::uint32_t>(v); }

bool ValidForce(int id) { return id >= 0 && id < 60; }

// A force named by its state title (with or without highlight and suffix), else by its
// coloured name; value is the title index, -1 without a title.
std::uint32_t TitledForce(int force, bool highlight, OperandText& t) {
    CMessageRecordSource& src = GetMessageRecordSource();
    const int title = src.GetForceTitle(force);
    // Title indexes run from 0 to 42; the same test stands before each GetKokugouName call in the
    // operands below.
    if (title >= 0 && title <= 42) {
        t.Set(MakeForceTitleName(GetKokugouName(title), highlight));
        return Value(title);
    }
    t.Set(src.GetForceColoredName(force));
    return Value(-1);
}

}  // namespace

// Takes a decimal number, or 0x02 with a code and mostly a selector. A number leaves text
// untouched, which SetArgCode relies on to tell it from a string. Any other first byte is consumed
// and counts as 0.
std::uint32_t CMessageManager::ReadOperand(char* text, bool skip) {
    const int b = ReadByte();
    if (b < 0) return 0;
    if (b == '%' || (b >= '0' && b <= '9')) return ReadDecimal(b);
    if (b != 0x02) return 0;
    const int code = ReadByte();
    if (code < 0) return 0;
    return ReadArgument(code, text, skip);
}

std::uint32_t CMessageManager::ReadArgument(int code, char* text, bool skip) {
    const SMessageArgCode arg = DecodeArgCode(code);
    // Returns before the selector is read and before text is cleared, so the byte after an unknown
    // code is still unread.
    if (arg.kind == MessageArgKind::Unknown) return 0;
    // Both bytes are cleared because SetArgCode presets the second to 0x01 as its mark; a buffer
    // passed in must hold at least two bytes.
    if (text != nullptr) text[0] = text[1] = '\0';
    if (arg.kind == MessageArgKind::Function) {
        // The arguments of a function are expressions whose operands come back through here, so a
        // program could nest without end and exhaust the call stack. Sixteen functions may be open
        // at once; the seventeenth stops the run.
        if (functionDepth_ >= kFunctionDepth) {
            StopRun();
            return 0;
        }
        ++functionDepth_;
        const std::uint32_t value = ReadFunction(skip);
        --functionDepth_;
        return value;
    }

    // The unit kind reads its selector before it looks at the skip flag.
    if (arg.kind == MessageArgKind::Butai && skip) {
        (void)ReadByte();
        return 0;
    }
    const int s = ReadByte();
    if (s < 0) return 0;
    const bool control = s < 0x20;
    // A byte below 0x20 is no selector but the next part of the expression, such as the 0x04 of a
    // comparison. It goes back, and the operand takes its default meaning: the number, the string
    // or the bare id.
    if (control) Unread();
    if (arg.kind == MessageArgKind::Reserved12 || arg.kind == MessageArgKind::Reserved13) return 0;

    OperandText t;
    if (arg.kind == MessageArgKind::Integer) {
        const int v = numbers_[arg.slot];
        // While skipping, no text is made. The selector has been consumed by now, so the read
        // position is the same as in a real run.
        if (skip) return control ? Value(v) : 0;
        if (control || s == '2' || s == '3') {
            std::snprintf(t.text, sizeof t.text, "%d", v);
        } else if (s == '4') {
            t.Set(GetSystemText(v >= 0 ? 647 : 648));
            char magnitude[16];
            // Negated as long long because the lowest int has no positive counterpart in int:
            // -2147483648 gives the magnitude 2147483648. The sign comes from system text 647 or
            // 648, and zero counts as positive.
            std::snprintf(magnitude, sizeof magnitude, "%lld", v >= 0 ? static_cast<long long>(v) : -static_cast<long long>(v));
            t.Add(magnitude);
        } else {
            return Value(v);
        }
        return t.Out(text, Value(v));
    }
    if (arg.kind == MessageArgKind::String) {
        if (skip && !control) return 0;
        const char* slot = strings_[arg.slot];
        if (control || s == '2') {
            t.Set(slot);
            // The value is the width of the text after it was cut to 63 bytes; while skipping it
            // is still measured, but the caller's buffer is not written.
            return skip ? t.Width() : t.Out(text, t.Width());
        }
        // Counts bytes of the whole slot, not columns of the shortened text: a slot of 100 bytes
        // gives 100 here.
        if (s == '3') return static_cast<std::uint32_t>(std::strlen(slot));
        return 0;
    }

    const int k = static_cast<int>(arg.kind) - static_cast<int>(MessageArgKind::Bushou);
    const int id = references_[k][arg.slot];
    static constexpr int kRange[kReferenceKinds] = {1300, 60, 120, 1000, 1000, 60, 400, 20, 2500, 100};
    // An empty slot holds -1 and fails this test. The rows follow the order of MessageArgKind, so
    // Force (3) is row 1 with the range 60.
    const bool valid = id >= 0 && id < kRange[k];
    if (control) return valid ? Value(id) : Value(-1);
    // An empty slot gives 0 when a selector is present but -1 when there is none, so a condition
    // that must notice an empty slot has to name it without a selector. The text stays empty, as
    // cleared above.
    if (skip || !valid) return 0;

    switch (arg.kind) {
        case MessageArgKind::Bushou: return BushouOperand(id, s, text);
        case MessageArgKind::Force: return ForceOperand(id, s, text);
        case MessageArgKind::Gundan: return GundanOperand(id, s, text);
        case MessageArgKind::Gunzei: return GunzeiOperand(id, s, text);
        case MessageArgKind::Butai:
            if (s != '2') return 0;
            t.Set(GetMessageRecordSource().GetUnitColoredName(id));
            // The value is 0 even though there is a text, unlike the other names, which give their
            // width or a key.
            return t.Out(text, 0);
        case MessageArgKind::City: return CityOperand(id, s, text);
        case MessageArgKind::Item: {
            CMessageRecordSource& src = GetMessageRecordSource();
            if (s == '2') {
                (void)src.GetItemColumnValue(20, id, t.text, CMessageManager::kOperandText);
                return t.Out(text, t.Width());
            }
            if (s == '3') {
                (void)src.GetItemColumnValue(3, id, t.text, CMessageManager::kOperandText);
                const int kind = src.GetItemKind(id);
                // The text is column 3 whatever the kind is; only the value is limited, to 0-23 or
                // else -1.
                return t.Out(text, Value(kind >= 0 && kind < 24 ? kind : -1));
            }
            return 0;
        }
        case MessageArgKind::Place: return PlaceOperand(id, s, text);
        case MessageArgKind::Kizuna: return KizunaOperand(id, s, text);
        default: return 0;  // the short-range ids give their value only
    }
}

// Reached only with a valid id and outside skipping. Selectors that read a column are answered
// first and return; the rest fall through to the officer facts.
std::uint32_t CMessageManager::BushouOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    char column[kLocal] = {};
    auto name = [&](int col, bool highlight) {
        column[0] = '\0';
        (void)src.GetBushouColumnValue(col, id, column, kOperandText);
        // The name is read into its own buffer because Wrap clears t.text before it puts the
        // markup around the name.
        if (highlight) {
            t.Wrap(kHighlightOn, column, kColourOff);
        } else {
            t.Set(column);
        }
        return t.Out(text, t.Width());
    };
    auto keyed = [&](int col) {
        // The column reader writes the text straight into t and returns the key, which becomes the
        // operand's value, so a condition can test the key while an insertion shows the text.
        const int key = src.GetBushouColumnValue(col, id, t.text, kOperandText);
        return t.Out(text, Value(key));
    };
    // Chooses the column for selectors 6 to 8: with a second name text they read 170 or 168,
    // without one they fall back to 162 or 166. Selector j reports the flag itself.
    const bool hasText2 = *GetBushouNameText2(id) != '\0';
    switch (s) {
        case '3': return name(162, true);
        case '4': return name(164, true);
        case '5': return name(166, true);
        case '6': return name(hasText2 ? 170 : 162, false);
        case '7': return name(hasText2 ? 168 : 162, false);
        case '8': return name(hasText2 ? 168 : 166, false);
        case '9': return name(163, false);
        case ':': return name(165, false);
        case ';': return name(167, false);
        case '<': return keyed(11);
        case '=': return keyed(144);
        case '>': return keyed(18);
        case '?': return keyed(19);
        case '@': return keyed(20);
        case 'A':
        case 'B':
        case 'C':
        // Four selectors in a row map to four columns in a row: C is 30 + 2, column 32.
        case 'D': return keyed(30 + (s - 'A'));
        case 0xC8:
        case 0xC9:
        case 0xCA:
        // The same mapping from column 26, so 0xCA reads column 28.
        case 0xCB: return keyed(26 + (s - 0xC8));
        case 'E': return keyed(115);
        case 'F': return keyed(119);
        case 'G': {
            const int key = src.GetBushouColumnValue(109, id, column, kOperandText);
            t.Wrap(kPlaceOn, column, kColourOff);
            return t.Out(text, Value(key));
        }
        case 'H': return keyed(112);
        case 'I': return keyed(74);
        case 'J': return keyed(17);
        case 'K': return keyed(16);
        case 'L': return keyed(98);
        case 'N': return keyed(99);
        case 'O': return keyed(100);
        case 'P': return keyed(113);
        case 'U': return keyed(133);
        case 'j': return hasText2 ? 1 : 0;
        default: break;
    }

    const SMessageOfficerFacts f = src.GetOfficerFacts(id);
    switch (s) {
        case '2': return Value(id);
        case 'Q':
            if (!ValidForce(f.force)) return Value(-1);
            t.Set(src.GetForceColoredName(f.force));
            return t.Out(text, Value(f.force));
        case 'R':
            if (!ValidForce(f.force)) {
                // An officer without a valid force is named by the post instead. The value is then
                // -1, the same as for a force without a title, so it does not tell the two cases
                // apart.
                t.Wrap(kHighlightOn, GetMibunName(f.post), kColourOff);
                return t.Out(text, Value(-1));
            }
            // TitledForce runs while the arguments are evaluated, before the body of Out, so t is
            // already filled when Out copies it.
            return t.Out(text, TitledForce(f.force, true, t));
        case 'S': {
            const int leader = src.GetCorpsLeader(f.corps);
            if (!IsValidGundanId(static_cast<std::uint32_t>(f.corps))) return Value(-1);
            if (IsValidBushouId(static_cast<std::uint32_t>(leader))) {
                (void)src.GetBushouColumnValue(162, leader, t.text, kOperandText);
            }
            // The corps is the value even when its leader is not valid; only the text is empty
            // then.
            return t.Out(text, Value(f.corps));
        }
        case 'T':
            if (!IsValidCityId(static_cast<std::uint32_t>(f.homeCity))) return Value(-1);
            t.Set(src.GetCityColoredName(f.homeCity));
            return t.Out(text, Value(f.homeCity));
        case 'V': return f.twoValued == 0 ? 1 : 0;
        case 'W': return f.twoValued == 1 ? 1 : 0;
        case 'Y': return f.isRuler ? 1 : 0;
        case 'Z': return f.post == 4 ? 1 : 0;
        case '[': return f.post == 8 ? 1 : 0;
        // The sworn group is named by an officer's id, so this holds for the one officer whose own
        // id names the group, while the next selector holds for any officer with a valid group.
        case '\\': return f.swornGroup == id ? 1 : 0;
        case ']': return IsValidBushouId(static_cast<std::uint32_t>(f.swornGroup)) ? 1 : 0;
        case '^': return f.hasSpouse ? 1 : 0;
        case '_': return f.elevenValued > 6 ? 1 : 0;
        case '`': return ValidForce(f.force) ? 1 : 0;
        case 'b': return f.locationKind == 4 ? 1 : 0;
        case 'c': return f.isPlayer ? 1 : 0;
        // The letters d to i do not follow the order of the states: they test 3, 2, 0, 1, 4 and 5.
        case 'd': return f.state == 3 ? 1 : 0;
        case 'e': return f.state == 2 ? 1 : 0;
        case 'f': return f.state == 0 ? 1 : 0;
        case 'g': return f.state == 1 ? 1 : 0;
        case 'h': return f.state == 4 ? 1 : 0;
        case 'i': return f.state == 5 ? 1 : 0;
        default: return 0;
    }
}

std::uint32_t CMessageManager::ForceOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    switch (s) {
        case '2':
            t.Set(src.GetForceColoredName(id));
            return t.Out(text, Value(id));
        case '3':
        case '4': {
            const int title = src.GetForceTitle(id);
            if (title < 0 || title > 42) {
                t.Set(src.GetForceColoredName(id));
                return t.Out(text, Value(-1));
            }
            t.Wrap(kHighlightOn, GetKokugouName(title), kColourOff);
            // Added after the markup is closed, so the suffix of selector 3 stands outside the
            // highlight.
            if (s == '3') t.Add(GetSystemText(587));
            return t.Out(text, Value(title));
        }
        case '6': {
            const int ruler = src.GetForceRuler(id);
            if (!IsValidBushouId(static_cast<std::uint32_t>(ruler))) return Value(-1);
            t.Wrap(kHighlightOn, GetBushouName(ruler), kColourOff);
            return t.Out(text, Value(ruler));
        }
        default: return 0;
    }
}

std::uint32_t CMessageManager::GundanOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    const int force = src.GetCorpsForce(id);
    // Starts empty so that a corps without a valid leader or force leaves it so; Wrap then adds no
    // markup and the operand has no text.
    const char* part = EmptyText();
    switch (s) {
        case '2': part = src.GetCorpsName(id); break;
        case '3': {
            const int leader = src.GetCorpsLeader(id);
            if (IsValidBushouId(static_cast<std::uint32_t>(leader))) part = GetBushouName(leader);
            break;
        }
        case '4':
            if (ValidForce(force)) part = src.GetForceName(force);
            break;
        case '5':
            if (ValidForce(force)) {
                const int title = src.GetForceTitle(force);
                // Asked for without highlight, because the Wrap below adds the markup for all four
                // selectors.
                part = title >= 0 && title <= 42 ? MakeForceTitleName(GetKokugouName(title), false)
                                                 : src.GetForceName(force);
            }
            break;
        default: return 0;
    }
    t.Wrap(kHighlightOn, part, kColourOff);
    return t.Out(text, t.Width());
}

std::uint32_t CMessageManager::GunzeiOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    // The cases below test the force, corps or leader found here before using it. When the test
    // fails, t stays empty and the operand gives an empty text with its width.
    const SMessageArmyFacts army = src.GetArmyFacts(id);
    OperandText t;
    switch (s) {
        case '2': t.Set(src.GetArmyColoredName(id)); break;
        case '3':
            if (ValidForce(army.force)) t.Wrap(kHighlightOn, src.GetForceName(army.force), kColourOff);
            break;
        case '4':
            if (ValidForce(army.force)) {
                const int title = src.GetForceTitle(army.force);
                t.Wrap(kHighlightOn,
                       title >= 0 && title <= 42 ? MakeForceTitleName(GetKokugouName(title), false)
                                                 : src.GetForceName(army.force),
                       kColourOff);
            }
            break;
        case '5':
            if (IsValidGundanId(static_cast<std::uint32_t>(army.corps)))
                t.Wrap(kHighlightOn, src.GetCorpsName(army.corps), kColourOff);
            break;
        case '6':
            if (IsValidBushouId(static_cast<std::uint32_t>(army.leader))) {
                // The place shown is the home city of the army's leader, found through the officer
                // facts, not a position of the army.
                const int city = src.GetOfficerFacts(army.leader).homeCity;
                if (IsValidCityId(static_cast<std::uint32_t>(city))) t.Wrap(kPlaceOn, GetCityName(city), kColourOff);
            }
            break;
        case '7':
            if (IsValidBushouId(static_cast<std::uint32_t>(army.leader)))
                t.Wrap(kHighlightOn, GetBushouName(army.leader), kColourOff);
            break;
        default: return 0;
    }
    return t.Out(text, t.Width());
}

std::uint32_t CMessageManager::CityOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    char column[kLocal] = {};
    auto keyed = [&](int col, const char* on) {
        const int key = src.GetCityColumnValue(col, id, column, kOperandText);
        // With an empty column the text is empty, but the key is still returned.
        t.Wrap(on, column, kColourOff);
        return t.Out(text, Value(key));
    };
    switch (s) {
        case '2':
            t.Wrap(kPlaceOn, GetCityName(id), kColourOff);
            return t.Out(text, t.Width());
        case '4': return keyed(49, kHighlightOn);
        case '5': {
            const int force = src.GetCityForce(id);
            if (ValidForce(force)) (void)TitledForce(force, true, t);
            // The title index from TitledForce is dropped: this selector gives -1 with or without
            // a force, so it serves for its text and not for a test.
            return t.Out(text, Value(-1));
        }
        case '7': return keyed(14, kHighlightOn);
        case '8': return keyed(18, "\033C4");
        case '9': return keyed(19, "\033C4");
        default: return 0;
    }
}

std::uint32_t CMessageManager::PlaceOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    switch (s) {
        case '2': return Value(id);
        case '3': t.Wrap(kPlaceOn, GetPlaceName(id), kColourOff); break;
        case '4':
            // Place ids are split by range: 0-59 are cities, 60-359 towns counted from 0, the rest
            // other places. Id 75 is town 15; if its name kind is 0 it falls through to the plain
            // place name.
            if (id < 60) {
                t.Set(src.GetCityColoredName(id));
            } else if (id < 360 && src.GetTownNameKind(id - 60) != 0) {
                t.Set(src.GetTownColoredName(id - 60));
            } else {
                t.Wrap(kPlaceOn, GetPlaceName(id), kColourOff);
            }
            break;
        default: return 0;
    }
    return t.Out(text, t.Width());
}

std::uint32_t CMessageManager::KizunaOperand(int id, int s, char* text) {
    CMessageRecordSource& src = GetMessageRecordSource();
    OperandText t;
    switch (s) {
        case '2': return Value(id);
        case '3':
            t.Wrap(kBondOn, GetKizunaName(id), kColourOff);
            return t.Out(text, t.Width());
        case '4': {
            static constexpr int kStateText[3] = {1458, 1360, 1025};
            const int state = src.GetBondState(id);
            // Has to come before the table is read, which has entries for states 0 to 2 only.
            if (state < 0 || state > 2) return Value(-1);
            t.Set(GetSystemText(kStateText[state]));
            return t.Out(text, Value(state));
        }
        case '5': {
            const int level = src.GetBondLevel(id);
            if (level < 0 || level > 4) return Value(-1);
            // Shown from 1 but returned from 0: level 0 reads "LV1" and has the value 0, so a
            // condition compares with one less than the number on screen.
            std::snprintf(t.text, sizeof t.text, "LV%d", level + 1);
            return t.Out(text, Value(level));
        }
        default: return 0;
    }
}

// Reads the function letter and then one argument, two or none, depending on the letter. Arguments
// are full expressions and may hold further functions.
std::uint32_t CMessageManager::ReadFunction(bool skip) {
    const int f = ReadByte();
    if (f < 0) return 0;
    CMessageRecordSource& src = GetMessageRecordSource();
    // An unsigned comparison, so the 0xFFFFFFFF of an empty slot fails it without a separate test
    // for negatives.
    auto below = [](std::uint32_t a, std::uint32_t n) { return a < n ? 1u : 0u; };
    switch (f) {
        case '2':
        case '3':
        case '<':
        case 'M':
        case 'P':
        case 'x':
        case 'Z':
        case 'd':
        case 'n':
        case 0x82:
        case 0x8C:
        case 0x96:
        case 0xA0: {
            // The argument is read even while skipping, to move past its bytes. The return that
            // follows keeps a skipped branch from drawing a random number.
            const std::uint32_t a = ReadExpression(nullptr, skip);
            if (skip) return 0;
            switch (f) {
                case '2': return NextRandom(100) < static_cast<int>(a) ? 1 : 0;
                // For an argument below 2, a negative one included, the result is 0 and no number
                // is drawn.
                case '3': return static_cast<int>(a) >= 2 ? Value(NextRandom(static_cast<int>(a))) : 0;
                case '<': return below(a, 1300);
                case 'M': return src.IsListedByPlayer(static_cast<int>(a)) && a < 1300 ? 1 : 0;
                case 'P':
                case 'x': return below(a, 60);
                case 'Z': return below(a, 120);
                case 'd':
                case 'n': return below(a, 1000);
                case 0x82: return below(a, 400);
                case 0x8C: return below(a, 20);
                case 0x96: return below(a, 2500);
                default: return below(a, 100);
            }
        }
        default: break;
    }
    // The letters from = to L take two arguments. Any other letter left here gives 0 and nothing
    // after it is consumed.
    if (f < '=' || f > 'L') return 0;
    const std::uint32_t a = ReadExpression(nullptr, skip);
    const std::uint32_t b = ReadExpression(nullptr, skip);
    // Tested after both arguments have been read, so the read position is right even when an id is
    // refused. An empty officer slot arrives as 0xFFFFFFFF and is refused here too.
    if (skip || a >= 1300 || b >= 1300) return 0;
    const int ia = static_cast<int>(a);
    const int ib = static_cast<int>(b);
    switch (f) {
        case '=':
        case '?': return src.GetAddressForm(ia, ib) == 0 ? 1 : 0;
        case '>': return src.GetAddressForm(ia, ib) == 1 ? 1 : 0;
        // Always 0, but its two arguments have been consumed like those of its neighbours.
        case 'K': return 0;
        // Takes the letters from @ to L except K; the letter is passed on and selects the test.
        default: return src.TestOfficerPair(f, ia, ib) ? 1 : 0;
    }
}
