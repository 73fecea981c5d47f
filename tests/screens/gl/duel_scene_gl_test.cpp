// The duel as a player reaches it, on SDL's offscreen driver at 1280 x 720: the tour's scripted
// player starts a plain new game and, on the map, the demo's duel event (script 539) runs with his
// officer as the challenger. He reads the challenge on, the duel's screen comes up, and once it
// asks for the first round's command the presented frame is read: the header with the names and
// gauges across the top and the player's command buttons at the left are drawn. Then the player
// clicks an enabled command in every round and clicks the result's cut-in away; the duel's record
// is written and, back on the map, the event's next message is the one for the duel's outcome.
// At the second round's choice the round's own banner stands over the header's emblem in gold (the
// first round's ended with its round), and the player points at the command that gains spirit:
// over the header's pips it would light, the effect of a pip to gain shows each in green. Under the windows the arena's ground is drawn,
// and the two riders on it: the same frame read
// again with the riders hidden differs about each of them. At picture quality 0 the riders' shadows
// fall on the arena's ground, at quality 2 none: the frame of the first round's choice read with
// the figures casting and again with them casting nothing, the ground the shadows leave is lit
// again only at quality 0, and there along each rider's shadow line, the ground from under his
// horse away from the sun. The duel's camera moves over the arena while the player chooses: the
// banner stands over the header's emblem all the same, and the riders are looked for where the
// camera sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/frame_stack.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_model_manager.h"
#include "data/bushou.h"
#include "data/game.h"
#include "events/duel/duel_frame.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"
#include "events/match/match_windows.h"
#include "events/match/result_cut_ins.h"
#include "events/story/event_manager.h"
#include "rules/player.h"
#include "app/screen_settings.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_set.h"
#include "rules/record_ids.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "text/message_manager.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/message_win.h"

namespace zorel::test::duel_scene {
namespace {

constexpr int kDsFrameLimit = 20000;
constexpr int kDsWaitFrames = 1500;
constexpr int kDsMostClicks = 12;
constexpr int kDsCutInFrames = 40;
constexpr int kDsWidth = 1280;
// The versus window's count once its portraits and emblem have come up; the left portrait's
// rectangle (at 1280 x 720), and so many of its pixels (every fourth) that differ from the frame
// of the first choice make it seen.
constexpr int kDsVersusShownTicks = 90;
constexpr int kDsVersusX = 169;
constexpr int kDsVersusY = 63;
constexpr int kDsVersusW = 422;
constexpr int kDsVersusH = 600;
constexpr int kDsVersusPixels = 400;
constexpr int kDsHeight = 720;
// A rider's pixels are looked for this far about the point under his figure.
constexpr int kDsRiderBox = 70;
// A channel this far from the frame without the riders counts as a rider's pixel; so many of them
// make a rider seen.
constexpr int kDsRiderGap = 24;
constexpr int kDsRiderPixels = 200;
// A rider sits astride: nothing of him or his weapon stands higher than this over the ground under
// his figure (a rider standing on his horse's back reaches some 150 higher), looked for up to three
// boxes above that point.
constexpr float kDsRiderTopAboveGround = 420.0f;
// The arena's dust drifts between two frames: pixels lighter than the sand (luminance above the
// second figure, the sand's about 186) whose channels lie this close.
constexpr int kDsDustSpread = 56;
constexpr int kDsDustLight = 190;
// The frames a hidden figure takes to leave the presented frame (the display lists' buffers).
constexpr int kDsHideFrames = 6;
// A pixel of the ground in a shadow: each channel down to this share of the lit frame's or less
// (and no further than the floor), the three by nearly the same share.
constexpr double kDsShadowMost = 0.92;
constexpr double kDsShadowLeast = 0.4;
constexpr double kDsShadowSpread = 0.03;
// A pixel of the bare ground: each channel this near the ground's commonest colour.
constexpr int kDsGroundTolerance = 8;
// So many such pixels (of every second one) make the riders' shadows seen.
constexpr int kDsShadowPixels = 100;
// A rider's shadow line: the ground from under his horse away from the sun, out to this far,
// looked at every so many units; a point of it is in the shadow when a shadowed pixel lies this
// near its screen point, and so many such points make his shadow seen where it must fall.
constexpr float kDsShadowLineLength = 6000.0f;
constexpr float kDsShadowLineStep = 25.0f;
constexpr int kDsShadowLineNear = 3;
constexpr int kDsShadowLinePoints = 8;
// The light the figures' pass gets from the sun, which casts the shadows.
constexpr std::size_t kDsSunPassLight = 2;
// The demo's duel event (demo/events/scenario_0.txt), its opponent, its challenge and the
// messages after a win, a loss and an even duel, by the duel's result.
constexpr int kDsScript = 539;
constexpr int kDsEventOpponent = 1;
constexpr int kDsChallenge = 16862;
constexpr std::array<int, 3> kDsOutcomeMessages{16863, 16864, 16865};
// The first round's banner (demo/effects/match/banner_round1.txt): a gold plate 8 by 2 screen
// units (0.0365 a pixel: 219 by 55 pixels) over the header's round emblem, 11.5 units above the
// screen's centre, in a dark frame about 5 pixels thick, its words across the middle. The middles
// of the frame's four sides, sampled along each side, read dark (every channel below the first
// figure); the plate at both ends of the words reads gold: red above the second figure, green at
// least the third above blue and red at least green (a pink or a blue-green plate is a colour gone
// wrong). The words (four characters, 38 high, from 82 left of the centre to 83 right of it) are
// dark ink; the second of them, from 40 to 2 left of the centre, is the round's number.
constexpr int kDsBannerAboveCentre = 315;
constexpr int kDsBannerHalfW = 109;
constexpr int kDsBannerHalfH = 27;
constexpr int kDsBannerFrameMiddle = 2;
constexpr int kDsBannerDark = 80;
constexpr int kDsBannerRed = 150;
constexpr int kDsBannerGoldGreenOverBlue = 40;
constexpr int kDsBannerPlateEnd = 96;
constexpr int kDsBannerWordsHalfW = 82;
constexpr int kDsBannerWordsHalfH = 18;
constexpr int kDsBannerNumberLeft = 40;
constexpr int kDsBannerNumberRight = 2;
// Of the words' pixels, the dark ink that a worded banner shows at least, and the pixels of the
// number that two rounds' banners differ by at least.
constexpr int kDsBannerInk = 120;
constexpr int kDsBannerNumberChange = 15;
// The opponent's hint (demo/effects/match/arrow_gold.txt): a gold arrow head past his button's
// right end, pointing at it: red and green above these figures and blue below the last (the
// label's light grey ink and the button's rose face are neither), seen in the 24 pixels beside the
// button, none of it on the label.
constexpr int kDsHintRed = 220;
constexpr int kDsHintGreen = 190;
constexpr int kDsHintBlue = 170;
constexpr int kDsHintBeside = 24;
constexpr int kDsHintSeen = 20;
// The comparison mark's green: above red and blue by this figure.
constexpr int kDsMarkGreenOver = 60;
// A pip the pointed command would gain (demo/effects/match/pip_green.txt): a green dot 0.7 screen
// units (19 pixels) across over the pip, its middle green above red and blue by these figures (the
// pip's own light blue under it reads green below blue).
constexpr int kDsPipGainEffect = 272;
constexpr int kDsPipGreenOverRed = 60;
constexpr int kDsPipGreenOverBlue = 40;
// The frames the pointed command's preview takes to stand in the presented frame.
constexpr int kDsPointFrames = 12;

struct DsScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    int opponent = -1;
    int rounds = 0;
    int headerColours = 0;
    int buttonColours = 0;
    // The arena's ground in the middle of the lower screen, where no window lies.
    std::uint32_t arenaPixel = 0;
    // Each rider's screen point and the pixels about it that change when he is hidden.
    std::array<std::pair<int, int>, 2> riderAt{};
    std::array<int, 2> riderPixels{};
    // The screen row of the point the riders reach at most, and the highest row that changes when
    // they are hidden.
    std::array<int, 2> riderTopLimit{};
    std::array<int, 2> riderTop{};
    // Of the banner's frame and plate points in the first choice's frame: how many, and how many
    // read as the banner's.
    int bannerPoints = 0;
    int bannerSeen = 0;
    // The dark ink of the words on the first and second rounds' banners, and the round's number
    // as each showed it.
    int bannerInk = 0;
    int secondBannerInk = 0;
    std::vector<std::uint32_t> firstNumber;
    std::vector<std::uint32_t> secondNumber;
    // In the second round's frame: the opponent's buttons with a hint, the hint's gold pixels on
    // their labels and beside them.
    int hints = 0;
    int hintOnLabel = 0;
    int hintBeside = 0;
    // The buttons with the comparison mark, its green on their labels, on the other buttons and
    // round the marked ones.
    int marks = 0;
    int markOnLabel = 0;
    int markOnOthers = 0;
    int markRound = 0;
    // The second round's choice with the spirit-gaining command pointed at: the pips its preview
    // marks, and how many of them read green in the presented frame.
    bool secondRead = false;
    int gainPips = 0;
    int gainPipsSeen = 0;
    int secondBannerPoints = 0;
    int secondBannerSeen = 0;
    std::string gainPixels;
    std::string secondPicture;
    mapgl::MapFrame withRiders;
    bool shot = false;
    bool sceneSeen = false;
    // The shadow case: its picture quality (-1: the duel played through), the shadowed pixels
    // counted and the frame read with the shadows.
    int shadowQuality = -1;
    int shadowPixels = -1;
    mapgl::MapFrame withShadows;
    // Of each rider's shadow line, the points seen on the screen and those in the shadow.
    std::array<int, 2> shadowLineShown{};
    std::array<int, 2> shadowLineShadowed{};
    // The ground point under each rider's horse and the sun's way over the ground, as the frame
    // with the shadows was read.
    std::array<vhgl::S_VECTOR4, 2> horseAt{};
    std::array<float, 2> sunWay{};
    // The frame of the introduction, once the versus window has come up.
    bool versusRead = false;
    mapgl::MapFrame versus;
    std::string versusPicture;
    MatchResult result;
    bool scriptRan = false;
    bool challengeRead = false;
    std::string readBefore;
    std::string afterDuel;
    std::array<std::string, 3> outcomes;
    std::string challenge;
    std::string picture;
    std::string failure;
};
DsScene g_ds;

void DsFail(const std::string& why) {
    if (g_ds.failure.empty()) g_ds.failure = why;
    g_ds.done = true;
    RequestQuit();
}

ikkiuchi::CFrame* DsFrame() { return dynamic_cast<ikkiuchi::CFrame*>(GetCurrentFrame()); }

// The colours of the rectangle's pixels, on a grid of every fourth pixel.
int DsColours(const mapgl::MapFrame& frame, int x0, int y0, int w, int h) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y0 + h && y < static_cast<int>(frame.height); y += 4)
        for (int x = x0; x < x0 + w && x < static_cast<int>(frame.width); x += 4)
            seen.insert(frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)] & 0xFFFFFFu);
    return static_cast<int>(seen.size());
}

// The message window's record of each text it shows (the reading player reads them on): the
// event's challenge before the duel, and its first line after the duel's screen has gone.
void DsNote(const std::string& line) {
    static const std::string kSpeaker = "Speaker ";
    if (line.rfind(kSpeaker, 0) != 0) return;
    const std::size_t space = line.find(' ', kSpeaker.size());
    if (space == std::string::npos) return;
    const std::string text = line.substr(space + 1);
    if (!g_ds.sceneSeen) {
        g_ds.readBefore += "[" + text + "] ";
        g_ds.challenge = GetMessage(kDsChallenge);
        g_ds.challengeRead = g_ds.challengeRead || text == g_ds.challenge;
        return;
    }
    if (!g_ds.afterDuel.empty() || DsFrame() != nullptr) return;
    g_ds.afterDuel = text;
    for (std::size_t n = 0; n < kDsOutcomeMessages.size(); ++n)
        g_ds.outcomes[n] = GetMessage(static_cast<std::uint32_t>(kDsOutcomeMessages[n]));
}
const SMessageWinDouble kDsReader{&DsNote, [] { return true; }};

void DsNext();

// The screen point under each side's rider figure.
void DsPlaceRiders() {
    const ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    const figures::CUnitModelManager* figures = figures::GetUnitModelManager();
    for (int side = 0; side < 2; ++side) {
        CUnitDataBase* figure = figures != nullptr ? figures->GetFigure(m.Side(side).figure) : nullptr;
        if (figure == nullptr) {
            g_ds.riderAt[static_cast<std::size_t>(side)] = {-1, -1};
            continue;
        }
        const vhgl::S_VECTOR4 ground = figure->GetPositionComponent()->position;
        const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(ground);
        g_ds.riderAt[static_cast<std::size_t>(side)] = {static_cast<int>(at.x), static_cast<int>(at.y)};
        const vhgl::S_VECTOR4 top{ground.x, ground.y + kDsRiderTopAboveGround, ground.z, 1.0f};
        g_ds.riderTopLimit[static_cast<std::size_t>(side)] = static_cast<int>(GetMainView().WorldToScreen(top).y);
    }
}

// Drifting dust: a light, greyish pixel, lighter than the sand and the other frame's at its place.
bool DsDustOver(std::uint32_t p, std::uint32_t other) {
    const int r = static_cast<int>((p >> 16) & 0xFFu);
    const int g = static_cast<int>((p >> 8) & 0xFFu);
    const int b = static_cast<int>(p & 0xFFu);
    const int spread = std::max({r, g, b}) - std::min({r, g, b});
    const int ro = static_cast<int>((other >> 16) & 0xFFu);
    const int go = static_cast<int>((other >> 8) & 0xFFu);
    const int bo = static_cast<int>(other & 0xFFu);
    return spread < kDsDustSpread && (3 * r + 6 * g + b) / 10 > kDsDustLight && r + g + b > ro + go + bo;
}

// The pixels about each rider's point that differ from the frame without the riders, and the
// highest row the rider reaches (looked for up to three boxes above his point) where neither
// frame shows the arena's dust.
void DsCountRiderPixels(const mapgl::MapFrame& without) {
    const mapgl::MapFrame& with = g_ds.withRiders;
    if (with.width != without.width || with.height != without.height) return;
    const auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFFu); };
    for (std::size_t side = 0; side < 2; ++side) {
        const auto [cx, cy] = g_ds.riderAt[side];
        if (cx < 0) continue;
        g_ds.riderTop[side] = cy;
        for (int y = std::max(0, cy - 3 * kDsRiderBox); y < std::min(static_cast<int>(with.height), cy + kDsRiderBox); ++y)
            for (int x = std::max(0, cx - kDsRiderBox); x < std::min(static_cast<int>(with.width), cx + kDsRiderBox); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * with.width + static_cast<std::size_t>(x);
                for (const int shift : {0, 8, 16})
                    if (std::abs(channel(with.pixels[i], shift) - channel(without.pixels[i], shift)) >= kDsRiderGap) {
                        if (y >= cy - kDsRiderBox) ++g_ds.riderPixels[side];
                        if (!DsDustOver(with.pixels[i], without.pixels[i]) && !DsDustOver(without.pixels[i], with.pixels[i]))
                            g_ds.riderTop[side] = std::min(g_ds.riderTop[side], y);
                        break;
                    }
            }
    }
}

void DsShowRiders(bool shown) {
    ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    for (int side = 0; side < 2; ++side) m.Side(side).SetFigureVisible(shown);
}

// The next presented frame, read and handed to `then`.
void DsReadFrame(const std::function<void(const mapgl::MapFrame&)>& then) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([then] {
        if (!mapgl::FrameRead() && ++g_ds.frames <= kDsWaitFrames) return false;
        g_ds.frames = 0;
        then(mapgl::ShownFrame());
        return true;
    });
}

// A pixel of a banner's frame or words: every channel dark.
bool DsBannerDark(std::uint32_t c) {
    return ((c >> 16) & 0xFFu) < kDsBannerDark && ((c >> 8) & 0xFFu) < kDsBannerDark && (c & 0xFFu) < kDsBannerDark;
}

// The round's banner over the header's round emblem: its frame's points dark, its plate's gold;
// counted into *points and *seen; the dark ink of its words into *ink, and its number's pixels
// into *number.
void DsReadBanner(const mapgl::MapFrame& frame, int* points, int* seenPoints, int* ink, std::vector<std::uint32_t>* number) {
    const int cx = static_cast<int>(frame.width) / 2;
    const int cy = static_cast<int>(frame.height) / 2 - kDsBannerAboveCentre;
    const auto at = [&](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
    };
    auto read = [&](int x, int y, bool dark) {
        const std::uint32_t c = at(x, y);
        const int r = static_cast<int>((c >> 16) & 0xFFu);
        const int g = static_cast<int>((c >> 8) & 0xFFu);
        const int b = static_cast<int>(c & 0xFFu);
        const bool seen = dark ? DsBannerDark(c) : r > kDsBannerRed && g >= b + kDsBannerGoldGreenOverBlue && r >= g;
        ++*points;
        *seenPoints += seen ? 1 : 0;
    };
    const int left = cx - kDsBannerHalfW + kDsBannerFrameMiddle;
    const int right = cx + kDsBannerHalfW - kDsBannerFrameMiddle;
    const int top = cy - kDsBannerHalfH + kDsBannerFrameMiddle;
    const int bottom = cy + kDsBannerHalfH - kDsBannerFrameMiddle;
    for (int y = cy - 20; y <= cy + 20; y += 8) {
        read(left, y, true);
        read(right, y, true);
    }
    for (int x = cx - 100; x <= cx + 100; x += 20) {
        read(x, top, true);
        read(x, bottom, true);
    }
    for (int y = cy - 16; y <= cy + 16; y += 8) {
        read(cx - kDsBannerPlateEnd, y, false);
        read(cx + kDsBannerPlateEnd, y, false);
    }
    for (int y = cy - kDsBannerWordsHalfH; y <= cy + kDsBannerWordsHalfH; ++y) {
        for (int x = cx - kDsBannerWordsHalfW; x <= cx + kDsBannerWordsHalfW; ++x) {
            *ink += DsBannerDark(at(x, y)) ? 1 : 0;
            if (x >= cx - kDsBannerNumberLeft && x < cx - kDsBannerNumberRight) number->push_back(at(x, y));
        }
    }
}

// The pixels of two rounds' numbers that differ: one dark and the other not.
int DsNumberChange(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int change = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) change += DsBannerDark(a[i]) != DsBannerDark(b[i]) ? 1 : 0;
    return change;
}

// The frame of the first round's choice is read: the header, the player's buttons, the round's
// banner and the riders; then the frame with the riders hidden, and they are shown again.
void DsShoot() {
    DsReadFrame([](const mapgl::MapFrame& frame) {
        g_ds.headerColours = DsColours(frame, (static_cast<int>(frame.width) - event_match::ui::kHeaderWidth) / 2, 0,
                                       event_match::ui::kHeaderWidth, event_match::ui::kHeaderHeight);
        g_ds.buttonColours = DsColours(frame, 0, event_match::ui::kHeaderHeight, 245, 216);
        g_ds.arenaPixel = frame.pixels[static_cast<std::size_t>(frame.height * 3 / 4) * frame.width + frame.width / 2] & 0xFFFFFFu;
        g_ds.picture = mapgl::KeepFrame(frame, "duel_scene_choice");
        DsReadBanner(frame, &g_ds.bannerPoints, &g_ds.bannerSeen, &g_ds.bannerInk, &g_ds.firstNumber);
        g_ds.withRiders = frame;
        DsPlaceRiders();
        DsShowRiders(false);
    });
    tour::GetScriptedPlayer().QueueFrames(kDsHideFrames);
    DsReadFrame([](const mapgl::MapFrame& frame) {
        DsCountRiderPixels(frame);
        DsShowRiders(true);
        g_ds.shot = true;
        DsNext();
    });
}

// The opponent's hints in the frame: for each of his buttons that a hint stands on, the hint's
// gold on the command's label (two characters of 20 pixels centred 74 into the button) and just
// past the button's right end.
void DsReadHints(const mapgl::MapFrame& frame, const ikkiuchi::CFrame& scene) {
    const auto gold = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height)) return false;
        const std::uint32_t c = frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
        return ((c >> 16) & 0xFFu) > kDsHintRed && ((c >> 8) & 0xFFu) > kDsHintGreen && (c & 0xFFu) < kDsHintBlue;
    };
    // The comparison mark (demo/effects/match/ring_green.txt): a green ring round the button.
    const auto green = [&](int x, int y) {
        const std::uint32_t c = frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
        const int r = static_cast<int>((c >> 16) & 0xFFu);
        const int g = static_cast<int>((c >> 8) & 0xFFu);
        const int b = static_cast<int>(c & 0xFFu);
        return g > r + kDsMarkGreenOver && g > b + kDsMarkGreenOver;
    };
    for (const auto& holder : scene.ui.enemy.buttons) {
        const event_match::ui::CEnemyButton& button = holder.button;
        if (button.mark.slot != nullptr && button.IsVisible()) {
            ++g_ds.marks;
            const SViewRect r = button.GetAbsoluteRect();
            for (int y = r.y + 6; y < r.y + 26; ++y)
                for (int x = r.x + 54; x < r.x + 94; ++x) g_ds.markOnLabel += green(x, y) ? 1 : 0;
            // The ring's band round the button (its ends beyond the button's left and right edges).
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x - 8; x < r.x; ++x) g_ds.markRound += green(x, y) ? 1 : 0;
                for (int x = r.x + r.width; x < r.x + r.width + 8; ++x) g_ds.markRound += green(x, y) ? 1 : 0;
            }
            for (const auto& other : scene.ui.enemy.buttons) {
                if (&other == &holder || !other.button.IsVisible()) continue;
                const SViewRect o = other.button.GetAbsoluteRect();
                for (int y = std::max(o.y, 0); y < std::min(o.y + o.height, static_cast<int>(frame.height)); ++y)
                    for (int x = std::max(o.x, 0); x < std::min(o.x + o.width, static_cast<int>(frame.width)); ++x)
                        g_ds.markOnOthers += green(x, y) ? 1 : 0;
            }
        }
        if (button.hint.slot == nullptr || !button.IsVisible()) continue;
        ++g_ds.hints;
        const SViewRect r = button.GetAbsoluteRect();
        for (int y = r.y + 6; y < r.y + 26; ++y) {
            for (int x = r.x + 54; x < r.x + 94; ++x) g_ds.hintOnLabel += gold(x, y) ? 1 : 0;
            for (int x = r.x + r.width; x < r.x + r.width + kDsHintBeside; ++x) g_ds.hintBeside += gold(x, y) ? 1 : 0;
        }
    }
}

// The second round's choice: the player points at the command that gains spirit and the frame is
// read for the round's banner and at each pip the preview marks (the screen point of the mark's
// place in screen units).
void DsShootSecondRound(const CCmnControl& gainCommand) {
    const SViewRect r = gainCommand.GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(kDsPointFrames);
    DsReadFrame([](const mapgl::MapFrame& frame) {
        g_ds.secondPicture = mapgl::KeepFrame(frame, "duel_scene_second_round");
        DsReadBanner(frame, &g_ds.secondBannerPoints, &g_ds.secondBannerSeen, &g_ds.secondBannerInk, &g_ds.secondNumber);
        ikkiuchi::CFrame* scene = DsFrame();
        if (scene == nullptr) return DsNext();
        DsReadHints(frame, *scene);
        for (const SEffectAttachment& a : scene->ui.header.previews) {
            if (a.kind != kDsPipGainEffect || a.slot == nullptr) continue;
            const int x = static_cast<int>(frame.width) / 2 + static_cast<int>(a.offset.x / kMatchEffectUnit);
            const int y = static_cast<int>(frame.height) / 2 - static_cast<int>(a.offset.y / kMatchEffectUnit);
            if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height)) continue;
            const std::uint32_t c = frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
            const int red = static_cast<int>((c >> 16) & 0xFFu);
            const int green = static_cast<int>((c >> 8) & 0xFFu);
            const int blue = static_cast<int>(c & 0xFFu);
            ++g_ds.gainPips;
            g_ds.gainPipsSeen += green >= red + kDsPipGreenOverRed && green >= blue + kDsPipGreenOverBlue ? 1 : 0;
            g_ds.gainPixels += "(" + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(red) + " " +
                               std::to_string(green) + " " + std::to_string(blue) + ") ";
        }
        DsNext();
    });
}

// The figures of the scene cast their shadows, or none.
void DsCastShadows(bool cast) {
    const figures::CUnitModelManager* figures = figures::GetUnitModelManager();
    if (figures == nullptr) return;
    for (int i = 0; CUnitDataBase* figure = figures->ActiveList().At(i); ++i)
        if (CUnitMdModelBase* model = figure->GetModelComponent(); model != nullptr) model->SetOptionA(cast ? 1 : 0);
}

// The pixels below the header (every second one) that show the bare ground in the lit frame and
// that the frame with the shadows shows darkened evenly: a rider moving over the ground changes its
// colour, a shadow only its light (the dust's puffs over the ground are not bare ground).
// Every second pixel of the frame: shadowed (bare ground in the lit frame, darkened evenly in the
// frame with the shadows), or not; empty when the frames do not match.
std::vector<bool> DsShadowMask(const mapgl::MapFrame& shadowed, const mapgl::MapFrame& lit) {
    std::vector<bool> mask;
    if (shadowed.width != lit.width || shadowed.height != lit.height) return mask;
    mask.assign(static_cast<std::size_t>(lit.width) * lit.height, false);
    const auto at = [&lit](std::uint32_t x, std::uint32_t y) { return static_cast<std::size_t>(y) * lit.width + x; };
    // The ground's colour: the commonest of the lit frame's lower half.
    std::map<std::uint32_t, int> colours;
    for (std::uint32_t y = lit.height / 2; y < lit.height; y += 2)
        for (std::uint32_t x = 0; x < lit.width; x += 2) ++colours[lit.pixels[at(x, y)] & 0xFFFFFFu];
    std::uint32_t ground = 0;
    int seen = 0;
    for (const auto& [colour, n] : colours)
        if (n > seen) {
            ground = colour;
            seen = n;
        }
    for (std::uint32_t y = event_match::ui::kHeaderHeight; y < lit.height; y += 2)
        for (std::uint32_t x = 0; x < lit.width; x += 2) {
            const std::size_t i = at(x, y);
            bool bare = true;
            for (const int shift : {0, 8, 16})
                bare = bare && std::abs(static_cast<int>((lit.pixels[i] >> shift) & 0xFFu) -
                                        static_cast<int>((ground >> shift) & 0xFFu)) <= kDsGroundTolerance;
            if (!bare) continue;
            double least = 1.0;
            double most = 0.0;
            for (const int shift : {0, 8, 16}) {
                const double before = static_cast<double>((lit.pixels[i] >> shift) & 0xFFu);
                const double after = static_cast<double>((shadowed.pixels[i] >> shift) & 0xFFu);
                const double share = before > 0.0 ? after / before : 1.0;
                least = std::min(least, share);
                most = std::max(most, share);
            }
            if (most <= kDsShadowMost && least >= kDsShadowLeast && most - least <= kDsShadowSpread) mask[i] = true;
        }
    return mask;
}

// Each rider's shadow line: the points of the ground from under his horse away from the sun that
// the camera shows below the header, and those with a shadowed pixel near them.
void DsFollowShadowLines(const std::vector<bool>& mask, std::uint32_t width, std::uint32_t height) {
    const CView& view = GetMainView();
    for (std::size_t side = 0; side < 2; ++side) {
        const vhgl::S_VECTOR4 from = g_ds.horseAt[side];
        for (float t = 0.0f; t <= kDsShadowLineLength; t += kDsShadowLineStep) {
            const vhgl::S_VECTOR4 ground{from.x + t * std::cos(g_ds.sunWay[side]), 0.0f,
                                         from.z + t * std::sin(g_ds.sunWay[side]), 1.0f};
            const vhgl::S_VECTOR4 at = view.WorldToScreen(ground);
            const int cx = static_cast<int>(at.x);
            const int cy = static_cast<int>(at.y);
            if (at.z < 0.0f || at.z > 1.0f || cx < kDsShadowLineNear || cy < event_match::ui::kHeaderHeight ||
                cx >= static_cast<int>(width) - kDsShadowLineNear || cy >= static_cast<int>(height) - kDsShadowLineNear)
                continue;
            ++g_ds.shadowLineShown[side];
            bool near = false;
            for (int y = cy - kDsShadowLineNear; y <= cy + kDsShadowLineNear && !near; ++y)
                for (int x = cx - kDsShadowLineNear; x <= cx + kDsShadowLineNear && !near; ++x)
                    near = mask[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
            g_ds.shadowLineShadowed[side] += near ? 1 : 0;
        }
    }
}

// The ground under each rider's horse and the sun's way over the ground (the angle of its light's
// direction in the ground plane), for his shadow line.
void DsPlaceShadowLines() {
    const figures::CUnitModelManager* figures = figures::GetUnitModelManager();
    const StageRenderSet* set = GetStageRenderSet();
    const float* sun = set != nullptr ? set->passLights.lights[0][kDsSunPassLight].direction : nullptr;
    for (int side = 0; side < 2; ++side) {
        const std::size_t s = static_cast<std::size_t>(side);
        CUnitDataBase* horse = figures != nullptr ? figures->GetFigure(ikkiuchi::GetDuelManager().Side(side).horseFigure) : nullptr;
        if (horse != nullptr) g_ds.horseAt[s] = horse->GetPositionComponent()->position;
        g_ds.sunWay[s] = sun != nullptr ? std::atan2(sun[2], sun[0]) : 0.0f;
    }
}

// The frame of the first choice with the figures casting their shadows, then with none; the
// scene is left there.
void DsShootShadows() {
    DsReadFrame([](const mapgl::MapFrame& frame) {
        g_ds.withShadows = frame;
        DsPlaceShadowLines();
        g_ds.picture = mapgl::KeepFrame(frame, "duel_scene_shadows_q" + std::to_string(g_ds.shadowQuality));
        DsCastShadows(false);
    });
    tour::GetScriptedPlayer().QueueFrames(kDsHideFrames);
    DsReadFrame([](const mapgl::MapFrame& frame) {
        const std::vector<bool> mask = DsShadowMask(g_ds.withShadows, frame);
        g_ds.shadowPixels = mask.empty() ? -1 : static_cast<int>(std::count(mask.begin(), mask.end(), true));
        if (!mask.empty()) DsFollowShadowLines(mask, frame.width, frame.height);
        (void)mapgl::KeepFrame(frame, "duel_scene_no_shadows_q" + std::to_string(g_ds.shadowQuality));
        g_ds.shot = true;
        g_ds.done = true;
        RequestQuit();
    });
}

// Waits for the duel's next want of the player: a command to choose, or the result's cut-in.
void DsNext() {
    tour::GetScriptedPlayer().Queue([] {
        if (g_ds.done) return true;
        const ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
        ikkiuchi::CFrame* frame = DsFrame();
        // Before the scene the event's challenge is read and the entry plays its introduction on
        // the map; once the scene has ended there is nothing more to answer.
        if (frame == nullptr || m.phase == ikkiuchi::DUEL_NONE) {
            if (g_ds.sceneSeen) return true;
        } else {
            g_ds.sceneSeen = true;
        }
        // The introduction shows the two to each other: read once the versus window is up.
        if (!g_ds.versusRead && frame != nullptr && m.info.IsVisible() && m.info.tick >= kDsVersusShownTicks) {
            g_ds.versusRead = true;
            DsReadFrame([](const mapgl::MapFrame& shown) {
                g_ds.versus = shown;
                g_ds.versusPicture = mapgl::KeepFrame(shown, "duel_scene_versus");
                DsNext();
            });
            return true;
        }
        if (m.phase == ikkiuchi::DUEL_CHOOSE && m.Command(0) < 0) {
            const bool secondToRead = g_ds.shot && !g_ds.secondRead && g_ds.shadowQuality < 0 && m.round == 1;
            if (!g_ds.shot || secondToRead) {
                // The command columns slide in for the choice: its frames are read once they stand.
                for (std::size_t c = 0; c < frame->ui.player.buttons.size(); ++c)
                    if (frame->ui.player.buttons[c].IsAnimationRunning() || frame->ui.enemy.buttons[c].IsAnimationRunning())
                        return false;
                if (secondToRead) {
                    g_ds.secondRead = true;
                    const CCmnControl* gain = nullptr;
                    for (std::size_t c = 0; c < frame->ui.player.buttons.size(); ++c)
                        if (frame->ui.player.buttons[c].button.GetId() == event_match::ui::kFirstPlayerCommandId)
                            gain = &frame->ui.player.buttons[c].button;
                    if (gain != nullptr) DsShootSecondRound(*gain);
                    else DsNext();
                } else if (g_ds.shadowQuality >= 0) {
                    DsShootShadows();
                } else {
                    DsShoot();
                }
                return true;
            }
            for (std::size_t c = 0; c < m.enabled[0].size(); ++c) {
                if (!m.enabled[0][c]) continue;
                if (++g_ds.rounds > kDsMostClicks) {
                    const SViewRect r = frame->ui.player.buttons[c].button.GetAbsoluteRect();
                    DsFail("the command buttons take no click (round " + std::to_string(m.round) + ", button at " +
                           std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                           std::to_string(r.height) + ")");
                    return true;
                }
                g_ds.frames = 0;
                // The buttons slide in before they take a click.
                tour::GetScriptedPlayer().QueueFrames(20);
                tour::GetScriptedPlayer().QueueClick(frame->ui.player.buttons[c].button);
                tour::GetScriptedPlayer().QueueFrames(4);
                DsNext();
                return true;
            }
        }
        if (m.phase == ikkiuchi::DUEL_RESULT_CUTIN) {
            tour::GetScriptedPlayer().QueueFrames(kDsCutInFrames);
            tour::GetScriptedPlayer().QueueClickAt(kDsWidth / 2, kDsHeight / 2, 0);
            DsNext();
            return true;
        }
        if (++g_ds.frames > kDsWaitFrames) {
            DsFail("the duel waited in vain in phase " + std::to_string(m.phase));
            return true;
        }
        return false;
    });
}

int DsOpponent(int player) {
    for (const CBushou& o : GetGameData().bushous)
        if (o.id != player && o.IsValid() && o.state <= 4) return o.id;
    return -1;
}

void DsAfterPass() {
    if (g_ds.done || g_ds.onMap) return;
    g_ds.onMap = true;
    const int player = GetPlayerBushouId();
    g_ds.opponent = player != kDsEventOpponent ? kDsEventOpponent : DsOpponent(player);
    if (player < 0 || g_ds.opponent < 0) {
        DsFail("no player officer or no one to meet him");
        return;
    }
    // The player chooses his commands himself and clicks the result away; the event's texts
    // are read on as they come, and noted.
    InstallMessageWinDouble(&kDsReader);
    // The case's picture quality, handed to the shadow maps as an option change would.
    if (g_ds.shadowQuality >= 0) {
        GetScreenSettings().cgQuality = static_cast<std::uint8_t>(g_ds.shadowQuality);
        ApplyShadowTargets();
    }
    ikkiuchi::GetDuelManager().computerChoices = false;
    event_match::InstallResultCutInClickDouble(nullptr);
    DsNext();
    SetEventContextSlot(0, player);
    SetEventContextSlot(1, g_ds.opponent);
    g_ds.scriptRan = StartCommandScript(kDsScript);
    g_ds.result = DuelMatchResult();
    g_ds.done = true;
    RequestQuit();
}

void DsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kDsFrameLimit || g_ds.done) return;
    DsFail("the duel did not come to its end");
}

class DuelSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override { Start(-1); }
    // The game started, the duel to be played through (quality -1) or read for its shadows.
    void Start(int shadowQuality) {
        g_ds = DsScene{};
        g_ds.shadowQuality = shadowQuality;
        saved_ = event_match::GetResultCutInClickDouble();
        savedQuality_ = GetScreenSettings().cgQuality;
        mapgl::MapGameOptions options;
        options.home = shadowQuality < 0 ? "duel_scene_home" : "duel_scene_shadow_home_q" + std::to_string(shadowQuality);
        options.clockSpeed = 0;
        options.afterPass = &DsAfterPass;
        options.everyFrame = &DsCheckFrameLimit;
        options.desktopWidth = kDsWidth;
        options.desktopHeight = kDsHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override {
        run_.Stop();
        ikkiuchi::GetDuelManager().computerChoices = true;
        event_match::InstallResultCutInClickDouble(saved_);
        // The picture quality a shadow case chose goes back (the next start builds its shadow
        // maps for it).
        GetScreenSettings().cgQuality = savedQuality_;
    }
    mapgl::MapGameRun run_;
    bool started_ = false;
    event_match::ResultCutInClickDouble saved_ = nullptr;
    std::uint8_t savedQuality_ = 0;
};

// The shadow cases start the game themselves, at their quality.
class DuelShadowGlTest : public DuelSceneGlTest {
protected:
    void SetUp() override {}
    void Run(int quality) {
        Start(quality);
        ASSERT_FALSE(HasFatalFailure());
        mapgl::MapGameRun::Play();
        ASSERT_TRUE(g_ds.onMap) << "the new game never reached the map";
        ASSERT_TRUE(g_ds.failure.empty()) << g_ds.failure;
        ASSERT_TRUE(g_ds.shot) << "no frame of the first round's choice";
        std::printf("duel shadows at quality %d: %d shadowed pixels, shadow lines %d of %d and %d of %d points\n",
                    quality, g_ds.shadowPixels, g_ds.shadowLineShadowed[0], g_ds.shadowLineShown[0],
                    g_ds.shadowLineShadowed[1], g_ds.shadowLineShown[1]);
    }
};

TEST_F(DuelShadowGlTest, AtQualityZeroTheRidersShadowsDarkenTheArenasGround) {
    Run(0);
    EXPECT_GE(g_ds.shadowPixels, kDsShadowPixels) << "no shadow on the ground: " << g_ds.picture;
    // Each rider's shadow falls from under his horse away from the sun, not anywhere else.
    for (std::size_t side = 0; side < 2; ++side)
        EXPECT_GE(g_ds.shadowLineShadowed[side], kDsShadowLinePoints)
            << "the shadow of the rider of side " << side << " is not on his shadow line (" << g_ds.shadowLineShown[side]
            << " points of it seen): " << g_ds.picture;
}

TEST_F(DuelShadowGlTest, AtQualityTwoTheRidersCastNoShadow) {
    Run(2);
    EXPECT_EQ(g_ds.shadowPixels, 0) << "ground darkened at quality 2: " << g_ds.picture;
}

TEST_F(DuelSceneGlTest, TheDemosDuelEventOpensTheDuelThePlayerChoosesEveryRoundAndTheEventTellsTheOutcome) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ds.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_ds.failure.empty()) << g_ds.failure;
    EXPECT_TRUE(g_ds.shot) << "no frame of the first round's choice";
    EXPECT_GT(g_ds.headerColours, 2) << "the header is not drawn: " << g_ds.picture;
    EXPECT_GT(g_ds.buttonColours, 2) << "the command buttons are not drawn: " << g_ds.picture;
    EXPECT_NE(g_ds.arenaPixel, 0u) << "the arena is not drawn: " << g_ds.picture;
    // The round's banner is a screen effect: it stands over the header's emblem in its own gold,
    // whatever the arena's camera.
    EXPECT_GT(g_ds.bannerPoints, 0);
    EXPECT_EQ(g_ds.bannerSeen, g_ds.bannerPoints) << "the round's banner is not seen in gold over the header's emblem: "
                                                  << g_ds.picture;
    // The second round shows its own banner, and pointing at the command that gains spirit marks
    // the pips it would light in green.
    ASSERT_TRUE(g_ds.secondRead) << "no frame of the second round's choice";
    EXPECT_GT(g_ds.secondBannerPoints, 0);
    EXPECT_EQ(g_ds.secondBannerSeen, g_ds.secondBannerPoints)
        << "the second round's banner is not seen in gold over the header's emblem: " << g_ds.secondPicture;
    // Each round's banner reads its round: words in dark ink, the number another from one round
    // to the next.
    EXPECT_GE(g_ds.bannerInk, kDsBannerInk) << "the first round's banner has no words: " << g_ds.picture;
    EXPECT_GE(g_ds.secondBannerInk, kDsBannerInk) << "the second round's banner has no words: " << g_ds.secondPicture;
    EXPECT_GE(DsNumberChange(g_ds.firstNumber, g_ds.secondNumber), kDsBannerNumberChange)
        << "the first and second rounds' banners read the same: " << g_ds.picture << " " << g_ds.secondPicture;
    // The opponent's hint points at his command from beside it and leaves its label readable.
    EXPECT_GT(g_ds.hints, 0) << "no hint on the opponent's commands: " << g_ds.secondPicture;
    EXPECT_EQ(g_ds.hintOnLabel, 0) << "the hint covers the hinted command's label: " << g_ds.secondPicture;
    EXPECT_GE(g_ds.hintBeside, kDsHintSeen * g_ds.hints) << "the hint is not seen beside the command: " << g_ds.secondPicture;
    // The comparison mark rings the marked command and leaves its label readable.
    EXPECT_GT(g_ds.marks, 0) << "no comparison mark on the opponent's commands: " << g_ds.secondPicture;
    EXPECT_EQ(g_ds.markOnLabel, 0) << "the comparison mark covers the command's label: " << g_ds.secondPicture;
    EXPECT_EQ(g_ds.markOnOthers, 0) << "the comparison mark reaches over the next command: " << g_ds.secondPicture;
    EXPECT_GE(g_ds.markRound, 20 * g_ds.marks) << "the comparison mark is not seen round its command: " << g_ds.secondPicture;
    EXPECT_GT(g_ds.gainPips, 0) << "no pip marked for the pointed command: " << g_ds.secondPicture;
    EXPECT_EQ(g_ds.gainPipsSeen, g_ds.gainPips)
        << "the pips to gain are not marked in green: " << g_ds.gainPixels << g_ds.secondPicture;
    std::printf("duel scene: pips to gain %s\n", g_ds.gainPixels.c_str());
    for (std::size_t side = 0; side < 2; ++side)
        EXPECT_GE(g_ds.riderPixels[side], kDsRiderPixels)
            << "the rider of side " << side << " about (" << g_ds.riderAt[side].first << ", " << g_ds.riderAt[side].second
            << ") is not drawn: " << g_ds.picture;
    // Each rider sits on his horse: his head and weapon stay under the height a seated rider
    // reaches.
    for (std::size_t side = 0; side < 2; ++side) {
        std::printf("duel scene: rider %zu reaches row %d, a seated rider's top row %d\n", side, g_ds.riderTop[side],
                    g_ds.riderTopLimit[side]);
        EXPECT_GE(g_ds.riderTop[side], g_ds.riderTopLimit[side])
            << "the rider of side " << side << " stands on his horse: " << g_ds.picture;
    }
    // The versus window stood over the arena in the introduction: the left portrait's place
    // differs from the frame of the first choice, where nothing but the arena lies.
    ASSERT_TRUE(g_ds.versusRead) << "no frame of the introduction's versus window";
    ASSERT_EQ(g_ds.versus.width, g_ds.withRiders.width);
    int versusPixels = 0;
    for (int y = kDsVersusY; y < kDsVersusY + kDsVersusH && y < static_cast<int>(g_ds.versus.height); y += 4)
        for (int x = kDsVersusX; x < kDsVersusX + kDsVersusW; x += 4) {
            const std::size_t at = static_cast<std::size_t>(y) * g_ds.versus.width + static_cast<std::size_t>(x);
            versusPixels += (g_ds.versus.pixels[at] & 0xFFFFFFu) != (g_ds.withRiders.pixels[at] & 0xFFFFFFu) ? 1 : 0;
        }
    EXPECT_GE(versusPixels, kDsVersusPixels) << "the versus portrait is not drawn: " << g_ds.versusPicture;
    EXPECT_GE(g_ds.rounds, 1);
    std::printf("duel scene: versus %d pixels, ", versusPixels);
    std::printf("duel scene: %d clicks, result %d, header %d colours, buttons %d colours, riders %d and %d pixels\n",
                g_ds.rounds, g_ds.result.result, g_ds.headerColours, g_ds.buttonColours, g_ds.riderPixels[0], g_ds.riderPixels[1]);
    EXPECT_EQ(g_ds.result.valid, 1);
    EXPECT_TRUE(g_ds.scriptRan) << "the duel event's script did not run";
    EXPECT_TRUE(g_ds.challengeRead) << "the challenge was not read before the duel: " << g_ds.readBefore << " against "
                                     << g_ds.challenge;
    ASSERT_GE(g_ds.result.result, 0);
    ASSERT_LE(g_ds.result.result, 2);
    EXPECT_FALSE(g_ds.afterDuel.empty()) << "no message of the event after the duel";
    EXPECT_EQ(g_ds.afterDuel, g_ds.outcomes[static_cast<std::size_t>(g_ds.result.result)])
        << "the event's next message is not the one for result " << g_ds.result.result;
}

}  // namespace
}  // namespace zorel::test::duel_scene
