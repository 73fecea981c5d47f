// The message set as the game binds it (copied into a game-heap buffer and checked), then two of
// its messages run with arguments and facts taken from the input, and the text laid out the way
// the screens measure and draw it. The demo's text tables give the names.
//
// Input: a 64-byte block, then the set image.
//    0  u32  the id of the message whose text is built
//    4  u32  the id of the message whose value is asked for
//    8  i32  integer slot 0          12  i32  integer slot 1
//   16  u16  slot 0 of each reference kind, officer to bond (10 of them)
//   36  u8   12 bytes of record facts (see FactSource)
//   48  16 bytes of string slot 0 (cut at its first NUL)
#include <cstdint>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/shared_services.h"
#include "app/ui_colors.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/message_sources.h"
#include "text/text_tables.h"
#include "ui/prims/prim_stretch.h"

namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kFacts = 12;
constexpr std::size_t kStringBytes = 16;

// Record facts read from the input: every answer is one of its bytes less one (so -1, "none",
// is among them), picked by the question and its ids. Names come from the default source.
class FactSource : public CMessageRecordSource {
public:
    void Set(const std::uint8_t* facts) { std::memcpy(facts_, facts, kFacts); }

    SMessageOfficerFacts GetOfficerFacts(int officer) override {
        SMessageOfficerFacts f;
        f.force = Fact(1, officer);
        f.corps = Fact(2, officer);
        f.homeCity = Fact(3, officer);
        f.post = Fact(4, officer) % 20;
        f.state = Fact(5, officer) % 8;
        f.locationKind = Fact(6, officer) % 8;
        f.swornGroup = Fact(7, officer);
        f.twoValued = Fact(8, officer) % 3;
        f.elevenValued = Fact(9, officer) % 12;
        f.hasSpouse = Fact(10, officer) > 0;
        f.isRuler = Fact(11, officer) > 0;
        f.isPlayer = Fact(12, officer) > 0;
        return f;
    }
    SMessageArmyFacts GetArmyFacts(int army) override { return {Fact(13, army), Fact(14, army), Fact(15, army)}; }
    int GetForceTitle(int force) override { return Fact(16, force); }
    int GetForceRuler(int force) override { return Fact(17, force); }
    int GetCityForce(int city) override { return Fact(18, city); }
    int GetCorpsLeader(int corps) override { return Fact(19, corps); }
    int GetCorpsForce(int corps) override { return Fact(20, corps); }
    int GetItemKind(int item) override { return Fact(21, item); }
    int GetTownNameKind(int town) override { return Fact(22, town) > 0 ? 1 : 0; }
    int GetBondState(int bond) override { return Fact(23, bond) % 4; }
    int GetBondLevel(int bond) override { return Fact(24, bond) % 6; }
    int GetAddressForm(int a, int b) override {
        return Fact(25, static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b))) % 3;
    }
    bool TestOfficerPair(int function, int a, int b) override { return Fact(function, a ^ b) > 0; }
    bool IsListedByPlayer(int officer) override { return Fact(26, officer) > 0; }

private:
    int Fact(int question, int id) const {
        // Unsigned, as the ids come from the input and may be any value.
        const auto at = (static_cast<std::uint32_t>(question) * 5u + static_cast<std::uint32_t>(id)) % kFacts;
        return static_cast<int>(facts_[at]) - 1;
    }

    std::uint8_t facts_[kFacts] = {};
};

FactSource g_source;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    BuildUiColorTable();
    // The demo's texts, loaded once and kept.
    ZOREL_FUZZ_CHECK(InitDataArchive());
    ZOREL_FUZZ_CHECK(LoadTextTables());
    ShutdownDataArchive();
    // No font entry is open: the layout measures and draws without pages.
    ZOREL_FUZZ_CHECK(InitGlyphTable());
    SetMessageRecordSource(&g_source);
}

std::int32_t Signed(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return static_cast<std::int32_t>(zorel::fuzz::InputWord(data, size, at));
}

// The slots as a caller fills them before it asks for a message. Bonds keep what they hold
// across ClearArgs, so every slot of theirs is set too.
void FillArgs(const std::uint8_t* data, std::size_t size) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    for (int n = 0; n < CMessageManager::kSlots; ++n) m.SetKizunaArg(-1, n);
    m.SetNumberArg(Signed(data, size, 8), 0);
    m.SetNumberArg(Signed(data, size, 12), 1);
    auto ref = [&](int k) {
        const std::uint32_t word = zorel::fuzz::InputWord(data, size, 16 + 2 * static_cast<std::size_t>(k));
        return static_cast<int>(static_cast<std::int16_t>(word & 0xFFFF));
    };
    m.SetBushouArg(ref(0), 0);
    m.SetForceArg(ref(1), 0);
    m.SetGundanArg(ref(2), 0);
    m.SetGunzeiArg(ref(3), 0);
    m.SetButaiArg(ref(4), 0);
    m.SetCityArg(ref(5), 0);
    m.SetItemArg(ref(6), 0);
    m.SetShortIdArg(ref(7), 0);
    m.SetPlaceArgAt(ref(8), 0);
    m.SetKizunaArg(ref(9), 0);
    char text[kStringBytes + 1] = {};
    if (size >= kBlock) std::memcpy(text, data + 48, kStringBytes);
    m.SetStringArg(text, 0);
    std::uint8_t facts[kFacts] = {};
    if (size >= kBlock) std::memcpy(facts, data + 36, kFacts);
    g_source.Set(facts);
}

// The built text ends inside the output buffer, below its limit.
void CheckText(const char* text) {
    ZOREL_FUZZ_CHECK(text != nullptr);
    ZOREL_FUZZ_CHECK(std::memchr(text, 0, CBaseMsgMgr::kOutputLimit) != nullptr);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    SetRandomSeed(1);
    ResetGlyphDrawLists();
    FillArgs(data, size);
    const std::uint8_t* image = size > kBlock ? data + kBlock : nullptr;
    const std::size_t imageSize = size > kBlock ? size - kBlock : 0;
    CMessageManager& m = GetMessageManager();
    if (AttachMessageSet(image, imageSize)) {
        ZOREL_FUZZ_CHECK(m.SetBuffer() != nullptr && m.SetEntry() == kMessageSetEntry);
        const char* text = GetMessage(zorel::fuzz::InputWord(data, size, 0));
        CheckText(text);
        CTextLayout* layout = GetTextLayout();
        layout->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
        STextSize measured;
        const int glyphs = layout->Measure(text, &measured);
        ZOREL_FUZZ_CHECK(glyphs >= 0);
        layout->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
        layout->wrap = 1;
        layout->boxWidth = 240.0f;
        CPrimFont prim;
        (void)layout->Draw(&prim, text, 480.0f);
        (void)m.GetValue(zorel::fuzz::InputWord(data, size, 4));
        // The record-built form the reports use, over the same slots.
        CDataObject* const none[10] = {};
        CheckText(BuildMessageFromRecords(zorel::fuzz::InputWord(data, size, 0), none, Signed(data, size, 8)));
        ReleaseMessageSet();
    } else {
        // A refused set binds nothing, and messages stay empty.
        ZOREL_FUZZ_CHECK(m.SetBuffer() == nullptr && m.PageCount() == 0);
        ZOREL_FUZZ_CHECK(GetMessage(0)[0] == '\0');
    }
    ZOREL_FUZZ_CHECK(m.SetBuffer() == nullptr);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(message_set, SetUp, Run)
