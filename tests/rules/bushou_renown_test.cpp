// Renown changes (given and from a work), the player's timers C and D, and the notices of
// officers who turn to the player: who is drawn, who speaks, and how the day stamps move.
#include "rules/bushou_renown.h"

#include <gtest/gtest.h>

#include "data/play_record.h"
#include "data/system_data.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

class RenownTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        std::map<int, std::string> formats;
        for (int id = 12988; id <= 12993; ++id) formats[id] = "o0 i0";
        for (int id = 13228; id <= 13235; ++id) formats[id] = "o0 o1 o2 i0";
        Load(formats);
        GetPlayRecord().Clear();
        world.SetPlayer(W::kWander);
    }
    std::uint16_t& StampD(int id) { return world.Game().player.dayStampD[static_cast<std::size_t>(id)]; }
    std::uint16_t& StampC(int id) { return world.Game().player.dayStampC[static_cast<std::size_t>(id)]; }
    NoticeGroup Group(std::initializer_list<int> ids, int reference = W::kCao) {
        NoticeGroup group;
        for (int id : ids) group.members.push_back(Rec(id));
        group.reference = reference;
        return group;
    }
};

TEST_F(RenownTest, ChangesGivenAndFromAWork) {
    CBushou* wander = Rec(W::kWander);
    ChangeBushouRenown(wander, 0, 0, 0, 0, 0, 1, 25);
    EXPECT_EQ(wander->repute[1], 25);
    // Work 20 (no action kind), slot 1: 100 x 300 x 2000 / 100 / 100 = 6000, a hundredth of it.
    ChangeBushouRenownById(W::kWander, 20, 100, 0, 1, 0, -1);
    EXPECT_EQ(wander->repute[2], 60);
    // A work whose gain rounds to 0 still runs the follow-up, without an entry.
    ChangeBushouRenownById(W::kWander, 20, 1, 0, 1, 0, -1);
    EXPECT_EQ(wander->repute[2], 60);
    ChangeBushouRenown(wander, 0, 0, 0, 0, 0, 3, 25);  // no such renown
    EXPECT_EQ(History(), (Log{"12990 30 25", "12988 30 60"}));
    ChangeBushouRenown(Rec(W::kZhang), 0, 0, 0, 0, 0, 0, 5000);
    EXPECT_EQ(Rec(W::kZhang)->repute[0], 5000);
    EXPECT_EQ(History().size(), 2u) << "not the player's officer: no entry";
}

TEST_F(RenownTest, TimersCAndD) {
    world.SetDay(100);
    StampD(W::kZhang) = 101;
    EXPECT_TRUE(IsPlayerTimerActiveDById(W::kZhang));
    StampD(W::kZhang) = 100;
    EXPECT_FALSE(IsPlayerTimerActiveD(Rec(W::kZhang))) << "runs until the day before its stamp";
    StampD(W::kZhang) = 101;
    world.SetGrudge(W::kWander, W::kZhang);
    EXPECT_FALSE(IsPlayerTimerActiveD(Rec(W::kZhang))) << "a grudge stops it";
    world.SetGrudge(W::kWander, -1);
    EXPECT_FALSE(IsPlayerTimerActiveDById(W::kWander)) << "never the player's own";
    EXPECT_FALSE(IsPlayerTimerActiveCById(1300));

    // C runs for good from the start of a standing relation until its end.
    EXPECT_FALSE(IsPlayerTimerActiveC(Rec(W::kZhang)));
    ShowNoticeCStart(Group({W::kZhang, W::kGuan}), true, true);
    EXPECT_EQ(StampC(W::kZhang), 0xFFFF);
    world.SetDay(60000);
    EXPECT_TRUE(IsPlayerTimerActiveC(Rec(W::kZhang)));
    ShowNoticeCEnd(Group({W::kZhang, W::kGuan}), true, W::kLiu);
    EXPECT_FALSE(IsPlayerTimerActiveC(Rec(W::kZhang)));
    EXPECT_EQ(StampC(W::kGuan), 0);
    // Guan and Zhang alike but for their ids: the lower id speaks.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 21 13232 21 -1 30 -1", "Close", "Speaker 21 13234 21 -1 30 -1", "Close"}));
    EXPECT_EQ(History(), (Log{"13233 21 30 -1 2", "13235 21 30 -1 2"}));
    EXPECT_EQ(GetSocialWndScript().announcements, (std::vector<std::pair<int, int>>{{W::kGuan, 2}}));
    EXPECT_EQ(GetPlayRecord().GetUnlocked(33), 1);
}

TEST_F(RenownTest, NoticeDStampsRunNinetyDaysMore) {
    struct Row {
        int today;
        int before;
        int after;
    };
    // 65410 + 90 is 65500: the later value wins. From 65446 on, today + 90 passes 65535 and the
    // stamp runs for good.
    const Row rows[] = {{100, 0, 190}, {100, 500, 500}, {65410, 65500, 65500}, {65446, 65500, 0xFFFF},
                        {65460, 65500, 0xFFFF}, {65445, 0, 65535}};
    for (const Row& row : rows) {
        world.SetDay(row.today);
        StampD(W::kZhang) = static_cast<std::uint16_t>(row.before);
        ShowNoticeD(Group({W::kZhang}), 0, false);
        EXPECT_EQ(StampD(W::kZhang), row.after) << row.today << " " << row.before;
    }
    EXPECT_NE(world.Game().player.markedBushou[W::kZhang / 8] & (1 << (W::kZhang % 8)), 0);
}

TEST_F(RenownTest, NoticeDSpeakerAndTexts) {
    world.SetDay(50);
    StampD(W::kGuan) = 60;  // not before today: cannot speak
    NoticeGroup group = Group({W::kGuan, W::kZhang});
    group.showText = true;
    ShowNoticeD(group, 2, true);
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 22 13231 22 -1 30 -1", "Close"}));
    EXPECT_EQ(History(), (Log{"13228 22 30 -1 2"}));
    EXPECT_EQ(GetSocialWndScript().announcements, (std::vector<std::pair<int, int>>{{W::kZhang, 1}}));
    // Nobody qualifies: the reference speaks.
    ShowNoticeD(Group({W::kGuan, W::kZhang}), 0, false);
    EXPECT_EQ(History().back(), "13228 10 30 -1 2");
    EXPECT_EQ(GetPlayRecord().GetUnlocked(34), 1);
}

TEST_F(RenownTest, WhoIsDrawn) {
    // Over two months, with renown code 4 for a deed of kind 2 (a 60 % chance), Guan is drawn on
    // some days; Zhang with code 5 never is, and the same day always draws the same.
    Rec(W::kGuan)->reputeCode[1] = 4;
    Rec(W::kZhang)->reputeCode[1] = 5;
    int guanDrawn = 0;
    for (int day = 0; day < 60; ++day) {
        std::array<bool, 2> drawn{};
        for (int pass = 0; pass < 2; ++pass) {
            world.SetDay(day);
            StampD(W::kGuan) = 0;
            StampD(W::kZhang) = 0;
            PickNoticeBushou(Group({W::kGuan, W::kZhang}), 2, 1);
            EXPECT_EQ(StampD(W::kZhang), 0) << day;
            drawn[static_cast<std::size_t>(pass)] = StampD(W::kGuan) != 0;
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "one key, one draw, on day " << day;
        if (drawn[0]) ++guanDrawn;
    }
    EXPECT_GT(guanDrawn, 10);
    EXPECT_LT(guanDrawn, 55);

    // A stamp D still 90 days ahead, a captive or a low relation level are never drawn.
    Rec(W::kGuan)->reputeCode[1] = 4;
    int drawnAhead = 0;
    for (int day = 0; day < 30; ++day) {
        world.SetDay(day);
        StampD(W::kGuan) = static_cast<std::uint16_t>(day + 90);
        PickNoticeBushou(Group({W::kGuan}), 2, 1);
        if (StampD(W::kGuan) != day + 90) ++drawnAhead;
    }
    EXPECT_EQ(drawnAhead, 0);
    PickNoticeBushou(Group({W::kGuan}), 3, 1);  // no such kind
}

}  // namespace
}  // namespace zorel::test
