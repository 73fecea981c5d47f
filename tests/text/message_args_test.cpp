// The argument slots, their setters and what every kind of operand makes of them.
#include <string>

#include "app/shared_services.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/item.h"
#include "tests/text/message_fixture.h"

namespace {

using zorel::test::MessageFixture;

// Markup expected round inserted names: kOn before officers and forces, kPlace before cities and
// places, kOff after both. An octal escape ends after three digits, so the C that follows stays a
// letter; written as a hex escape it would be taken in as another digit.
constexpr char kOn[] = "\033CJ\033EK";
constexpr char kPlace[] = "\033CL\033EM";
constexpr char kOff[] = "\033R";

// Facts of a small world: officer 3 rules force 2 (titled 5) and leads corps 7; officer 4
// serves him at city 1 with post 8.
class FakeRecords : public CMessageRecordSource {
public:
    // Officers other than 3, 4 and 5 get the facts as SMessageOfficerFacts constructs them.
    SMessageOfficerFacts GetOfficerFacts(int officer) override {
        SMessageOfficerFacts f;
        if (officer == 3 || officer == 4) {
            f.force = 2;
            f.corps = 7;
            f.homeCity = 1;
            f.post = officer == 3 ? 0 : 8;
            f.state = 3;
            f.isRuler = officer == 3;
            f.swornGroup = 3;
        }
        // Officer 5 gets a post but no force, which is what makes {o2.R} fall back to the name of
        // post 13.
        if (officer == 5) f.post = 13;
        return f;
    }
    // Forces 2 and 6 share ruler 3 and so the same plain name; the title alone makes {f0.3} and
    // {f1.3} differ.
    int GetForceTitle(int force) override { return force == 2 ? 5 : 43; }
    int GetForceRuler(int force) override { return force == 2 || force == 6 ? 3 : -1; }
    int GetCorpsLeader(int corps) override { return corps == 7 ? 3 : -1; }
    int GetCorpsForce(int corps) override { return corps == 7 ? 2 : -1; }
    int GetCityForce(int city) override { return city == 1 ? 6 : -1; }
    int GetBondState(int bond) override { return bond == 9 ? 1 : 5; }
    // Levels count from 0 and are shown from 1: level 2 of bond 9 reads "LV3", while the -1 of
    // bond 8 gives an empty text.
    int GetBondLevel(int bond) override { return bond == 9 ? 2 : -1; }
    int GetBushouColumnValue(int column, int officer, char* text, std::size_t size) override {
        // The value is returned even when text is null, so a condition can use the column without
        // a buffer. Officer 4 gives 44, the number that {if o1.= == 44} compares.
        if (column == 144) {  // age
            if (text != nullptr) std::snprintf(text, size, "%d", 40 + officer);
            return 40 + officer;
        }
        return CMessageRecordSource::GetBushouColumnValue(column, officer, text, size);
    }
    bool TestOfficerPair(int function, int a, int b) override { return function == 'B' && a + b == 7; }
    int GetAddressForm(int a, int b) override { return a < b ? 0 : 1; }
};

class MessageArgsTest : public MessageFixture {
protected:
    // The base set-up goes first, since it prepares the heap and tables that LoadTexts fills.
    // Entry 1360 is the text {b0.4} shows for bond 9.
    void SetUp() override {
        MessageFixture::SetUp();
        LoadTexts({}, {{647, "+"}, {648, "-"}, {1360, "bond1"}});
    }
    // The text of one program with the slots as they are.
    std::string Run(const std::string& program) {
        // Only the message set is replaced here. The slots keep what the test or an earlier
        // program put in them, so one test can run many programs over the same arguments.
        LoadMessages({{0, program}});
        return Text(0);
    }
    // One manager serves all tests. The fixture empties its slots with ClearArgs, which leaves the
    // bonds alone, so a test that reads a bond slot should set it first.
    CMessageManager& m = GetMessageManager();
};

TEST_F(MessageArgsTest, SettersKeepToTheirRanges) {
    // 1300 is the first officer id refused and 1299 the last one kept; for cities 60 is refused
    // too. A refused id leaves the cleared slot reading -1.
    m.SetBushouArg(1300, 0);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Bushou, 0), -1);
    m.SetBushouArg(1299, 1);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Bushou, 1), 1299);
    m.SetCityArg(60, 0);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::City, 0), -1);
    m.SetPlaceArg(2499);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Place, 0), 2499);
    // A slot of 10 or more changes nothing, whatever the setter.
    m.SetNumberArg(5, 10);
    m.SetForceArg(3, 10);
    m.SetKizunaArg(3, -1);
    m.SetStringArg("x", 12);
    EXPECT_EQ(m.NumberArg(10), -1);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Force, 10), -1);

    const std::string longText(200, 'a');
    m.SetStringArg(longText.c_str(), 0);
    EXPECT_EQ(std::string(m.StringArg(0)), std::string(127, 'a'));
    std::string big5;
    // 70 characters make 140 bytes. 63 of them fill 126 bytes, and the 64th would need byte 128,
    // one past the 127 a slot holds.
    for (int i = 0; i < 70; ++i) big5 += "\xA4\x40";
    m.SetStringArg(big5.c_str(), 1);
    EXPECT_EQ(std::string(m.StringArg(1)).size(), 126u) << "a character that does not fit whole is left out";
    // Slot 1 still holds the 126 bytes from above, so this shows that a null argument empties a
    // slot instead of skipping it.
    m.SetStringArgs("a", nullptr, "c");
    EXPECT_STREQ(m.StringArg(1), "");
}

TEST_F(MessageArgsTest, ClearArgsKeepsTheBondSlots) {
    (void)Run("{set b0 7}{set i1 4}{set o2 1300}{set s3 12 + 3}");
    // The set tokens obey the same ranges as the setters: officer 1300 is refused, and the sum 12
    // + 3 is stored in the string slot as its digits.
    EXPECT_EQ(m.NumberArg(1), 4);
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Bushou, 2), -1);
    EXPECT_STREQ(m.StringArg(3), "15");
    m.ClearArgs();
    EXPECT_EQ(m.ReferenceArg(MessageArgKind::Kizuna, 0), 7);
    EXPECT_EQ(m.NumberArg(1), -1);
    EXPECT_STREQ(m.StringArg(3), "");
}

TEST_F(MessageArgsTest, NumbersAndTexts) {
    m.SetNumberArg(-5, 0);
    m.SetNumberArg(42, 1);
    // One double-byte character and one letter: three bytes and three columns, so the width and
    // length cases below both compare with 3.
    m.SetStringArg("\xA4\x40z", 2);
    struct Case {
        const char* program;
        std::string text;
    };
    // The {o0} cases need officer slot 0 empty, so this test must not set one.
    const Case cases[] = {
        {"{i0.4}", "-5"},
        {"{i1.4}", "+42"},
        {"{i1.3}", "42"},                            // no undefined conversion: the number
        {"{i1.2}", "42"},
        {"{i1}", "42"},
        {"{i1 + 1}", "42"},                          // the slot's text, not the sum
        {"{i1.x + 1}", ""},                          // the slot's value with no text
        {"{if i1.x == 42}y{end}n", "y"},
        {"{s2}", "\xA4\x40z"},
        {"{if s2.2 == 3}w{end}n", "w"},              // the width of the text
        {"{if s2.3 == 3}l{end}n", "l"},              // its length in bytes
        {"{o0.3}", ""},                              // an empty slot gives nothing
        {"{if o0.3 == 0}zero{end}n", "zero"},
        {"{if o0 == 0 - 1}none{end}n", "none"},      // a selector-less empty slot is -1
        {"{byte 02 C6 32}x", "x"},                   // reserved kinds read one selector
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.program), c.text) << c.program;
}

TEST_F(MessageArgsTest, NamesAndValuesOfRecords) {
    FakeRecords records;
    // The fake must be in place before the first Run, because names and values are looked up while
    // a message runs.
    SetMessageRecordSource(&records);
    // Slot 0 holds the ruler, slot 1 the officer serving him and slot 2 the one without a force.
    m.SetBushouArgs(3, 4, 5, -1, 1299);
    m.SetForceArgs(2, 6);
    m.SetGundanArgs(7);
    m.SetCityArg(1, 0);
    m.SetPlaceArg(61);
    m.SetKizunaArg(9, 0);
    m.SetKizunaArg(8, 1);
    m.SetItemArgs(4);
    m.SetShortIdArg(5, 0);
    // Each picture number is a base plus the record's id: officer 3 gives 6535 + 3 and 7835 + 3.
    // The name is ten characters long, the 10 that {if o0.3 == 10} expects, so markup adds nothing
    // to the width.
    const std::string name3 = "g6538g7838";
    const std::string force2 = name3 + "s587";
    struct Case {
        const char* program;
        std::string text;
    };
    const Case cases[] = {
        {"{o0.3}", kOn + name3 + kOff},
        {"{o0.4}", kOn + std::string("g6538") + kOff},
        {"{o0.9}", "g10438g11738"},
        {"{if o0.3 == 10}w{end}n", "w"},
        {"{o0.=}", "43"},
        {"{if o1.= == 44}a{end}n", "a"},
        {"{o0.Q}", force2},
        {"{o0.R}", kOn + std::string("g6411") + kOff + "s587"},    // the titled force
        {"{o2.R}", kOn + std::string("g15650") + kOff},              // no force: the post's name
        {"{o1.S}", name3},
        {"{o1.T}", "g5251"},
        {"{if o0.Y && o1.[ && o1.\\ == 0 && o0.\\}y{end}n", "y"},
        {"{if o1.d && o2.d == 0}y{end}n", "y"},
        {"{f0.2}", force2},
        {"{f0.3}", kOn + std::string("g6411") + kOff + "s587"},
        {"{f0.4}", kOn + std::string("g6411") + kOff},
        {"{f1.3}", "g6538g7838s587"},                                 // untitled: the plain name
        {"{f0.6}", kOn + name3 + kOff},
        {"{g0.2}", kOn + name3 + "s588" + kOff},
        {"{g0.5}", kOn + std::string("g6411s587") + kOff},
        {"{c0.2}", kPlace + std::string("g5251") + kOff},
        {"{c0.5}", force2},
        {"{p0.3}", kPlace + std::string("g271") + kOff},
        {"{p0.4}", kPlace + std::string("g271") + kOff},             // a town named as a place
        {"{b0.3}", "\033CD\033EN" + std::string("g18836") + kOff},
        {"{b0.4}", "bond1"},
        {"{b0.5}", "LV3"},
        {"{b1.5}", ""},
        {"{t0.2}", "g16027"},
        {"{if r0 == 5 && r0.x == 0}y{end}n", "y"},
        {"{if fn.B(3, 4) && fn.B(3, 5) == 0}y{end}n", "y"},
        {"{if fn.=(1, 2) && fn.>(2, 1) && fn.=(1, 1300) == 0}y{end}n", "y"},
        {"{if fn.<(1299) && fn.<(1300) == 0 && fn.P(59) && fn.#8C(20) == 0}y{end}n", "y"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.program), c.text) << c.program;
}

TEST_F(MessageArgsTest, DrawsOfTheFunctionOperands) {
    // fn.2 takes a chance in percent, so 100 and 0 have certain outcomes under any seed.
    SetRandomSeed(7);
    EXPECT_EQ(Run("{if fn.2(100)}y{end}n"), "y");
    EXPECT_EQ(Run("{if fn.2(0)}y{end}n"), "n");
    EXPECT_NE(GetRandomSeed(), 7u);
    SetRandomSeed(7);
    const int first = NextRandom(6);
    LoadMessages({{0, "{result fn.3(6)}"}});
    // The seed is set again right before the message runs, so that its first draw is the one
    // NextRandom(6) made above.
    SetRandomSeed(7);
    EXPECT_EQ(GetMessageManager().GetValue(0), first);
}

TEST_F(MessageArgsTest, MessagesFromRecords) {
    CCity city;
    city.id = 5;
    CBushou officer;
    officer.id = 3;
    CBushou other;
    other.id = 9;
    CItem item;
    item.id = 12;
    LoadMessages({{0, "{c0.2}{o0.4}{o1.4}{t0.2}{i0}"}});
    // Records fill slots by type, in array order, and null entries are passed over: officer 3 at
    // index 2 becomes o0 and officer 9 becomes o1. The last argument, 77, arrives as i0.
    CDataObject* const records[10] = {&city, nullptr, &officer, &item, &other};
    EXPECT_EQ(std::string(BuildMessageFromRecords(0, records, 77)),
              kPlace + std::string("g5255") + kOff + kOn + "g6538" + kOff + kOn + "g6544" + kOff + "g16035" + "77");
}

TEST(DecodeArgCode, KindsAndSlots) {
    struct Case {
        int code;
        MessageArgKind kind;
        int slot;
    };
    // From 0x32 on, each kind has ten consecutive codes, one per slot: 0xA9 is 119 above 0x32, so
    // it is slot 9 of the twelfth kind. 0x31 and 0xAA lie just outside that run, and 0xC9 just
    // past the function code; these give Unknown with slot 0.
    const Case cases[] = {
        {0x32, MessageArgKind::Integer, 0}, {0x3B, MessageArgKind::Integer, 9}, {0x3C, MessageArgKind::String, 0},
        {0x46, MessageArgKind::Bushou, 0},  {0x8C, MessageArgKind::ShortId, 0}, {0xA9, MessageArgKind::Kizuna, 9},
        {0xC6, MessageArgKind::Reserved12, 0}, {0xC8, MessageArgKind::Function, 0},
        {0x31, MessageArgKind::Unknown, 0}, {0xAA, MessageArgKind::Unknown, 0}, {0xC9, MessageArgKind::Unknown, 0},
    };
    for (const Case& c : cases) {
        const SMessageArgCode arg = DecodeArgCode(c.code);
        EXPECT_EQ(arg.kind, c.kind) << c.code;
        EXPECT_EQ(arg.slot, c.slot) << c.code;
    }
}

}  // namespace
