// The council dialogs' shared displays: the header strip by the council's scope, the proposal
// panel by the proposal's kind, and the difficulty caption.
#include <gtest/gtest.h>

#include <string>

#include "command/council_objective.h"
#include "dialogs/council_info_controls.h"
#include "dialogs/council_names.h"
#include "rules/record_ids.h"
#include "tests/rules/command_fixture.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

// A label that was never filled may hold a null text, and building a std::string from null is
// undefined. Null becomes "", so the comparisons below treat an unset and an empty label alike.
std::string InfoText(const char* text) { return text != nullptr ? text : ""; }

// The getter also writes a key through its third argument; the tests have no use for it and drop
// it.
std::string FullName(int officer) {
    int key = 0;
    return InfoText(GetBushouColumnValueById(5, officer, &key, nullptr));
}

std::string ForceName(int force) {
    int key = 0;
    return InfoText(GetForceColumnValueById(8, force, &key));
}

// Goes from the corps to its leader and builds the name from the leader's. The result of
// FindGundan is dereferenced unchecked, so the corps must exist in the fixture's world.
std::string CorpsName(int corps) { return InfoText(MakeGundanName(GetBushouName(FindGundan(corps)->GetLeaderId()))); }

using CouncilInfoTest = CommandRulesTest;

TEST_F(CouncilInfoTest, HeaderShowsTheCouncilOfItsScope) {
    // Force and corps get different kinds, so the city case tells the force's policy in label 4
    // from the corps' policy in label 7.
    world.Force(W::kWei).policyKind = 1;
    world.Corps(W::kWeiEast).policyKind = 2;
    // An id of -1 means that scope is not given. An empty string in labels expects that slot to
    // stay without text.
    struct Case {
        const char* name;
        int city;
        int corps;
        std::string title;
        std::array<std::string, 8> labels;
    };
    // Expected names come from the game's own getters, so the test checks which name lands in
    // which slot, not its spelling.
    const std::string wei = ForceName(W::kWei);
    const std::string weiKind = GetHyoujouMokuhyouKindName(1);
    const Case cases[] = {
        // The city id wins over the corps id.
        {"city", W::kChenliu, W::kWeiEast, InfoText(GetCityName(W::kChenliu)),
         {"g745", FullName(W::kCaoRen), "g517", wei, weiKind, "g588", CorpsName(W::kWeiEast),
          GetHyoujouMokuhyouKindName(2)}},
        {"corps", -1, W::kWeiEast, CorpsName(W::kWeiEast),
         {"g15641", FullName(W::kXiahou), "g517", wei, weiKind, "", "", ""}},
        {"force", -1, -1, wei, {"g15637", FullName(W::kCao), "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new header for each case keeps texts of the wider city layout from showing up in the
        // slots the next case expects empty.
        CHyoujouHoushinSelHeader header;
        header.forceId = W::kWei;
        header.cityId = c.city;
        header.gundanId = c.corps;
        header.Setup(20, 10, 808, 64, nullptr);
        header.Draw();
        EXPECT_EQ(InfoText(header.title.label.text), c.title);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(InfoText(header.labels[static_cast<std::size_t>(i)].text), c.labels[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(header.labels[0].colourSlot, 6);
        EXPECT_EQ(header.labels[1].colourSlot, 7);
    }
}

TEST_F(CouncilInfoTest, HeaderWithoutALeaderNamesNobody) {
    // Only the force is given here, so label 1 is the place of the ruler's name, as in the force
    // case above.
    world.Force(W::kWei).rulerId = kNoId16;
    CHyoujouHoushinSelHeader header;
    header.forceId = W::kWei;
    header.Setup(0, 0, 808, 64, nullptr);
    header.Draw();
    EXPECT_EQ(InfoText(header.labels[1].text), "");
}

class CouncilInfoPanelTest : public CommandRulesTest {
protected:
    // Fills the shared proposal and draws it on the shared panel. A second call in one test reuses
    // the same panel, so label texts from the first call can still be there.
    CHyoujouHyouketsuInfo& Drawn(int kind, std::initializer_list<int> targets, std::initializer_list<int> supporters) {
        proposal.Reset();
        proposal.kind = kind;
        proposal.proposer = W::kXun;
        proposal.duration = 360;
        std::size_t i = 0;
        // The index is not checked: targets has five slots, so a test may pass five values at
        // most.
        for (int t : targets) proposal.targets[i++] = t;
        for (int s : supporters) proposal.supporters.push_back(FindBushou(s));
        panel.Setup(10, 20, 640, 88, nullptr);
        panel.proposal = &proposal;
        panel.Draw();
        return panel;
    }
    std::string Label(int i) const { return InfoText(panel.labels[static_cast<std::size_t>(i)].text); }

    CHyoujouMokuhyouParam proposal;
    CHyoujouHyouketsuInfo panel;
};

TEST_F(CouncilInfoPanelTest, CommonBlockNamesFiveSupportersAtMost) {
    Drawn(0, {}, {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian});
    EXPECT_EQ(Label(0), "g1187");
    EXPECT_EQ(Label(3), FullName(W::kXun));
    EXPECT_EQ(Label(4), "360g526");
    const int shown[] = {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Label(5 + i), FullName(shown[i]));
    // Labels 10 to 17 belong to the row of the proposal's kind, which kind 0 lacks.
    for (int i = 10; i < 18; ++i) EXPECT_EQ(Label(i), "") << i;
    // Kind 0 has no row of its own: the common block starts at the top.
    EXPECT_FALSE(FullName(W::kXun).empty());
    EXPECT_EQ(panel.boxes[0].y, 4);
    EXPECT_EQ(panel.boxes[2].y, 34);
}

TEST_F(CouncilInfoPanelTest, KindRowsShowTheTargets) {
    Drawn(1, {W::kXinye, W::kLuoyang}, {});
    EXPECT_EQ(Label(10), "g566");
    EXPECT_EQ(Label(11), InfoText(GetGameText(5250 + W::kXinye)));
    EXPECT_EQ(Label(12), InfoText(GetGameText(5250 + W::kLuoyang)));
    for (int i = 13; i < 16; ++i) EXPECT_EQ(Label(i), "") << i;
    // The kind's own row pushes the common block down by 30, from y 4 to y 34.
    EXPECT_EQ(panel.boxes[0].y, 34);

    // Captions start at label 10 and the values follow them. With three captions target i sits in
    // label 13 + i, so 100 is in 15; kind 3 has four captions and starts its values at 14, which
    // puts 80 in 17.
    Drawn(2, {300, 200, 100}, {});
    EXPECT_EQ(Label(11), "g506");
    EXPECT_EQ(Label(13), "300");
    EXPECT_EQ(Label(15), "100");

    Drawn(3, {50, 60, 70, 80}, {});
    EXPECT_EQ(Label(13), "g663");
    EXPECT_EQ(Label(14), "50");
    EXPECT_EQ(Label(17), "80");

    // For this kind the target is a force id, not a city or an amount.
    Drawn(4, {W::kShu}, {});
    EXPECT_EQ(Label(11), ForceName(W::kShu));
}

TEST_F(CouncilInfoPanelTest, UnknownKindFillsNothing) {
    // Puts a known text into label 13 for the second draw to leave alone.
    Drawn(2, {1, 2, 3}, {});
    Drawn(5, {}, {});
    // The labels keep the last valid proposal's texts: nothing was laid out for kind 5.
    EXPECT_EQ(Label(13), "1");
}

TEST_F(CouncilInfoTest, DifficultyCaptionShowsGradesZeroToFour) {
    CIconNanidoString grade;
    grade.SetNanido(0);
    grade.Draw();
    EXPECT_EQ(InfoText(grade.labels[0].text), "g971");
    EXPECT_EQ(InfoText(grade.labels[1].text), InfoText(GetHyoujouNanidoName(0)));
    CIconNanidoString outOfRange;
    outOfRange.SetNanido(5);
    outOfRange.Draw();
    // Compared as a raw pointer, because InfoText would let an empty string pass as well.
    EXPECT_EQ(outOfRange.labels[1].text, nullptr);
}

}  // namespace
}  // namespace zorel::test
