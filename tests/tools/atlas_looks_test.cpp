// The looks of the interface's sprites: the manifest's look lines read with their states, shapes
// and marks (and refused with their reason), and the demo atlases drawn from them, where each
// sprite a screen draws shows what it stands for rather than a flat cell with its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/atlas_entries.h"
#include "tools/databuild/atlas_manifest.h"
#include "tools/databuild/glyph_raster.h"
#include "ui/sprites/painter_sprites.h"

namespace {

using databuild::AtlasLookKind;
using databuild::AtlasStation;

TEST(AtlasLooks, LookLinesGiveTheirStatesShapesAndMarks) {
    std::vector<AtlasStation> stations;
    std::string error;
    ASSERT_TRUE(databuild::ReadAtlasManifest("station 00 1 0 a\n"
                                             "look 0 11 button FF102030 FF405060 states=6 : 決定, @back\n"
                                             "look 12 12 icon FF102030 FFF0D890 shape=hex : 農\n"
                                             "look 13 13 gauge FFE0B040\n"
                                             "texture 64 64\ngrid 14 0 0 8 8 8 8 8\n",
                                             &stations, &error))
        << error;
    ASSERT_EQ(stations.size(), 1u);
    const std::vector<databuild::AtlasLook>& looks = stations[0].looks;
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0].kind, AtlasLookKind::Button);
    EXPECT_EQ(looks[0].states, 6);
    EXPECT_EQ(looks[0].second, 0xFF405060u);
    EXPECT_EQ(looks[0].marks, (std::vector<std::string>{"決定", "@back"}));
    EXPECT_EQ(looks[1].kind, AtlasLookKind::Icon);
    EXPECT_EQ(looks[1].shape, "hex");
    EXPECT_EQ(looks[2].second, 0xFFE0B040u) << "one colour serves as both";
}

TEST(AtlasLooks, RefusesLookLinesItCannotDraw) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"look 0 0 banner FF000000", "line 2: unknown look 'banner'"},
        {"look 0 0 icon FF000000 shape=star", "line 2: unknown shape 'star'"},
        {"look 0 0 icon FF000000 : @horse", "line 2: a pictogram of an unknown name"},
        {"look 0 5 button FF000000 states=7", "line 2: states=1 to states=6"},
        {"look 0 0 flat FF000000 FF000000 FF000000", "line 2: a look has at most two colours"},
        {"look 0 0 flat F00", "line 2: a colour is eight hex digits, ARGB"},
        {"look 0 0 flat", "line 2: a look needs a colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<AtlasStation> stations;
        std::string error;
        EXPECT_FALSE(databuild::ReadAtlasManifest(std::string("station 00 1 0 a\n") + c.line + "\n", &stations, &error));
        EXPECT_EQ(error, c.reason);
    }
}

// One sprite of the demo atlases, as the builder drew it.
class Sprite {
public:
    Sprite(const std::vector<std::uint32_t>& pixels, std::uint32_t stride, const databuild::AtlasRow& row)
        : pixels_(pixels), stride_(stride), row_(row) {}

    [[nodiscard]] int Width() const { return row_.width; }
    [[nodiscard]] int Height() const { return row_.height; }
    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return pixels_[(std::size_t{row_.y} + static_cast<std::size_t>(y)) * stride_ + row_.x + static_cast<std::size_t>(x)];
    }
    [[nodiscard]] std::size_t Colours() const {
        std::set<std::uint32_t> seen;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) seen.insert(At(x, y));
        return seen.size();
    }
    // The pixels near the colour (each channel within 40) in the box of fractions of the sprite.
    [[nodiscard]] int Near(std::uint32_t colour, float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * Height()); y < static_cast<int>(y1 * Height()); ++y) {
            for (int x = static_cast<int>(x0 * Width()); x < static_cast<int>(x1 * Width()); ++x) {
                const std::uint32_t p = At(x, y);
                bool near = (p >> 24) > 160;
                for (int shift = 0; shift < 24 && near; shift += 8) {
                    near = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) < 40;
                }
                n += near ? 1 : 0;
            }
        }
        return n;
    }
    [[nodiscard]] static int Light(std::uint32_t p) {
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    }

private:
    const std::vector<std::uint32_t>& pixels_;
    std::uint32_t stride_;
    const databuild::AtlasRow& row_;
};

class DemoAtlases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string text;
        ASSERT_TRUE(platform::ReadWholeFile(zorel::test::DemoFolder() + "/atlas/stations.txt", text));
        std::string error;
        ASSERT_TRUE(databuild::ReadAtlasManifest(text, &stations_, &error)) << error;
        for (const AtlasStation& s : stations_) pixels_.push_back(databuild::AtlasStationPixels(s, true));
    }

    [[nodiscard]] static Sprite Find(int id) {
        for (std::size_t k = 0; k < stations_.size(); ++k) {
            const AtlasStation& s = stations_[k];
            if (id < s.firstId || id >= s.firstId + static_cast<int>(s.rows.size())) continue;
            const databuild::AtlasRow& row = s.rows[static_cast<std::size_t>(id - s.firstId)];
            return Sprite(pixels_[k][row.texture], s.textures[row.texture].width, row);
        }
        ADD_FAILURE() << "no sprite " << id;
        std::abort();
    }

    static std::vector<AtlasStation> stations_;
    static std::vector<std::vector<std::vector<std::uint32_t>>> pixels_;
};

std::vector<AtlasStation> DemoAtlases::stations_;
std::vector<std::vector<std::vector<std::uint32_t>>> DemoAtlases::pixels_;

constexpr std::uint32_t kGoldInk = 0xFFF0D890u;
constexpr std::uint32_t kLightInk = 0xFFF6F0DCu;
// The clock's arrows, translucent and dimmer than its year and date.
constexpr std::uint32_t kSoftGoldInk = 0xC0C8B078u;

enum class Role {
    Button,     // a raised face: lit above, shaded below, its corners rounded off
    Mark,       // a shape (or a bare mark) whose ink covers part of its middle, its corners clear
    ArrowLeft,  // a pictogram pointing left: its tip on the left, its wide end on the right
    ArrowRight,
    Flag,       // a banner on its pole at the left edge
    Gauge,      // a bar whose ends are rounded and outlined
    Plate,      // a frame round a centre of another colour
    Disc,       // a round backdrop of one colour, no mark in its middle (texts are laid over it)
    Caption,    // a wide raised face whose caption's ink crosses its middle
    Rim,        // a thin ring round the sprite's edge, its middle clear (laid round a dial)
    ThinEdge,   // a plate whose edge is one line: from its second row in, its words' box is clear
};

struct RoleCase {
    int id;
    Role role;
    const char* what;
    std::uint32_t ink = 0;  // the mark's colour (Mark and the arrows), the disc's colour (Disc)
    bool text = false;      // the mark is a character of the font
};

TEST_F(DemoAtlases, SpritesTheScreensDrawShowWhatTheyStandFor) {
    const bool font = !databuild::FindCjkFont().empty();
    const RoleCase cases[] = {
        {63, Role::Button, "the OK button's face"},
        {101, Role::Button, "the back button's face"},
        {141, Role::Button, "the plain image button's face"},
        {228, Role::Button, "the volume button's face"},
        {676, Role::Button, "the formation button's face"},
        {437, Role::ArrowLeft, "the previous page button", kLightInk},
        {441, Role::ArrowRight, "the next page button", kLightInk},
        {149, Role::ArrowLeft, "the scroll bar's left arrow", kLightInk},
        {121, Role::ArrowLeft, "the horizontal scroll bar's left arrow", kLightInk},
        {567, Role::Plate, "the support screen's caption title"},
        {877, Role::ArrowLeft, "the clock's left arrow", kSoftGoldInk},
        {878, Role::ArrowRight, "the clock's right arrow", kSoftGoldInk},
        {370, Role::Mark, "the check mark", kGoldInk},
        {628, Role::Mark, "the farming family's icon", kLightInk, true},
        {658, Role::Disc, "the clock's face under its year and date", 0xFF2A3A52u},
        {664, Role::Mark, "the clock's slower button", kGoldInk},
        {682, Role::Disc, "spring under the clock's year and date", 0xFF34562Au},
        {1233, Role::Disc, "winter under the clock's year and date", 0xFF2C4666u},
        {371, Role::Mark, "the check mark of a hovered list column's check button", 0xFFFFF4C8u},
        {373, Role::Mark, "the check mark of a disabled list column's check button", 0xFF8A8A8Au},
        {1582, Role::Disc, "the round mask of a battle mission giver's face", 0xFFFFFFFFu},
        {1239, Role::Mark, "the stopped clock", kGoldInk},
        {813, Role::Rim, "the stopped clock's pulse round its dial", kGoldInk},
        {879, Role::Rim, "the stopped clock's flash round its dial", kGoldInk},
        {1568, Role::Mark, "a letter issuer's icon beside the assignee's face", kLightInk, true},
        {1610, Role::Caption, "the city panel's first tab", kLightInk, true},
        {277, Role::Mark, "an officer button's mark", kGoldInk, true},
        {708, Role::Mark, "a value's icon on the officer plate", kGoldInk, true},
        {716, Role::Mark, "the marching officer's marker", kLightInk, true},
        {920, Role::Mark, "a troop kind's icon", kGoldInk, true},
        {1618, Role::Mark, "a town's marker", kGoldInk, true},
        {1769, Role::Mark, "a city command family's icon", kGoldInk, true},
        {849, Role::Caption, "the main bar's move button", kLightInk, true},
        {1034, Role::Caption, "the government office's domestic family", kLightInk, true},
        {1066, Role::Caption, "the government office's leave button", kLightInk, true},
        {1070, Role::Caption, "the government office's council family", kLightInk, true},
        {1078, Role::Caption, "the commerce order of the domestic menu", kLightInk, true},
        {1158, Role::Caption, "the transfer order of the appointment menu", kLightInk, true},
        {1204, Role::Caption, "the city council of the council menu", kLightInk, true},
        {1491, Role::Caption, "the confiscation of the reward menu", kLightInk, true},
        {125, Role::Caption, "the office entry of the office menu", kLightInk, true},
        {419, Role::Button, "the captive window's release answer"},
        {425, Role::Button, "the captive window's execution answer"},
        {2036, Role::Mark, "a done technology's icon on the city pane", kGoldInk, true},
        {208, Role::Caption, "the visit of the streets menu", kLightInk, true},
        {1993, Role::Mark, "a troop kind's icon of the information screens", kGoldInk, true},
        {999, Role::Mark, "a digit of the troop numbers", 0xFFFFFFFFu, true},
        {252, Role::Flag, "the army strip's flag"},
        {869, Role::Flag, "the army's marker on the map"},
        {1652, Role::Flag, "the force's flag"},
        {319, Role::Gauge, "the slider's fill"},
        {898, Role::Gauge, "the city's gauge"},
        {1613, Role::Gauge, "the information bar"},
        {468, Role::Plate, "a caption title's plate"},
        {605, Role::Plate, "the hero story's caption title"},
        {493, Role::Plate, "the rank dialog's caption title"},
        {274, Role::Plate, "the officer button's frame"},
        {260, Role::ThinEdge, "a numbered plate under its words"},
        {266, Role::ThinEdge, "the dimmed plate of a skill at level 0"},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + ": " + c.what);
        if (c.text && !font) continue;  // characters need the font; their shapes are checked without
        const Sprite s = Find(c.id);
        const int w = s.Width();
        const int h = s.Height();
        // A numbered cell has three colours: its fill, its frame and its digits.
        EXPECT_GT(s.Colours(), 3u);
        switch (c.role) {
            case Role::Button:
                EXPECT_LT(s.At(0, 0) >> 24, 0xFFu) << "a rounded corner";
                EXPECT_GT(Sprite::Light(s.At(w / 4, h / 4)), Sprite::Light(s.At(w / 4, h * 3 / 4))) << "lit above";
                break;
            case Role::Mark:
                EXPECT_GT(s.Near(c.ink, 0.25f, 0.25f, 0.75f, 0.75f), w * h / 200) << "the mark in the middle";
                EXPECT_LT(s.At(0, 0) >> 24, 0xFFu) << "the corner outside the shape";
                break;
            case Role::ArrowLeft:
            case Role::ArrowRight: {
                const int left = s.Near(c.ink, 0.3f, 0.2f, 0.4f, 0.8f);
                const int right = s.Near(c.ink, 0.6f, 0.2f, 0.7f, 0.8f);
                EXPECT_GT(left + right, 0);
                if (c.role == Role::ArrowLeft) {
                    EXPECT_LT(left, right) << "the tip on the left";
                } else {
                    EXPECT_GT(left, right) << "the tip on the right";
                }
                break;
            }
            case Role::Flag:
                EXPECT_EQ(s.At(w - 1, h - 1) >> 24, 0u) << "clear below the cloth's tail";
                EXPECT_EQ(s.At(0, h - 1) >> 24, 0xFFu) << "the pole reaches down";
                EXPECT_GT(Sprite::Light(s.At(w / 2, h * 2 / 5)), Sprite::Light(s.At(0, h / 2))) << "the cloth lighter";
                break;
            case Role::Gauge:
                EXPECT_LT(s.At(0, 0) >> 24, 0xFFu) << "a rounded end";
                EXPECT_NE(s.At(w / 2, h / 2), s.At(w / 2, 0)) << "outlined";
                break;
            case Role::Plate:
                EXPECT_NE(s.At(w / 2, 2), s.At(w / 2, h / 2)) << "a border round the centre";
                break;
            case Role::Caption:
                if (w >= h * 2) {
                    EXPECT_GT(s.Near(c.ink, 0.15f, 0.3f, 0.85f, 0.7f), w * h / 60) << "the caption across the middle";
                } else {
                    EXPECT_GT(s.Near(c.ink, 0.25f, 0.25f, 0.75f, 0.75f), w * h / 100) << "the caption in the middle";
                }
                EXPECT_LT(s.At(0, 0) >> 24, 0xFFu) << "a rounded corner";
                EXPECT_GT(Sprite::Light(s.At(w / 12 + 3, h / 4)), Sprite::Light(s.At(w / 12 + 3, h * 3 / 4))) << "lit above";
                break;
            case Role::ThinEdge:
                // Its words are laid from 2 to 22 down a 24-high plate, from 4 across: past its first
                // line the plate is its own fill, row by row (a frame's band would show there).
                EXPECT_LT(std::abs(Sprite::Light(s.At(w / 2, 3)) - Sprite::Light(s.At(w / 2, 4))), 24) << "no band at the top";
                EXPECT_LT(std::abs(Sprite::Light(s.At(3, h / 2)) - Sprite::Light(s.At(w / 2, h / 2))), 24) << "no band at the side";
                break;
            case Role::Rim:
                EXPECT_EQ(s.At(w / 2, h / 2) >> 24, 0u) << "the middle clear";
                EXPECT_EQ(s.At(w / 4, h / 2) >> 24, 0u) << "clear up to near the edge";
                EXPECT_GT(s.At(w / 20, h / 2) >> 24, 0x40u) << "the ring at the edge";
                EXPECT_GT(s.At(w / 2, h / 20) >> 24, 0x40u) << "the ring at the edge";
                break;
            case Role::Disc: {
                const int box = (w / 2) * (h / 2);
                EXPECT_GT(s.Near(c.ink, 0.25f, 0.25f, 0.75f, 0.75f), box * 9 / 10) << "the middle clear of any mark";
                EXPECT_LT(s.At(0, 0) >> 24, 0xFFu) << "the corner outside the disc";
                break;
            }
        }
    }
}

TEST_F(DemoAtlases, EverySpriteOfAStationStaysInsideItsRectangle) {
    // Sprites drawn into neighbours would show as stray pixels at the edge of every stretched face:
    // the ground between the rectangles stays as it was.
    for (std::size_t k = 0; k < stations_.size(); ++k) {
        const AtlasStation& s = stations_[k];
        for (std::size_t t = 0; t < s.textures.size(); ++t) {
            std::vector<bool> covered(std::size_t{s.textures[t].width} * s.textures[t].height, false);
            for (const databuild::AtlasRow& r : s.rows) {
                if (r.texture != t) continue;
                for (int y = r.y; y < r.y + r.height; ++y)
                    for (int x = r.x; x < r.x + r.width; ++x) covered[std::size_t(y) * s.textures[t].width + x] = true;
            }
            for (std::size_t i = 0; i < covered.size(); ++i) {
                if (covered[i]) continue;
                ASSERT_EQ(pixels_[k][t][i], 0x60202020u) << "station " << s.code << " texture " << t << " texel " << i;
            }
        }
    }
}

// The troop kinds' icons, drawn 20 x 20 in the lists' rows and the city balloon, come in threes:
// one kind's plain, better and best troops (a city's training level), each with the kind's mark.
// The balloon reads the spear at 1993, the bow at 1996 and the cavalry at 1999.
TEST_F(DemoAtlases, TroopKindIconsShowOneMarkForTheThreeGradesOfAKind) {
    if (databuild::FindCjkFont().empty()) GTEST_SKIP() << "the marks need the font";
    // The mark's ink, the light pixels of the icon's middle, and how many of them two icons do not
    // share (the grades' faces shade the strokes' edges a little apart).
    const auto ink = [](int id) {
        const Sprite s = Find(id);
        std::vector<bool> mask;
        for (int y = 4; y < s.Height() - 4; ++y)
            for (int x = 4; x < s.Width() - 4; ++x) mask.push_back(Sprite::Light(s.At(x, y)) > 480);
        return mask;
    };
    const auto unshared = [&ink](int a, int b) {
        const std::vector<bool> x = ink(a);
        const std::vector<bool> y = ink(b);
        int n = 0;
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) n += x[i] != y[i] ? 1 : 0;
        return n + static_cast<int>(std::max(x.size(), y.size()) - std::min(x.size(), y.size()));
    };
    for (int id = 1993; id <= 2026; ++id) {
        const Sprite s = Find(id);
        EXPECT_EQ(s.Width(), 20) << "icon " << id;
        EXPECT_EQ(s.Height(), 20) << "icon " << id;
    }
    for (int kind = 0; kind < 10; ++kind) {
        const int first = 1993 + kind * 3;
        EXPECT_LE(unshared(first + 1, first), 12) << "the better troops of the kind at " << first;
        EXPECT_LE(unshared(first + 2, first), 12) << "the best troops of the kind at " << first;
        EXPECT_NE(Find(first + 1).At(2, 10), Find(first).At(2, 10)) << "the grades told apart at " << first;
    }
    EXPECT_GE(unshared(1993, 1996), 20) << "the spear and the bow";
    EXPECT_GE(unshared(1993, 1999), 20) << "the spear and the cavalry";
    EXPECT_GE(unshared(1996, 1999), 20) << "the bow and the cavalry";
}

// The battle's effect digits and the camps' capture levels are drawn at their sprites' own sizes:
// the signed digits with their signs 20 x 28, the plain ones with their minus and the levels
// 12 x 16. Each digit's light strokes stand the height of its cell (within a quarter of its
// outline), so that a number reads as one figure at that size.
TEST_F(DemoAtlases, TheEffectAndLevelDigitsStandAtTheirDrawnSizes) {
    struct Set {
        int first;
        int count;
        int width;
        int height;
        int digits;  // how many of the set, from its first, are digits
    } sets[] = {{966, 12, 20, 28, 10}, {978, 10, 12, 16, 10}, {989, 1, 12, 16, 0}, {1683, 4, 12, 16, 4}};
    for (const Set& set : sets) {
        for (int k = 0; k < set.count; ++k) {
            const Sprite s = Find(set.first + k);
            EXPECT_EQ(s.Width(), set.width) << "sprite " << set.first + k;
            EXPECT_EQ(s.Height(), set.height) << "sprite " << set.first + k;
            if (k >= set.digits) continue;
            int top = s.Height();
            int bottom = -1;
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    if (Sprite::Light(s.At(x, y)) > 600) top = std::min(top, y), bottom = std::max(bottom, y);
            EXPECT_LE(top, s.Height() / 5) << "digit " << k << " of " << set.first << " starts low";
            EXPECT_GE(bottom, s.Height() - 1 - s.Height() / 5) << "digit " << k << " of " << set.first << " ends high";
        }
    }
}

// The sprites the painters draw by number are in the census with a look of their own, none left
// as a numbered cell.
TEST_F(DemoAtlases, EveryPaintersOwnSpriteHasALook) {
    const databuild::AtlasCensus census = databuild::TakeAtlasCensus(stations_);
    const std::set<int> numbered(census.numbered.begin(), census.numbered.end());
    for (const SPainterSprites& p : PainterSprites())
        for (RSC_SPRITE_ID id = p.first; id <= p.last; ++id)
            EXPECT_EQ(numbered.count(id), 0u) << "sprite " << id << ", the " << p.meaning << ", is a numbered cell";
}

// Every sprite of the stations has a look: a numbered cell on a screen is a hole in its picture,
// and one that no window draws yet would show its number the day one does.
TEST_F(DemoAtlases, NoSpriteIsLeftAsANumberedCell) {
    const databuild::AtlasCensus census = databuild::TakeAtlasCensus(stations_);
    EXPECT_EQ(census.withLook, census.sprites);
    EXPECT_TRUE(census.numbered.empty()) << "first numbered cell: " << (census.numbered.empty() ? -1 : census.numbered.front());
}

}  // namespace
