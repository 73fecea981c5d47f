// The siege of the player's city as he sees it, on SDL's offscreen driver. The besiegers' march and
// the first minute of the fight are played by the driver's castle run (make_castle_save.cmake),
// which saves the battle at the gate with the thrower's shot and arrows in the air; here the
// player loads that save from the start menu's load window and the battle resumes on the castle
// stage. He starts its clock, and once a volley of his volley weapon inside the gate is well on its
// way he stops the clock and brings the camera down beside one of its arrows, side on to its
// flight. The presented frame shows the arrow's grey trail along its flight: the probe walks the
// trail's course on the screen and finds the trail's grey there, and not a little way off it.
// In the second case he leaves the clock stopped and looks at each siege weapon that stands, from
// behind it and above: the frame shows the colour that marks the weapon's kind on the top of its
// figure where the battle puts the weapon, and not to either side of it.
// In the third he looks at each gate part from the field before it: its gate stands there, the
// lacquered red of its shut leaves filling the gateway (or, where a defender stands in it, the
// leaves open for him); then the parts are broken, the clock runs a moment, and the leaves have
// swung into the court, so that little of their red still fills the gateway. In the fourth he lets
// the clock run and looks at the first gate part struck: the numbers of the blows rising over it
// stand one above another, each its sign and digits side by side on one row of the frame.
// The Marched cases load instead the driver's save of the player's own march on city 3
// (tools/driver/castle_march_view_script.txt, frame 660): an arrow of his archers' volleys and its trail
// over the defenders, his ram before gate part 1 and the city's three fixed weapons, and the city's
// two gates, shut with his units crowding before part 1 and the mission's marker over it, then
// broken with his soldiers in the gateway. The Rout case loads the driver's save of the march's own
// battle (tools/driver/castle_march_script.txt, with the sallying army), taken three frames after a
// unit of the city's side, held between two of his units in the court, routs: the battle rains on
// the routing unit (its aura), and the frame shows the rain's blue streaks through its crowd, gone
// once the aura's slot is stopped.
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_field.h"
#include "battle/ai/unit_contacts.h"
#include "battle/war_unit.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "battle/war_field_grid.h"
#include "battle/siege_queries.h"
#include "battle/war_gates.h"
#include "battle/battle_records.h"
#include "battle/war_effect_slots.h"
#include "battle/war_heiki.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "data/save_slot.h"
#include "march/battle_record_fields.h"
#include "platform/folders.h"
#include "render/view.h"
#include "render/view_module_battle.h"
#include "render/view_set.h"
#include "setup/start_menu.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "tests/screens/battle/castle_save_slot.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/save_load_win.h"

namespace zorel::test::castle_siege {
namespace {

namespace fs = std::filesystem;

// The slot the driver's castle run saved the battle to ("slot 4" to the player).
constexpr int kCsgSlot = 3;
constexpr int kCsgFrameLimit = 4000;
constexpr int kCsgSettleFrames = 6;
constexpr int kCsgClickInterval = 120;
constexpr int kCsgWidth = 1280;
constexpr int kCsgHeight = 720;
// The arrow chosen has flown at least this long (its trail has most of its segments) and lands
// no sooner than this after.
constexpr int kCsgFlownMs = 450;
constexpr int kCsgLeftMs = 50;
// The trails are drawn this far above their flight, 50 ms of flight a segment, fainter segment by
// segment; the probe walks the newest seven.
constexpr float kCsgTrailLift = 100.0f;
constexpr int kCsgTrailStepMs = 50;
constexpr int kCsgTrailProbed = 7;
// The troop type of the player's archers on the march (the bow), and how far from every unit's
// place the middle of the probed stretch of an archer's arrow lies.
constexpr int kCsgBowTroops = 2;
constexpr float kCsgArcherClearance = 420.0f;
// An archer's arrow flies 1.35-1.65 times as fast as a weapon's shot: it is taken as soon as its
// trail has the probed segments.
constexpr int kCsgArcherFlownMs = kCsgTrailProbed * kCsgTrailStepMs;
// The camera beside the arrow: the battle camera's nearest distance and field of view, looking
// down a little.
constexpr float kCsgCameraDistance = 1200.0f;
constexpr float kCsgCameraPitch = 0.45f;
// Over the archers' volleys the camera looks down more steeply, over the heads of the crowd round
// the gate that would stand before the arrow's course.
constexpr float kCsgArcherCameraPitch = 1.0f;
constexpr float kCsgCameraFov = 60.0f;
// The probe's look-off to the side of the trail, in pixels.
constexpr float kCsgOffTrail = 24.0f;

// The camera behind a weapon and above it, and the probe's rectangles on the frame: the one round
// the marked part of the weapon's figure and two as large, this far off to either side.
constexpr float kCsgWeaponDistance = 1600.0f;
// Steep, so that the crew standing round a low weapon (a thrower's bed) does not hide it.
constexpr float kCsgWeaponPitch = 1.3f;
constexpr int kCsgMarkGap = 100;

// The part of each kind's figure in the demo that wears the colour marking the kind (the largest
// seen from above): its box, which hangs below its top, centred on the figure's axis (the figure
// faces +z).
struct SCsgWeaponMark {
    int kind;
    std::uint32_t colour;
    float top;
    float width;
    float height;
    float depth;
};
constexpr SCsgWeaponMark kCsgWeaponMarks[] = {
    {18, 0x14aab4, 600.0f, 240.0f, 600.0f, 750.0f},  // the ramp's steps
    {19, 0xe04a8c, 320.0f, 240.0f, 40.0f, 400.0f},   // the ram's roof
    {20, 0x2850d2, 680.0f, 300.0f, 120.0f, 300.0f},  // the volley tower's railed platform
    {21, 0xd2b414, 100.0f, 240.0f, 40.0f, 320.0f},   // the thrower's bed
    {26, 0xb428b4, 180.0f, 240.0f, 20.0f, 240.0f},   // the fixed weapons' decks on their plinths
    {27, 0x6e3cd2, 180.0f, 260.0f, 20.0f, 260.0f},
    {28, 0xc81e1e, 180.0f, 240.0f, 20.0f, 240.0f},
};

struct CsgWeaponSeen {
    int index = -1;
    int kind = 0;
    bool onScreen = false;
    int on = 0;
    int off = 0;
    int area = 0;
    SViewRect rect{};
    std::string picture;
    // Where its shots leave, and the translation of its kind's launch node on the frame shown.
    SWarVec4 launch{};
    bool nodeShown = false;
    SWarVec4 node{};
};

// The gate's leaves in the demo: red lacquer, filling the gateway (30 model units across and 32
// high, 25 world units to one) on the wall's outer face, 125 world units before its middle.
constexpr std::uint32_t kCsgDoorColour = 0xa83828;
constexpr float kCsgDoorHalfWidth = 375.0f;
constexpr float kCsgDoorHeight = 800.0f;
constexpr float kCsgDoorFace = -125.0f;
constexpr float kCsgGateDistance = 1800.0f;
constexpr float kCsgGatePitch = 0.3f;
// On the march the player's units crowd before the gate they besiege: the camera looks down over
// their heads onto the gateway.
constexpr float kCsgCrowdedGatePitch = 0.6f;
// The share of a shut gateway its leaves' red fills, in hundredths: nine twentieths of it (the
// spears its besiegers hold up stand before it), and two fifths of a crowded one.
constexpr int kCsgGateFill = 45;
constexpr int kCsgCrowdedGateFill = 40;
// Frames of running clock after a part breaks: the leaves take 15 updates to swing.
constexpr int kCsgSwingFrames = 40;
// A blow above any part's durability (5000 at most).
constexpr int kCsgBreakBlow = 6000;
// The numbers of the blows on a gate part start 1000 above its first corner: the camera looks at
// that point from this far off. The box round the numbers' sprites is widened by the margin; a glyph's
// white is at least this bright in each channel, and a glyph of the numbers' digits is 20 x 28.
constexpr float kCsgBlowLift = 1000.0f;
constexpr float kCsgBlowDistance = 3000.0f;
constexpr int kCsgBlowMargin = 4;
constexpr std::uint32_t kCsgGlyphWhite = 245;
constexpr int kCsgGlyphWidth = 20;
constexpr int kCsgGlyphHeight = 28;
// A rising number lives 60 timer units, two a frame.
constexpr int kCsgPopupLife = 60;

struct CsgGateSeen {
    int part = -1;
    bool standing = false;
    // A defender standing in the gateway holds its gate open (the part counts as down for him).
    bool defended = false;
    int shut = 0;
    int open = 0;
    int area = 0;
    SViewRect rect{};
    std::string shutPicture;
    std::string openPicture;
};

enum class CsgPhase { ToBattle, Watching, Weapons, Gates, Swinging, Blows, Sparks, Rout, Done };

// A unit's strike sparks in the demo: yellow flecks thrown round a point 160 above the struck
// unit's place, up to 240 from it across and 60 up or down, each up to 90 wide.
constexpr float kCsgSparkHalfWidth = 240.0f + 45.0f;
constexpr float kCsgSparkLow = 100.0f - 45.0f;
constexpr float kCsgSparkHigh = 220.0f + 45.0f;
constexpr float kCsgSparkDistance = 1500.0f;
constexpr int kCsgSparkGap = 60;
constexpr int kCsgSparkKind = 10;
// The sparks are thrown out over their first half second: the frame is read a little into it.
constexpr int kCsgSparkFrames = 8;

struct CsgSparkSeen {
    bool found = false;
    int unit = -1;
    int on = 0;
    int off = 0;
    int area = 0;
    bool onScreen = false;
    SViewRect rect{};
    std::string picture;
};

// The rain over a routing unit in the demo: blue streaks falling from 700 above the unit's place
// through its crowd, up to 350 to either side, its aura's kind in the battle's unit effects. The
// frame is read a second and a half into it (the streaks' life) with the clock stopped; then the
// aura's slot is stopped and the next frame read. The battle keeps the aura on while the unit routs
// (its status effects run with the clock stopped too), so the aura starts again at once: that next
// frame shows only the first streak or two of the new one.
constexpr int kCsgRainKind = 4;
constexpr float kCsgRainHalfWidth = 400.0f;
constexpr float kCsgRainHigh = 700.0f;
constexpr float kCsgRainDistance = 1800.0f;
constexpr float kCsgRainPitch = 0.9f;
constexpr int kCsgRainFrames = 90;

struct CsgRainSeen {
    bool found = false;
    int unit = -1;
    int with = 0;
    int without = 0;
    int area = 0;
    bool onScreen = false;
    SViewRect rect{};
    std::string withPicture;
    std::string withoutPicture;
};

// The numbers over a struck gate part: its part, the live numbers over it on the frame read, where
// they stand, and the rows of the frame their white glyphs fill, in bands of touching rows, each
// band's height and the width its white spans.
struct CsgBlowBand {
    int top = 0;
    int height = 0;
    int width = 0;
};
struct CsgBlowsSeen {
    int part = -1;
    bool framed = false;
    int numbers = 0;
    SViewRect rect{};
    std::vector<CsgBlowBand> bands;
    std::string picture;
};

struct CsgScene {
    CsgPhase phase = CsgPhase::ToBattle;
    int slotClicks = 0;
    int clickFrame = -1000;
    int stageIndex = -1;
    bool volleyWeapon = false;
    bool arrowFound = false;
    bool frame = false;
    int samples = 0;
    int onTrail = 0;
    int offTrail = 0;
    std::string picture;
    std::string failure;
    // The second case: the weapons looked at one by one with the clock stopped.
    bool lookAtWeapons = false;
    std::vector<CsgWeaponSeen> weapons;
    // The third: each gate part shut, then broken.
    bool lookAtGates = false;
    std::vector<CsgGateSeen> gates;
    int swingUntil = 0;
    // The fourth: the sparks of a strike on a fighting unit, the moment they start.
    bool lookAtSparks = false;
    // The save of the player's march on city 3 (his archers' volleys), not of the siege of his city.
    bool marched = false;
    std::vector<const CEffectSlot*> sparksBefore;
    CsgSparkSeen sparks;
    // The fifth: the rain over a unit of the city's side routed by a morale shock (the save of the
    // march's own battle, just after the rout).
    bool lookAtRout = false;
    CsgRainSeen rain;
    // The sixth: the numbers of the blows struck on a gate part, rising over it with the clock
    // running.
    bool lookAtBlows = false;
    CsgBlowsSeen blows;
};
CsgScene g_csg;

// The name a picture of the scene is kept under: "castle_..." for the siege of the player's city,
// "march_..." for his march on city 3.
std::string CsgPictureName(const std::string& what) { return (g_csg.marched ? "march_" : "castle_") + what; }

void CsgFail(const std::string& why) {
    g_csg.failure = why;
    g_csg.phase = CsgPhase::Done;
    RequestQuit();
}

// The driver's castle run saved as ctest's fixture saves it (make_castle_save.cmake), for a run of
// the program with no ZOREL_CASTLE_SAVE_HOME: made once a process, in a folder of the process's
// own that goes at exit.
class CsgOwnSave {
public:
    CsgOwnSave(const char* script, const char* frame, const char* stage, const char* rout = "")
        : script_(script), frame_(frame), stage_(stage), rout_(rout) {}
    CsgOwnSave(const CsgOwnSave&) = delete;
    CsgOwnSave& operator=(const CsgOwnSave&) = delete;
    ~CsgOwnSave() {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    // The driver's home with the save, or empty with the reason in `failure`.
    std::string Home(std::string* failure) {
        if (!tried_) {
            tried_ = true;
            Make();
        }
        if (!made_) *failure = why_;
        return made_ ? folder_ + "/save" : std::string();
    }

private:
    void Make() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zorel-castle-save-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            why_ = "no folder for the castle battle's save under " + pattern;
            return;
        }
        folder_ = pattern;
        const std::string log = folder_ + "/making.txt";
        std::vector<std::string> words = {ZOREL_CMAKE_COMMAND,
                                                std::string("-DDRIVER=") + ZOREL_CASTLE_DRIVER,
                                                "-DHOME_DIR=" + folder_ + "/save",
                                                std::string("-DSCRIPT=") + script_,
                                                std::string("-DFRAME=") + frame_,
                                                std::string("-DSTAGE=") + stage_,
                                                std::string("-DSLOT=") + ZOREL_CASTLE_SLOT,
                                                "-P",
                                                ZOREL_CASTLE_RECIPE};
        if (!rout_.empty()) words.insert(words.end() - 2, "-DROUT=" + rout_);
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                (void)::dup2(fd, 1);
                (void)::dup2(fd, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            why_ = "the castle battle's save was not made (" + log + ")";
            return;
        }
        made_ = true;
    }

    std::string script_;
    std::string frame_;
    std::string stage_;
    std::string rout_;
    std::string folder_;
    std::string why_;
    bool tried_ = false;
    bool made_ = false;
};
CsgOwnSave g_csgOwnSave(ZOREL_CASTLE_SCRIPT, ZOREL_CASTLE_FRAME, "0");
CsgOwnSave g_csgMarchOwnSave(ZOREL_MARCH_SCRIPT, ZOREL_MARCH_FRAME, "3");
CsgOwnSave g_csgRoutOwnSave(ZOREL_ROUT_SCRIPT, ZOREL_ROUT_FRAME, "3", ZOREL_ROUT_UNIT);

// The fixture's save home for the scene's battle (ctest's), or null.
const char* CsgNamedHome() {
    return std::getenv(g_csg.lookAtRout ? "ZOREL_ROUT_SAVE_HOME" : g_csg.marched ? "ZOREL_MARCH_SAVE_HOME" : "ZOREL_CASTLE_SAVE_HOME");
}
CsgOwnSave& CsgOwnSaveOfScene() { return g_csg.lookAtRout ? g_csgRoutOwnSave : g_csg.marched ? g_csgMarchOwnSave : g_csgOwnSave; }

// The driver's save, copied into the scene's own save folder so that the start menu offers it.
bool CsgCopySave(std::string* failure) {
    const char* named = CsgNamedHome();
    const std::string from = named != nullptr ? std::string(named) : CsgOwnSaveOfScene().Home(failure);
    return !from.empty() && CopyDriverSave(from, kCsgSlot, failure);
}

// The opening answered with the load choice, then the slot's line clicked once it stands still
// (the question whether to load is answered yes); again a while later if the window stays.
void CsgWhenIdle() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    if (g_csg.phase != CsgPhase::ToBattle || player.AnswerOpening(kStartChoiceLoad) || GetWindowLayers().IsAnyControlBusy()) return;
    const CCmnControl* line = FindSaveSlotLine(kCsgSlot);
    if (line == nullptr || player.Frames() - g_csg.clickFrame < kCsgClickInterval) return;
    // The pointer comes to rest over the line before the click, as a player's hand does.
    const SViewRect r = line->GetAbsoluteRect();
    player.QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    player.QueueFrames(kCsgSettleFrames);
    player.QueueClick(*line);
    g_csg.clickFrame = player.Frames();
    ++g_csg.slotClicks;
}

// The volley weapon of the defenders (kind 20): its battle index, or -1.
int CsgVolleyWeapon() {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    for (int i = 0; weapons != nullptr && i < CWarHeikiManager::kEntries; ++i)
        if (weapons->IsInUse(i) && weapons->GetKind(i) == kHeikiVolley && weapons->IsOfSide(0, i)) return i;
    return -1;
}

// An arrow of the volley weapon's well on its way: the flight, or null.
const CBullet* CsgVolleyArrow(const CWarProjectileManager& projectiles, int weapon) {
    SWarVec4 at{};
    if (!GetWarHeikiManager()->GetPosition(weapon, &at)) return nullptr;
    for (const CBullet& b : projectiles.flights) {
        if (!b.InUse() || b.effectKind != -1 || std::abs(b.start.x - at.x) > 1.0f || std::abs(b.start.z - at.z) > 1.0f) continue;
        const int t = static_cast<int>(projectiles.clocks[1]) - b.startTime;
        if (t >= kCsgFlownMs && static_cast<float>(t) <= b.flightTime * 1000.0f - kCsgLeftMs) return &b;
    }
    return nullptr;
}

// Whether the point lies further than the clearance from every unit's place on the field.
bool CsgClearOfUnits(const SProjectilePoint& at) {
    for (int i = 0; i < 20; ++i) {
        const CWarUnit* unit = FindWarUnitByIndex(i);
        if (unit == nullptr || unit->record == nullptr) continue;
        float p[4] = {};
        GetWarUnitPosition(unit, p);
        if (std::hypot(at.x - p[0], at.z - p[2]) < kCsgArcherClearance) return false;
    }
    return true;
}

// An arrow of one of the player's archers' volleys well on its way: a flight of no siege weapon
// that set off within the radius of a unit of side 1 of troop type 2 (the bow), whose trail's
// newest stretch lies clear of the crowds (their grey caps would stand round it), the longest of
// them; or null.
const CBullet* CsgArcherArrow(const CWarProjectileManager& projectiles) {
    const CBullet* longest = nullptr;
    float length = 0.0f;
    for (const CBullet& b : projectiles.flights) {
        if (!b.InUse() || b.effectKind != -1 || b.siege >= 0) continue;
        const int t = static_cast<int>(projectiles.clocks[1]) - b.startTime;
        if (t < kCsgArcherFlownMs || static_cast<float>(t) > b.flightTime * 1000.0f - kCsgLeftMs) continue;
        const float probed = static_cast<float>(2 * t - kCsgTrailProbed * kCsgTrailStepMs) / 2000.0f;
        if (!CsgClearOfUnits(b.PointAt(probed))) continue;
        for (int i = 0; i < 20; ++i) {
            const CWarUnit* unit = FindWarUnitByIndex(i);
            if (unit == nullptr || unit->record == nullptr || unit->side != 1 || unit->record->GetHeikaId() != kCsgBowTroops) continue;
            float p[4] = {};
            GetWarUnitPosition(unit, p);
            if (std::abs(b.start.x - p[0]) > unit->radius || std::abs(b.start.z - p[2]) > unit->radius) continue;
            const float d = std::hypot(b.end.x - b.start.x, b.end.z - b.start.z);
            if (longest == nullptr || d > length) {
                longest = &b;
                length = d;
            }
            break;
        }
    }
    return longest;
}

// The arrow's trail as drawn, its newest segments: the points of its course every 50 ms back from
// where it is, lifted.
std::vector<vhgl::S_VECTOR4> CsgTrailOnScreen(const CBullet& b, std::uint32_t arrowClock) {
    const CView& view = GetMainView();
    std::vector<vhgl::S_VECTOR4> points;
    const int t = static_cast<int>(arrowClock) - b.startTime;
    for (int ms = t; ms >= 0 && ms >= t - kCsgTrailProbed * kCsgTrailStepMs; ms -= kCsgTrailStepMs) {
        const SProjectilePoint p = b.PointAt(static_cast<float>(ms) / 1000.0f);
        points.push_back(view.WorldToScreen(vhgl::S_VECTOR4{p.x, p.y + kCsgTrailLift, p.z, 1.0f}));
    }
    return points;
}

int CsgChannel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The trail's grey: channels within 24 of each other and the darkest above 110 (the field's grass
// and earth are green and brown).
bool CsgIsTrailGrey(std::uint32_t c) {
    const int r = CsgChannel(c, 16);
    const int g = CsgChannel(c, 8);
    const int b = CsgChannel(c, 0);
    return std::max({r, g, b}) - std::min({r, g, b}) <= 24 && std::min({r, g, b}) > 110;
}

// Trail grey within 2 pixels of the point.
bool CsgGreyNear(const zorel::probes::SPictureProbe& probe, float x, float y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < kCsgWidth && py < kCsgHeight && CsgIsTrailGrey(probe.At(px, py))) return true;
        }
    return false;
}

// Every 4 pixels along the trail's course on the screen: grey on it, and grey as far off it.
void CsgProbeTrail(const std::vector<vhgl::S_VECTOR4>& trail) {
    const zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const float ax = trail[i - 1].x;
        const float ay = trail[i - 1].y;
        const float dx = trail[i].x - ax;
        const float dy = trail[i].y - ay;
        const float length = std::hypot(dx, dy);
        if (length < 1.0f) continue;
        const float nx = -dy / length;
        const float ny = dx / length;
        for (float s = 0.0f; s < length; s += 4.0f) {
            const float x = ax + dx * s / length;
            const float y = ay + dy * s / length;
            if (x < 3 || y < 3 || x > kCsgWidth - 4 || y > kCsgHeight - 4) continue;
            ++g_csg.samples;
            g_csg.onTrail += CsgGreyNear(probe, x, y) ? 1 : 0;
            g_csg.offTrail += CsgGreyNear(probe, x + kCsgOffTrail * nx, y + kCsgOffTrail * ny) ? 1 : 0;
        }
    }
}

// Hue in degrees, and saturation and value out of 1.
void CsgHsv(std::uint32_t c, float* hue, float* saturation, float* value) {
    const float r = static_cast<float>(CsgChannel(c, 16));
    const float g = static_cast<float>(CsgChannel(c, 8));
    const float b = static_cast<float>(CsgChannel(c, 0));
    const float high = std::max({r, g, b});
    const float span = high - std::min({r, g, b});
    *value = high / 255.0f;
    *saturation = high > 0.0f ? span / high : 0.0f;
    float h = 0.0f;
    if (span > 0.0f) {
        if (high == r) h = 60.0f * (g - b) / span;
        else if (high == g) h = 120.0f + 60.0f * (b - r) / span;
        else h = 240.0f + 60.0f * (r - g) / span;
    }
    *hue = h < 0.0f ? h + 360.0f : h;
}

// A pixel of the mark's colour as the field's light shows it: its hue within 10 degrees, clearly
// coloured and not in shadow (the field's grass, earth, wood and soldiers are none of these hues).
bool CsgIsMark(std::uint32_t pixel, std::uint32_t mark) {
    float h = 0.0f, s = 0.0f, v = 0.0f, markHue = 0.0f, markSaturation = 0.0f, markValue = 0.0f;
    CsgHsv(pixel, &h, &s, &v);
    CsgHsv(mark, &markHue, &markSaturation, &markValue);
    const float apart = std::abs(h - markHue);
    return std::min(apart, 360.0f - apart) <= 10.0f && s >= 0.3f && v >= 0.3f;
}

// Pixels of the mark's colour in the rectangle, on the frame.
int CsgMarkIn(const zorel::probes::SPictureProbe& probe, const SViewRect& r, std::uint32_t mark) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kCsgHeight); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kCsgWidth); ++x) n += CsgIsMark(probe.At(x, y), mark) ? 1 : 0;
    return n;
}

// The screen rectangle round the marked box of a figure standing at `at` with the facing.
SViewRect CsgMarkOnScreen(const SCsgWeaponMark& mark, const SWarVec4& at, float facing) {
    const CView& view = GetMainView();
    const float s = std::sin(facing);
    const float c = std::cos(facing);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f})
            for (float y : {mark.top - mark.height, mark.top}) {
                const float lx = sx * mark.width;
                const float lz = sz * mark.depth;
                const vhgl::S_VECTOR4 p =
                    view.WorldToScreen(vhgl::S_VECTOR4{at.x + lx * c + lz * s, at.y + y, at.z - lx * s + lz * c, 1.0f});
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
    return SViewRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1, static_cast<int>(y1 - y0) + 1};
}

// Each weapon that stands, one by one: the camera behind it along its facing and above it, the
// frame read, and the rectangles probed round the marked part of its figure where the battle puts
// it (a wall ramp's figure stands ahead of its cell).
void CsgLookAtWeapons() {
    auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (camera == nullptr || weapons == nullptr) return CsgFail("the battle's camera or its weapons are missing");
    for (int i = 0; i < CWarHeikiManager::kEntries; ++i) {
        if (!weapons->IsInUse(i)) continue;
        CsgWeaponSeen seen;
        seen.index = i;
        seen.kind = weapons->GetKind(i);
        const SCsgWeaponMark* mark = nullptr;
        for (const SCsgWeaponMark& m : kCsgWeaponMarks)
            if (m.kind == seen.kind) mark = &m;
        SWarVec4 at{};
        if (mark == nullptr || !weapons->GetPosition(i, &at)) {
            g_csg.weapons.push_back(seen);
            continue;
        }
        if (seen.kind == kHeikiWallRamp) at = weapons->GetWallRampFigurePosition(i);
        const float facing = std::bit_cast<float>(GetBattleRecord().entries[static_cast<std::size_t>(i)].values[3]);
        FocusCameraOnPoint(at.x, at.y + mark->top, at.z);
        camera->Orbit(kCsgWeaponDistance, facing + std::numbers::pi_v<float>, kCsgWeaponPitch, kCsgCameraFov);
        if (!mapgl::ReadFrameAfter(kCsgSettleFrames)) return CsgFail("the battle's frame was not read");
        const SViewRect r = CsgMarkOnScreen(*mark, at, facing);
        seen.rect = r;
        seen.area = r.width * r.height;
        const int shift = r.width + kCsgMarkGap;
        seen.onScreen = r.x - shift >= 0 && r.x + r.width + shift <= kCsgWidth && r.y >= 0 && r.y + r.height <= kCsgHeight;
        const zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
        seen.on = CsgMarkIn(probe, r, mark->colour);
        for (int side : {-1, 1}) seen.off += CsgMarkIn(probe, SViewRect{r.x + side * shift, r.y, r.width, r.height}, mark->colour);
        seen.picture = mapgl::KeepFrame(mapgl::ShownFrame(), CsgPictureName("siege_weapon_" + std::to_string(seen.kind)));
        seen.launch = weapons->GetLaunchPoint(i);
        vhgl::S_MATRIX pose{};
        const SHeikiKindFacts* facts = FindHeikiKindFacts(seen.kind);
        seen.nodeShown = facts != nullptr && facts->launchNode >= 0 &&
                         figures::GetFigureNodeMatrix(&pose, weapons->entries[static_cast<std::size_t>(i)].figure, facts->launchNode);
        if (seen.nodeShown) seen.node = SWarVec4{pose.m[3][0], pose.m[3][1] + facts->launchLift, pose.m[3][2], 1.0f};
        g_csg.weapons.push_back(seen);
    }
}

// The gateway of a part's gate on the screen, the camera before it in the field looking at its
// outer face; the red there counted.
bool CsgFrameGate(int part, CsgGateSeen* seen, int* red, std::string* picture, const char* name) {
    auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    const CBattleObject* gate = GetStage().battleStructures[static_cast<std::size_t>(8 + part)];
    if (camera == nullptr || gate == nullptr) return false;
    const vhgl::S_MATRIX& m = gate->GetMatrix(0);
    const float x = m.m[3][0];
    const float y = m.m[3][1];
    const float z = m.m[3][2] + kCsgDoorFace;
    FocusCameraOnPoint(x, y + kCsgDoorHeight / 2, z);
    camera->Orbit(kCsgGateDistance, std::numbers::pi_v<float>, g_csg.marched ? kCsgCrowdedGatePitch : kCsgGatePitch, kCsgCameraFov);
    if (!mapgl::ReadFrameAfter(kCsgSettleFrames)) return false;
    const CView& view = GetMainView();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-kCsgDoorHalfWidth, kCsgDoorHalfWidth})
        for (float sy : {0.0f, kCsgDoorHeight}) {
            const vhgl::S_VECTOR4 p = view.WorldToScreen(vhgl::S_VECTOR4{x + sx, y + sy, z, 1.0f});
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    seen->rect = SViewRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1, static_cast<int>(y1 - y0) + 1};
    seen->area = seen->rect.width * seen->rect.height;
    *red = CsgMarkIn(mapgl::ShownFrame().Probe(), seen->rect, kCsgDoorColour);
    *picture = mapgl::KeepFrame(mapgl::ShownFrame(), CsgPictureName("gate_" + std::to_string(part) + "_" + name));
    return true;
}

// Each part that has a gate, shut: looked at and then broken.
void CsgLookAtShutGates() {
    CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr) return CsgFail("the battle has no gate");
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        if (GetStage().battleStructures[static_cast<std::size_t>(8 + part)] == nullptr) continue;
        CsgGateSeen seen;
        seen.part = part;
        seen.standing = !gates->IsPartDown(part);
        seen.defended = IsSide0UnitOnGatePart(part);
        if (!CsgFrameGate(part, &seen, &seen.shut, &seen.shutPicture, "shut")) return CsgFail("the gate's frame was not read");
        g_csg.gates.push_back(seen);
    }
    for (const CsgGateSeen& seen : g_csg.gates) gates->Damage(seen.part, kCsgBreakBlow);
}

void CsgLookAtOpenGates() {
    for (CsgGateSeen& seen : g_csg.gates) {
        CsgGateSeen again;
        if (!CsgFrameGate(seen.part, &again, &seen.open, &seen.openPicture, "open")) return CsgFail("the gate's frame was not read");
    }
}

// The live numbers over a gate part (those at most `oldest` timer units into their life), and the
// box their visible sprites stand in on the frame drawn.
int CsgBlowNumbers(int part, SViewRect* box, int oldest = kCsgPopupLife) {
    const CWarField* root = GetWarField();
    if (root == nullptr) return 0;
    const CBattleEffectAnimeUIManager& pool = root->effectAnimeUi;
    int n = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < CBattleEffectAnimeUIManager::kPool; ++i) {
        const auto& e = pool.entries[static_cast<std::size_t>(i)];
        const C2DEffectAnimeUI& popup = pool.popups[static_cast<std::size_t>(i)];
        // A number started after the frame's draw has not been laid out on it yet.
        if (e.inUse == 0 || e.gate != part || !popup.IsLive() || popup.timer == 0 || popup.timer > oldest) continue;
        ++n;
        for (const CPrimSprt& d : popup.digits) {
            if (d.IsHidden()) continue;
            x0 = std::min(x0, d.left), y0 = std::min(y0, d.top), x1 = std::max(x1, d.right), y1 = std::max(y1, d.bottom);
        }
    }
    if (box != nullptr && x1 > x0)
        *box = SViewRect{static_cast<int>(x0) - kCsgBlowMargin, static_cast<int>(y0) - kCsgBlowMargin,
                         static_cast<int>(x1 - x0) + 2 * kCsgBlowMargin, static_cast<int>(y1 - y0) + 2 * kCsgBlowMargin};
    return n;
}

// The rows of the box that hold the numbers' white, in bands of touching rows.
std::vector<CsgBlowBand> CsgWhiteBands(const zorel::probes::SPictureProbe& frame, const SViewRect& r) {
    std::vector<CsgBlowBand> bands;
    bool open = false;
    for (int y = r.y; y < r.y + r.height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = r.x; x < r.x + r.width; ++x) {
            const std::uint32_t c = frame.At(x, y);
            if ((c & 0xFFu) < kCsgGlyphWhite || (c >> 8 & 0xFFu) < kCsgGlyphWhite || (c >> 16 & 0xFFu) < kCsgGlyphWhite) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) {
            open = false;
            continue;
        }
        if (!open) bands.push_back(CsgBlowBand{y, 0, 0});
        open = true;
        CsgBlowBand& band = bands.back();
        band.height = y - band.top + 1;
        band.width = std::max(band.width, last - first + 1);
    }
    return bands;
}

// With the clock running, the first gate part struck is framed from the field before it; once two
// of its numbers rise over it at once, the frame is read and the rows their white fills taken.
void CsgWatchBlows() {
    CsgBlowsSeen& seen = g_csg.blows;
    if (seen.part < 0) {
        for (int part = 0; part < CWarGateManager::kParts && seen.part < 0; ++part)
            if (CsgBlowNumbers(part, nullptr) > 0) seen.part = part;
        if (seen.part < 0) return;
        float corner[4] = {};
        auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
        if (camera == nullptr || !GetGatePartCorner(seen.part, corner)) return CsgFail("the struck gate part has no place");
        FocusCameraOnPoint(corner[0], corner[1] + kCsgBlowLift, corner[2]);
        camera->Orbit(kCsgBlowDistance, std::numbers::pi_v<float>, kCsgGatePitch, kCsgCameraFov);
        seen.framed = true;
        return;
    }
    // Two numbers that both live on through the frame to be read.
    if (CsgBlowNumbers(seen.part, nullptr, kCsgPopupLife - 4) < 2) return;
    if (!mapgl::ReadFrameAfter(0)) return CsgFail("the battle's frame was not read");
    seen.numbers = CsgBlowNumbers(seen.part, &seen.rect);
    seen.bands = CsgWhiteBands(mapgl::ShownFrame().Probe(), seen.rect);
    seen.picture = mapgl::KeepFrame(mapgl::ShownFrame(), CsgPictureName("gate_blows"));
    ClockPauseFlag = 1;
    g_csg.phase = CsgPhase::Done;
    RequestQuit();
}

// The clock stopped, the camera beside the arrow side on to its flight, the frame read and probed.
void CsgFrameTheArrow(const CBullet& arrow) {
    ClockPauseFlag = 1;
    auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    if (camera == nullptr) return CsgFail("the battle's camera is not the battle camera");
    const CWarProjectileManager& projectiles = *GetWarProjectileManager();
    const int t = static_cast<int>(projectiles.clocks[1]) - arrow.startTime;
    const SProjectilePoint middle = arrow.PointAt(static_cast<float>(2 * t - kCsgTrailProbed * kCsgTrailStepMs) / 2000.0f);
    FocusCameraOnPoint(middle.x, middle.y + kCsgTrailLift, middle.z);
    const float yaw = std::atan2(-(arrow.end.z - arrow.start.z), arrow.end.x - arrow.start.x);
    camera->Orbit(kCsgCameraDistance, yaw, g_csg.marched ? kCsgArcherCameraPitch : kCsgCameraPitch, kCsgCameraFov);
    g_csg.frame = mapgl::ReadFrameAfter(kCsgSettleFrames);
    if (!g_csg.frame) return CsgFail("the battle's frame was not read");
    if (!arrow.InUse()) return CsgFail("the arrow landed while the clock stood");
    CsgProbeTrail(CsgTrailOnScreen(arrow, projectiles.clocks[1]));
    g_csg.picture = mapgl::KeepFrame(mapgl::ShownFrame(), CsgPictureName("siege_volley"));
}

// The spark's yellow: a hue of 42-70 degrees, coloured and bright (the field's grass is green,
// its earth and wood brown, the soldiers pale, the gate red).
bool CsgIsSpark(std::uint32_t c) {
    float h = 0.0f, sat = 0.0f, v = 0.0f;
    CsgHsv(c, &h, &sat, &v);
    return h >= 42.0f && h <= 70.0f && sat >= 0.3f && v >= 0.7f;
}

int CsgSparkIn(const zorel::probes::SPictureProbe& probe, const SViewRect& r) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kCsgHeight); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kCsgWidth); ++x) n += CsgIsSpark(probe.At(x, y)) ? 1 : 0;
    return n;
}

// The unit whose place the spark stands on (within its circle); -1 none.
int CsgUnitUnder(float x, float z) {
    for (int i = 0; i < 20; ++i) {
        const CWarUnit* unit = FindWarUnitByIndex(i);
        if (unit == nullptr || unit->record == nullptr) continue;
        float p[4] = {};
        GetWarUnitPosition(unit, p);
        if (std::hypot(x - p[0], z - p[2]) <= std::max(unit->radius, 1.0f)) return i;
    }
    return -1;
}

// The strike sparks the battle started since the last pass: the first on a unit, framed from the
// side the moment it starts with the clock stopped, and the frame probed round the sparks' box and
// as far to either side.
void CsgWatchSparks() {
    const CRenderManager* effects = GetRenderManager();
    if (effects == nullptr) return CsgFail("the battle has no effects");
    std::vector<const CEffectSlot*> now;
    const CEffectSlot* fresh = nullptr;
    for (const CEffectSlot* slot : effects->oneShotRing) {
        if (slot == nullptr || slot->IsFree() || slot->kind != kCsgSparkKind) continue;
        now.push_back(slot);
        const bool seen = std::find(g_csg.sparksBefore.begin(), g_csg.sparksBefore.end(), slot) != g_csg.sparksBefore.end();
        if (!seen && fresh == nullptr && CsgUnitUnder(slot->worldMatrix.m[3][0], slot->worldMatrix.m[3][2]) >= 0) fresh = slot;
    }
    g_csg.sparksBefore = now;
    if (fresh == nullptr) return;
    ClockPauseFlag = 1;
    CsgSparkSeen& seen = g_csg.sparks;
    seen.found = true;
    const float x = fresh->worldMatrix.m[3][0];
    const float y = fresh->worldMatrix.m[3][1];
    const float z = fresh->worldMatrix.m[3][2];
    seen.unit = CsgUnitUnder(x, z);
    auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    if (camera == nullptr) return CsgFail("the battle's camera is not the battle camera");
    FocusCameraOnPoint(x, y + (kCsgSparkLow + kCsgSparkHigh) / 2.0f, z);
    camera->Orbit(kCsgSparkDistance, 0.0f, kCsgCameraPitch, kCsgCameraFov);
    if (!mapgl::ReadFrameAfter(kCsgSparkFrames)) return CsgFail("the battle's frame was not read");
    const CView& view = GetMainView();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-kCsgSparkHalfWidth, kCsgSparkHalfWidth})
        for (float sz : {-kCsgSparkHalfWidth, kCsgSparkHalfWidth})
            for (float sy : {kCsgSparkLow, kCsgSparkHigh}) {
                const vhgl::S_VECTOR4 p = view.WorldToScreen(vhgl::S_VECTOR4{x + sx, y + sy, z + sz, 1.0f});
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
    const SViewRect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1, static_cast<int>(y1 - y0) + 1};
    seen.rect = r;
    seen.area = r.width * r.height;
    const int shift = r.width + kCsgSparkGap;
    seen.onScreen = r.x - shift >= 0 && r.x + r.width + shift <= kCsgWidth && r.y >= 0 && r.y + r.height <= kCsgHeight;
    const zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    seen.on = CsgSparkIn(probe, r);
    for (int side : {-1, 1}) seen.off += CsgSparkIn(probe, SViewRect{r.x + side * shift, r.y, r.width, r.height});
    seen.picture = mapgl::KeepFrame(mapgl::ShownFrame(), "castle_siege_sparks");
    g_csg.phase = CsgPhase::Done;
    RequestQuit();
}

// The rain's blue: blue the brightest channel, well above green and red (the field's grass,
// earth, walls and soldiers are none of these, nor the pale blue bars of the units' plates).
bool CsgIsRain(std::uint32_t c) {
    const int r = CsgChannel(c, 16);
    const int g = CsgChannel(c, 8);
    const int b = CsgChannel(c, 0);
    return b - g >= 35 && b - r >= 50 && b >= 120;
}

// Pixels of the rectangle in rain's blue on the first frame and not on the second (the units'
// plates and caps stand on both).
int CsgRainOnlyIn(const zorel::probes::SPictureProbe& first, const zorel::probes::SPictureProbe& second, const SViewRect& r) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kCsgHeight); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kCsgWidth); ++x)
            n += CsgIsRain(first.At(x, y)) && !CsgIsRain(second.At(x, y)) ? 1 : 0;
    return n;
}

// The first unit of the city's side (0) that routs: its index, or -1.
int CsgRoutingUnit() {
    for (int i = 0; i < 20; ++i) {
        const CWarUnit* unit = FindWarUnitByIndex(i);
        if (unit != nullptr && unit->record != nullptr && unit->side == 0 && battle_butai_field::GetRoutTimer(*unit->record) > 0) return i;
    }
    return -1;
}

// Once the battle has put its rain on the routing unit, the clock is stopped and the camera brought
// before the unit; the frame is read over the rain's box round the unit, then again the frame after
// the aura's slot is stopped.
void CsgWatchRout() {
    const int index = CsgRoutingUnit();
    if (index < 0) return CsgFail("no unit of the city's side routs");
    CWarUnit* unit = FindWarUnitByIndex(index);
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr || slots->FindUnitEffect(kCsgRainKind, unit) < 0) return;
    ClockPauseFlag = 1;
    CsgRainSeen& seen = g_csg.rain;
    seen.found = true;
    seen.unit = index;
    float p[4] = {};
    GetWarUnitPosition(unit, p);
    auto* camera = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    if (camera == nullptr) return CsgFail("the battle's camera is not the battle camera");
    FocusCameraOnPoint(p[0], p[1] + kCsgRainHigh / 2.0f, p[2]);
    camera->Orbit(kCsgRainDistance, 0.0f, kCsgRainPitch, kCsgCameraFov);
    if (!mapgl::ReadFrameAfter(kCsgRainFrames)) return CsgFail("the battle's frame was not read");
    const CView& view = GetMainView();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-kCsgRainHalfWidth, kCsgRainHalfWidth})
        for (float sz : {-kCsgRainHalfWidth, kCsgRainHalfWidth})
            for (float sy : {0.0f, kCsgRainHigh}) {
                const vhgl::S_VECTOR4 q = view.WorldToScreen(vhgl::S_VECTOR4{p[0] + sx, p[1] + sy, p[2] + sz, 1.0f});
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
    const SViewRect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1, static_cast<int>(y1 - y0) + 1};
    seen.rect = r;
    seen.area = r.width * r.height;
    seen.onScreen = r.x >= 0 && r.y >= 0 && r.x + r.width <= kCsgWidth && r.y + r.height <= kCsgHeight;
    const mapgl::MapFrame withFrame = mapgl::ShownFrame();
    seen.withPicture = mapgl::KeepFrame(withFrame, "march_rout_rain");
    slots->StopUnitEffect(kCsgRainKind, unit, false);
    if (!mapgl::ReadFrameAfter(0)) return CsgFail("the battle's frame was not read");
    const zorel::probes::SPictureProbe with = withFrame.Probe();
    const zorel::probes::SPictureProbe without = mapgl::ShownFrame().Probe();
    seen.with = CsgRainOnlyIn(with, without, r);
    seen.without = CsgRainOnlyIn(without, with, r);
    seen.withoutPicture = mapgl::KeepFrame(mapgl::ShownFrame(), "march_rout_no_rain");
    g_csg.phase = CsgPhase::Done;
    RequestQuit();
}

void CsgAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_csg.phase) {
    case CsgPhase::ToBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return;
        g_csg.stageIndex = mode->stageIndex;
        if (g_csg.lookAtWeapons) {
            g_csg.phase = CsgPhase::Weapons;
            return;
        }
        if (g_csg.lookAtGates) {
            g_csg.phase = CsgPhase::Gates;
            return;
        }
        if (g_csg.lookAtSparks) {
            ClockPauseFlag = 0;
            g_csg.phase = CsgPhase::Sparks;
            return;
        }
        if (g_csg.lookAtRout) {
            ClockPauseFlag = 0;
            g_csg.phase = CsgPhase::Rout;
            return;
        }
        if (g_csg.lookAtBlows) {
            ClockPauseFlag = 0;
            g_csg.phase = CsgPhase::Blows;
            return;
        }
        // The player starts the battle's clock.
        ClockPauseFlag = 0;
        g_csg.phase = CsgPhase::Watching;
        return;
    case CsgPhase::Watching: {
        if (mode == nullptr || mode->state != kWarStateRun) return CsgFail("the battle ended before a volley flew");
        const CWarProjectileManager* projectiles = GetWarProjectileManager();
        const CBullet* arrow = nullptr;
        if (g_csg.marched) {
            arrow = projectiles != nullptr ? CsgArcherArrow(*projectiles) : nullptr;
        } else {
            const int weapon = CsgVolleyWeapon();
            g_csg.volleyWeapon = weapon >= 0;
            if (weapon < 0) return CsgFail("the defenders' volley weapon does not stand");
            arrow = projectiles != nullptr ? CsgVolleyArrow(*projectiles, weapon) : nullptr;
        }
        if (arrow == nullptr) return;
        g_csg.arrowFound = true;
        CsgFrameTheArrow(*arrow);
        g_csg.phase = CsgPhase::Done;
        RequestQuit();
        return;
    }
    case CsgPhase::Weapons:
        // The battle stands where the save left it while the player looks round.
        ClockPauseFlag = 1;
        CsgLookAtWeapons();
        if (g_csg.phase == CsgPhase::Done) return;
        g_csg.phase = CsgPhase::Done;
        RequestQuit();
        return;
    case CsgPhase::Gates:
        // Looked at with the clock stopped, then broken and the clock let run while they swing.
        ClockPauseFlag = 1;
        CsgLookAtShutGates();
        if (g_csg.phase == CsgPhase::Done) return;
        ClockPauseFlag = 0;
        g_csg.swingUntil = tour::GetScriptedPlayer().Frames() + kCsgSwingFrames;
        g_csg.phase = CsgPhase::Swinging;
        return;
    case CsgPhase::Swinging:
        if (tour::GetScriptedPlayer().Frames() < g_csg.swingUntil) return;
        ClockPauseFlag = 1;
        CsgLookAtOpenGates();
        if (g_csg.phase == CsgPhase::Done) return;
        g_csg.phase = CsgPhase::Done;
        RequestQuit();
        return;
    case CsgPhase::Blows:
        if (mode == nullptr || mode->state != kWarStateRun) return CsgFail("the battle ended before a gate part was struck");
        CsgWatchBlows();
        return;
    case CsgPhase::Sparks:
        if (mode == nullptr || mode->state != kWarStateRun) return CsgFail("the battle ended before a strike's sparks showed");
        CsgWatchSparks();
        return;
    case CsgPhase::Rout:
        if (mode == nullptr || mode->state != kWarStateRun) return CsgFail("the battle ended before the rout's rain showed");
        CsgWatchRout();
        return;
    case CsgPhase::Done:
        return;
    }
}

void CsgCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCsgFrameLimit || g_csg.phase == CsgPhase::Done) return;
    CsgFail("the scene did not come to its end");
}

class CastleSiegeGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_csg = CsgScene{};
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        g_csg.lookAtWeapons = name.find("Weapon") != std::string::npos;
        g_csg.lookAtGates = name.find("Gate") != std::string::npos;
        g_csg.lookAtSparks = name.find("Sparks") != std::string::npos;
        // Without a save given, the driver makes one before the game starts: a game started first
        // would sit through the making with its threads running on.
        g_csg.marched = name.find("Marched") != std::string::npos;
        g_csg.lookAtRout = name.find("Rout") != std::string::npos;
        g_csg.lookAtBlows = name.find("Blows") != std::string::npos;
        if (CsgNamedHome() == nullptr) {
            std::string making;
            ASSERT_FALSE(CsgOwnSaveOfScene().Home(&making).empty()) << making;
        }
        mapgl::MapGameOptions options;
        options.home = "castle_siege_home";
        options.afterPass = &CsgAfterPass;
        options.whenIdle = &CsgWhenIdle;
        options.everyFrame = &CsgCheckFrameLimit;
        options.desktopWidth = kCsgWidth;
        options.desktopHeight = kCsgHeight;
        ASSERT_TRUE(run_.Start(options));
        std::string failure;
        ASSERT_TRUE(CsgCopySave(&failure)) << failure;
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

// The arrow found and its trail's grey along its course on the frame, not as far off it.
void ExpectTheArrowsTrailShown() {
    ASSERT_TRUE(g_csg.arrowFound);
    ASSERT_TRUE(g_csg.frame);
    ::testing::Test::RecordProperty("trail_samples", g_csg.samples);
    ::testing::Test::RecordProperty("trail_grey_on", g_csg.onTrail);
    ::testing::Test::RecordProperty("trail_grey_off", g_csg.offTrail);
    ASSERT_GE(g_csg.samples, 40) << "the trail's course lies off the screen in " << g_csg.picture;
    EXPECT_GE(2 * g_csg.onTrail, g_csg.samples) << "the trail's grey along its course in " << g_csg.picture;
    EXPECT_LE(4 * g_csg.offTrail, g_csg.samples) << "grey as far off the trail in " << g_csg.picture;
}

// Each weapon of the kinds (in order) looked at: its kind's colour on the marked part of its figure
// and not to either side, its launch node where its shots leave.
void ExpectEachWeaponShown(const std::vector<int>& expected) {
    std::vector<int> kinds;
    for (const CsgWeaponSeen& w : g_csg.weapons) kinds.push_back(w.kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, expected);
    for (const CsgWeaponSeen& w : g_csg.weapons) {
        SCOPED_TRACE(testing::Message() << "weapon " << w.index << " of kind " << w.kind << " in " << w.picture << " at " << w.rect.x << ", " << w.rect.y
                                   << " size " << w.rect.width << " x " << w.rect.height);
        ::testing::Test::RecordProperty("weapon_" + std::to_string(w.kind) + "_mark_on", w.on);
        ::testing::Test::RecordProperty("weapon_" + std::to_string(w.kind) + "_mark_off", w.off);
        ASSERT_TRUE(w.onScreen) << "the weapon's figure or the probe's sides are off the frame";
        EXPECT_GE(5 * w.on, w.area) << "its colour on the marked part of its figure";
        EXPECT_LE(4 * w.off, w.on) << "its colour as far to either side";
        // Every kind but the passive ramp shoots or strikes from its figure's launch node.
        if (w.kind == kHeikiWallRamp) continue;
        ASSERT_TRUE(w.nodeShown) << "the figure's launch node is not posed";
        EXPECT_NEAR(w.launch.x, w.node.x, 1.0f);
        EXPECT_NEAR(w.launch.y, w.node.y, 1.0f);
        EXPECT_NEAR(w.launch.z, w.node.z, 1.0f);
    }
}

// The castle's two gate parts each with its gate, standing at the save: the shut leaves' red fills
// the gateway (or a defender in it holds them open), and once broken they have swung out of it.
// A crowded gate (the besiegers before it, the marker of the mission to break it over it) shows
// its red over less of the gateway: fill is the share of it that must be red, in hundredths.
void ExpectEachGateShown(int fill) {
    std::vector<int> parts;
    for (const CsgGateSeen& g : g_csg.gates) parts.push_back(g.part);
    EXPECT_EQ(parts, (std::vector<int>{0, 1}));
    int probed = 0;
    for (const CsgGateSeen& g : g_csg.gates) {
        SCOPED_TRACE(testing::Message() << "part " << g.part << " in " << g.shutPicture << " and " << g.openPicture << " at " << g.rect.x << ", "
                                        << g.rect.y << " size " << g.rect.width << " x " << g.rect.height);
        ::testing::Test::RecordProperty("gate_" + std::to_string(g.part) + "_red_shut", g.shut);
        ::testing::Test::RecordProperty("gate_" + std::to_string(g.part) + "_red_open", g.open);
        EXPECT_TRUE(g.standing);
        ASSERT_GT(g.area, 400) << "the gateway is too small on the frame";
        // A gate that a defender stands in is open already at the save, for him.
        if (g.defended) {
            EXPECT_LE(3 * g.shut, g.area) << "a defender stands in the gateway, and its leaves are shut";
            continue;
        }
        ++probed;
        EXPECT_GE(100 * g.shut, fill * g.area) << "the shut leaves' red fills the gateway";
        EXPECT_LE(3 * g.open, g.shut) << "the leaves have not swung out of the gateway";
    }
    EXPECT_GE(probed, 1) << "no gate stands shut at the save";
}

TEST_F(CastleSiegeGlTest, TheLoadedSiegeShowsAVolleysTrailAlongItsFlight) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.slotClicks, 1);
    EXPECT_EQ(g_csg.stageIndex, 0) << "the siege is fought on the castle stage";
    ExpectTheArrowsTrailShown();
}

TEST_F(CastleSiegeGlTest, TheLoadedSiegeShowsEachWeaponWhereItStands) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 0) << "the siege is fought on the castle stage";
    // The save holds every kind: the attackers' ram, wall ramp and thrower, the defenders' volley
    // tower and the stage's three fixed weapons.
    ExpectEachWeaponShown({18, 19, 20, 21, 26, 27, 28});
}

TEST_F(CastleSiegeGlTest, TheLoadedSiegeShowsEachGateShutAndItsLeavesSwungOnceItBreaks) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 0) << "the siege is fought on the castle stage";
    ExpectEachGateShown(kCsgGateFill);
}

// The player's own march on city 3 (tools/driver/castle_march_view_script.txt), saved with his archers'
// arrows in the air before the city's standing gate: an archer's arrow and its trail, his ram
// and the city's three fixed weapons, and the city's two gates, each as on its city's siege.
TEST_F(CastleSiegeGlTest, TheMarchedSiegeShowsAnArchersVolleyAlongItsFlight) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 3) << "the march's battle is fought on city 3's castle stage";
    ExpectTheArrowsTrailShown();
}

TEST_F(CastleSiegeGlTest, TheMarchedSiegeShowsEachWeaponWhereItStands) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 3) << "the march's battle is fought on city 3's castle stage";
    ExpectEachWeaponShown({19, 26, 27, 28});
}

TEST_F(CastleSiegeGlTest, TheMarchedSiegeShowsEachGateShutAndItsLeavesSwungOnceItBreaks) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 3) << "the march's battle is fought on city 3's castle stage";
    ExpectEachGateShown(kCsgCrowdedGateFill);
}

// The besiegers strike a gate part every combat cycle, sooner than a number rises its own height:
// the numbers over the part stand one above another, each a row of its sign and digits side by
// side (a band of the frame's rows as tall as a glyph and wider than one), never a column of glyphs
// drawn over each other.
TEST_F(CastleSiegeGlTest, TheLoadedSiegeShowsTheBlowsOnAPartAsNumbersOneAboveAnother) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    const CsgBlowsSeen& b = g_csg.blows;
    ASSERT_TRUE(b.framed) << "no gate part was struck";
    SCOPED_TRACE(testing::Message() << "part " << b.part << " in " << b.picture << " at " << b.rect.x << ", " << b.rect.y << " size "
                                    << b.rect.width << " x " << b.rect.height);
    ASSERT_GE(b.numbers, 2);
    ::testing::Test::RecordProperty("blow_bands", static_cast<int>(b.bands.size()));
    EXPECT_GE(b.bands.size(), 2u) << "the numbers do not stand apart";
    for (const CsgBlowBand& band : b.bands) {
        SCOPED_TRACE(testing::Message() << "the band at " << band.top << ", " << band.height << " rows, " << band.width << " wide");
        EXPECT_LE(band.height, kCsgGlyphHeight) << "glyphs stand over each other";
        EXPECT_GT(band.width, kCsgGlyphWidth) << "the sign and the digits do not stand side by side";
    }
}

TEST_F(CastleSiegeGlTest, TheLoadedSiegeShowsTheSparksOfAStrikeOnAFightingUnit) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 0) << "the siege is fought on the castle stage";
    const CsgSparkSeen& s = g_csg.sparks;
    ASSERT_TRUE(s.found);
    SCOPED_TRACE(testing::Message() << "unit " << s.unit << " in " << s.picture << " at " << s.rect.x << ", " << s.rect.y << " size "
                                    << s.rect.width << " x " << s.rect.height);
    RecordProperty("sparks_on", s.on);
    RecordProperty("sparks_off", s.off);
    ASSERT_TRUE(s.onScreen) << "the sparks or the probe's sides are off the frame";
    EXPECT_GE(20 * s.on, s.area) << "the sparks' yellow over the struck unit";
    EXPECT_LE(4 * s.off, s.on) << "their yellow as far to either side";
}

// The march's own battle (tools/driver/castle_march_script.txt) saved just after a unit of the city's
// side routs, held between two of the player's units: the rain of its aura over the unit, and
// none there once the aura's slot is stopped.
TEST_F(CastleSiegeGlTest, TheMarchedSiegeShowsTheRainOverARoutingUnit) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_csg.failure.empty()) << g_csg.failure;
    EXPECT_EQ(g_csg.stageIndex, 3) << "the march's battle is fought on city 3's castle stage";
    const CsgRainSeen& s = g_csg.rain;
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.unit, std::atoi(ZOREL_ROUT_UNIT)) << "the unit the march's rout routs";
    SCOPED_TRACE(testing::Message() << "unit " << s.unit << " in " << s.withPicture << " and " << s.withoutPicture << " at " << s.rect.x << ", "
                                    << s.rect.y << " size " << s.rect.width << " x " << s.rect.height);
    RecordProperty("rain_with", s.with);
    RecordProperty("rain_without", s.without);
    ASSERT_TRUE(s.onScreen) << "the rain's box is off the frame";
    EXPECT_GE(200 * s.with, s.area) << "the rain's streaks over the routing unit, gone once its aura stops";
    EXPECT_LE(4 * s.without, s.with) << "as much blue come with the aura stopped";
}

}  // namespace
}  // namespace zorel::test::castle_siege
