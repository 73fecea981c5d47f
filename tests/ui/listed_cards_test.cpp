// Officer cards held by a scroll list: each shown button draws its row's record (officer id,
// enabled flag, mark and the kind's own values) as a card given those fields by hand does, the
// list's enabled bit veils a disabled row, and following the bar moves the next row in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/rules/command_fixture.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/listed_cards_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Compares two ways of filling the same card: through a list row, and field by field by hand.
class ListedCardsTest : public CommandRulesTest {
protected:
    static CKeiryakuCardList::Entry Row(int id, bool enabled, int mark, int column, int skill) {
        CKeiryakuCardList::Entry e;
        e.key = id;
        e.enabled = enabled ? 1 : 0;
        e.mark = mark;
        e.values.columnKind = column;
        e.values.skill = skill;
        return e;
    }
    // The card a dialog would fill by hand for that row, at the button's place.
    static void ExpectSameCard(CListedKeiryakuCard& listed, const CKeiryakuCardList::Entry& row) {
        // The reference card borrows the listed button's rectangle, so the plate edges can be
        // compared directly and any difference comes from the record.
        CBushouKeiryakuButton plain;
        plain.bushouId = row.key;
        plain.mark = row.mark;
        plain.itemEnabled = row.enabled != 0;
        plain.columnKind = row.values.columnKind;
        plain.skill = row.values.skill;
        plain.x = listed.x;
        plain.y = listed.y;
        plain.width = listed.width;
        plain.height = listed.height;
        // Being enabled is held twice, as the card's itemEnabled field and as the control's own
        // bit. On a listed card Draw sets the first from the record and the list sets the second,
        // so the reference card needs both.
        plain.SetEnabled(row.enabled != 0);
        // The listed card's own fields are filled from its entry during Draw, so the checks on
        // them are only valid after this call.
        listed.Draw();
        plain.Draw();
        EXPECT_EQ(listed.bushouId, row.key);
        EXPECT_EQ(listed.IsEnabled(), row.enabled != 0) << "the list sets the enabled bit from the record";
        for (int slot = 0; slot < CBushouButtonBase::kTextPrims; ++slot) {
            EXPECT_EQ(listed.shown[slot].text, plain.shown[slot].text) << "text slot " << slot;
        }
        EXPECT_EQ(listed.prims.veil.IsHidden(), plain.prims.veil.IsHidden());
        EXPECT_EQ(listed.prims.markSprite.IsHidden(), plain.prims.markSprite.IsHidden());
        // The texture position is compared only when a mark is shown.
        if (!plain.prims.markSprite.IsHidden()) {
            EXPECT_FLOAT_EQ(listed.prims.markSprite.uvLeft, plain.prims.markSprite.uvLeft);
            EXPECT_FLOAT_EQ(listed.prims.markSprite.uvTop, plain.prims.markSprite.uvTop);
        }
        EXPECT_FLOAT_EQ(listed.prims.plate.face.left, plain.prims.plate.face.left);
        EXPECT_FLOAT_EQ(listed.prims.plate.face.right, plain.prims.plate.face.right);
    }

    ScopedBareStations stations;
};

// Seven rows against a page of six make the list scroll with just two positions, 0 and 1. The rows
// mix enabled flags, marks, columns and skills so that a value carried over from the wrong row
// shows up.
TEST_F(ListedCardsTest, EachShownButtonDrawsItsRowsRecord) {
    const std::vector<CKeiryakuCardList::Entry> rows = {
        Row(W::kCao, true, -1, 4, 0),  Row(W::kXiahou, false, 10, 5, 1), Row(W::kDian, true, 0, 6, -1),
        Row(W::kGuan, true, -1, 4, 2), Row(W::kZhang, true, 3, 7, 0),    Row(W::kLiu, false, -1, 4, 1),
        Row(W::kCaoRen, true, -1, 5, 3)};
    const CKeiryakuCardList::EntryList entries(rows.begin(), rows.end());
    CKeiryakuCardList list;
    list.Setup(3, nullptr, entries, 0, 0, 0, 648, 164);
    ASSERT_TRUE(list.scrolls);
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        if (first > 0) {
            // Moving the bar alone does not change the buttons; the Update after it takes over the
            // position and refills them.
            list.bar.SetRange(static_cast<std::uint32_t>(rows.size()), 6, static_cast<std::uint32_t>(first));
            list.Update();
            ASSERT_EQ(list.firstIndex, first);
        }
        int shown = 0;
        for (auto& b : list.buttons) {
            // Buttons that are hidden or hold no officer have no row to compare with.
            if (!b.visible || b.entry.key < 0) continue;
            // The officer id is enough to find the row again because each officer appears only
            // once in the list.
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.key == b.entry.key; });
            ASSERT_NE(it, rows.end());
            ExpectSameCard(b, *it);
            ++shown;
        }
        EXPECT_GE(shown, 6) << "the six middle buttons at least";
    }
    // With the first index at 1, button 1 holds row 1, so button 0 lies before the first shown
    // one.
    EXPECT_EQ(list.buttons[1].entry.key, W::kXiahou) << "the first shown button at position 1 of the bar";
    list.buttons[1].Draw();
    EXPECT_FALSE(list.buttons[1].prims.veil.IsHidden()) << "a disabled row is veiled";
}

}  // namespace
}  // namespace zorel::test
