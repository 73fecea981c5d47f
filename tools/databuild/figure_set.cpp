#include "tools/databuild/figure_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/g2a_writer.h"
#include "tools/databuild/stage_models.h"
#include "tools/databuild/unit_figure_models.h"

namespace databuild {

namespace {

constexpr std::uint8_t kFigureSetFormat = 1;  // A8R8G8B8
constexpr std::uint8_t kFigureSetTextureLog2 = 4;
constexpr std::size_t kFigureSetRoomFactor = 4;

std::string FigureSetHex(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", colour & 0xFFFFFFu);
    return text;
}

std::uint32_t FigureSetShade(std::uint32_t colour, float factor) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const float c = static_cast<float>((colour >> shift) & 0xFFu) * factor;
        out |= static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
    }
    return out;
}

std::uint32_t FigureSetColour(const FigureSetModel& m, std::size_t i, std::uint32_t fallback) {
    return i < m.colours.size() ? m.colours[i] : fallback;
}

// The bone lines of the unit figures' source: name, parent, translation, box, colour; every length
// scaled by the size. A figure of the common set stands on its origin: its root bone is there,
// carrying its own box where the part stands, and the root's children are placed from it; so a
// figure drawn at its class's size (the nodes scaled about the root) keeps its feet on the ground.
struct FigureSetBones {
    float size = 1.0f;
    bool rootAtOrigin = false;
    std::string root;
    std::array<float, 3> rootAt{};
    std::ostringstream text;
    void Bone(const char* name, const char* parent, float tx, float ty, float tz, float bx, float by, float bz,
              std::uint32_t colour) {
        const float s = size;
        if (rootAtOrigin && std::string(parent) == "-") {
            root = name;
            rootAt = {tx * s, ty * s, tz * s};
            text << "bone " << name << " - 0 0 0 " << bx * s << ' ' << by * s << ' ' << bz * s << ' ' << FigureSetHex(colour)
                 << " at " << rootAt[0] << ' ' << rootAt[1] << ' ' << rootAt[2] << '\n';
            return;
        }
        std::array<float, 3> t{tx * s, ty * s, tz * s};
        if (rootAtOrigin && root == parent) {
            for (std::size_t c = 0; c < 3; ++c) t[c] += rootAt[c];
        }
        text << "bone " << name << ' ' << parent << ' ' << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << bx * s << ' ' << by * s
             << ' ' << bz * s << ' ' << FigureSetHex(colour) << '\n';
    }
    // The bone's box shows the figure's texture.
    void Cloth(const char* name) { text << "cloth " << name << '\n'; }
    // A ponytail hanging from the root bone that drives the chain's bones, in order.
    void Ponytail(const char* root, std::initializer_list<const char*> chain) {
        text << "ponytail " << root;
        for (const char* bone : chain) text << ' ' << bone;
        text << '\n';
    }
};

void FigureSetHumanoid(FigureSetBones& b, std::uint32_t body, std::uint32_t skin, std::uint32_t accent) {
    const std::uint32_t legs = FigureSetShade(body, 0.6f);
    b.Bone("hips", "-", 0, 130, 0, 44, 22, 26, legs);
    b.Bone("spine", "hips", 0, 60, 0, 40, 60, 24, body);
    b.Bone("head", "spine", 0, 32, 0, 26, 30, 26, skin);
    b.Bone("hat", "head", 0, 10, 0, 32, 12, 32, accent);
    b.Bone("thigh_l", "hips", 13, 0, 0, 16, 62, 16, legs);
    b.Bone("shin_l", "thigh_l", 0, -62, 0, 14, 62, 14, legs);
    b.Bone("thigh_r", "hips", -13, 0, 0, 16, 62, 16, legs);
    b.Bone("shin_r", "thigh_r", 0, -62, 0, 14, 62, 14, legs);
    b.Bone("arm_l", "spine", 28, 0, 0, 11, 44, 11, body);
    b.Bone("arm_r", "spine", -28, 0, 0, 11, 44, 11, body);
}

// An officer's cape: three panels in a darker shade of his coat hanging behind his back from the
// top of his spine, a ponytail that swings them as he rides and turns.
void FigureSetCape(FigureSetBones& b, std::uint32_t body) {
    const std::uint32_t cape = FigureSetShade(body, 0.75f);
    b.Bone("cape_0", "spine", 0, -4, -14, 38, 26, 3, cape);
    b.Bone("cape_1", "cape_0", 0, -26, 0, 38, 26, 3, cape);
    b.Bone("cape_2", "cape_1", 0, -26, 0, 38, 26, 3, cape);
    b.Ponytail("spine", {"cape_0", "cape_1", "cape_2"});
}

void FigureSetHorse(FigureSetBones& b, std::uint32_t coat) {
    const std::uint32_t dark = FigureSetShade(coat, 0.7f);
    b.Bone("body", "-", 0, 150, 0, 44, 44, 130, coat);
    b.Bone("neck", "body", 0, 40, 60, 22, 60, 26, coat);
    b.Bone("muzzle", "neck", 0, 10, 22, 20, 24, 44, dark);
    b.Bone("leg_fl", "body", 14, -44, 52, 12, 106, 12, dark);
    b.Bone("leg_fr", "body", -14, -44, 52, 12, 106, 12, dark);
    b.Bone("leg_bl", "body", 14, -44, -52, 12, 106, 12, dark);
    b.Bone("leg_br", "body", -14, -44, -52, 12, 106, 12, dark);
}

// Marks from..to-1 on the parent: bones that only fill the node numbers up to a node others hang
// on, each a box of the size (none for 0) inside the body.
void FigureSetMarks(FigureSetBones& b, int from, int to, const char* parent, float mark, std::uint32_t colour) {
    for (int n = from; n < to; ++n) b.Bone(("mark_" + std::to_string(n)).c_str(), parent, 0, 0, 0, mark, mark, mark, colour);
}

// A horse carries its rider on its node 13, the seat: the rider's hips (his figure's box from 108
// to 130 over his node) rest on the saddle on the horse's back (the top of the body, 150 over the
// ground).
constexpr int kFigureSetHorseBones = 7;
constexpr int kFigureSetSeatNode = 13;
constexpr float kFigureSetSeatBelowBack = -100.0f;

void FigureSetSeat(FigureSetBones& b, std::uint32_t coat, float mark) {
    FigureSetMarks(b, kFigureSetHorseBones, kFigureSetSeatNode, "body", mark, coat);
    b.Bone("seat", "body", 0, kFigureSetSeatBelowBack, 0, 0, 0, 0, coat);
}

// Four wheels under a frame whose bone stands `up` above the ground, `x` and `z` out from its axis.
void FigureSetWheels(FigureSetBones& b, const char* frame, float up, float x, float z, std::uint32_t colour) {
    b.Bone("wheel_fl", frame, x, 80 - up, z, 20, 80, 80, colour);
    b.Bone("wheel_fr", frame, -x, 80 - up, z, 20, 80, 80, colour);
    b.Bone("wheel_bl", frame, x, 80 - up, -z, 20, 80, 80, colour);
    b.Bone("wheel_br", frame, -x, 80 - up, -z, 20, 80, 80, colour);
}

// The siege weapons, facing +z: the wood, the colour that marks the kind (the largest face seen
// from above), the iron and stone. The bone order keeps each kind's launch node in its place: the
// ram's head and the thrower's bucket are node 6, the fixed bow's bolt and the fixed thrower's
// bucket node 5, the striker's head node 4.
bool FigureSetSiegeBones(const std::string& shape, FigureSetBones& b, std::uint32_t wood, std::uint32_t mark,
                         std::uint32_t iron) {
    if (shape == "ram") {
        // A roofed shed on four wheels with an iron-capped beam under the roof.
        b.Bone("frame", "-", 0, 120, 0, 200, 40, 360, wood);
        FigureSetWheels(b, "frame", 120, 110, 120, iron);
        b.Bone("roof", "frame", 0, 200, 0, 240, 40, 400, mark);
        b.Bone("head", "frame", 0, 100, 260, 64, 64, 64, iron);
        b.Bone("beam", "frame", 0, 90, 20, 36, 36, 460, wood);
        b.Bone("post_fl", "frame", 100, 160, 170, 20, 160, 20, wood);
        b.Bone("post_fr", "frame", -100, 160, 170, 20, 160, 20, wood);
        b.Bone("post_bl", "frame", 100, 160, -170, 20, 160, 20, wood);
        b.Bone("post_br", "frame", -100, 160, -170, 20, 160, 20, wood);
    } else if (shape == "thrower") {
        // A wheeled bed with an upright throwing arm between two posts, its bucket at the top.
        b.Bone("bed", "-", 0, 100, 0, 240, 40, 320, mark);
        FigureSetWheels(b, "bed", 100, 130, 110, iron);
        b.Bone("arm", "bed", 0, 330, -40, 24, 330, 24, wood);
        b.Bone("bucket", "arm", 0, 40, 0, 80, 60, 80, iron);
        b.Bone("post_l", "bed", 70, 180, -40, 24, 180, 24, wood);
        b.Bone("post_r", "bed", -70, 180, -40, 24, 180, 24, wood);
        b.Bone("axle", "post_l", -70, 0, 0, 160, 20, 20, wood);
    } else if (shape == "volley") {
        // A tower on four legs with a railed platform on top, where the volleys are loosed from.
        b.Bone("base", "-", 0, 60, 0, 260, 60, 260, wood);
        b.Bone("leg_fl", "base", 110, 500, 110, 24, 500, 24, wood);
        b.Bone("leg_fr", "base", -110, 500, 110, 24, 500, 24, wood);
        b.Bone("leg_bl", "base", 110, 500, -110, 24, 500, 24, wood);
        b.Bone("leg_br", "base", -110, 500, -110, 24, 500, 24, wood);
        b.Bone("platform", "base", 0, 560, 0, 300, 60, 300, mark);
        b.Bone("rail_f", "platform", 0, 60, 140, 300, 60, 20, mark);
        b.Bone("rail_b", "platform", 0, 60, -140, 300, 60, 20, mark);
        b.Bone("rail_l", "platform", 140, 60, 0, 20, 60, 260, mark);
        b.Bone("rail_r", "platform", -140, 60, 0, 20, 60, 260, mark);
    } else if (shape == "ramp") {
        // Five steps rising along the facing over the ramp's three cells, up to the wall top.
        b.Bone("step_0", "-", 0, 120, -300, 240, 120, 150, mark);
        b.Bone("step_1", "step_0", 0, 120, 150, 240, 240, 150, mark);
        b.Bone("step_2", "step_1", 0, 120, 150, 240, 360, 150, mark);
        b.Bone("step_3", "step_2", 0, 120, 150, 240, 480, 150, mark);
        b.Bone("step_4", "step_3", 0, 120, 150, 240, 600, 150, mark);
        b.Bone("post_l", "step_4", 110, 100, 60, 20, 100, 20, wood);
        b.Bone("post_r", "step_4", -110, 100, 60, 20, 100, 20, wood);
    } else if (shape == "bolt") {
        // A great bow on a stone plinth: its stock, the two arms and the bolt laid in it.
        b.Bone("plinth", "-", 0, 160, 0, 200, 160, 200, iron);
        b.Bone("deck", "plinth", 0, 20, 0, 240, 20, 240, mark);
        b.Bone("stock", "deck", 0, 60, 40, 50, 40, 260, wood);
        b.Bone("bow_l", "stock", 90, 0, 140, 180, 20, 20, wood);
        b.Bone("bow_r", "stock", -90, 0, 140, 180, 20, 20, wood);
        b.Bone("bolt", "stock", 0, 14, 200, 10, 10, 120, iron);
    } else if (shape == "catapult") {
        // A throwing arm between two posts on a stone plinth, its bucket at the top.
        b.Bone("plinth", "-", 0, 160, 0, 240, 160, 240, iron);
        b.Bone("deck", "plinth", 0, 20, 0, 260, 20, 260, mark);
        b.Bone("post_l", "deck", 70, 200, 0, 24, 200, 24, wood);
        b.Bone("post_r", "deck", -70, 200, 0, 24, 200, 24, wood);
        b.Bone("arm", "deck", 0, 380, -40, 24, 380, 24, wood);
        b.Bone("bucket", "arm", 0, 40, 0, 80, 60, 80, iron);
    } else if (shape == "striker") {
        // A mast on a stone plinth with a boom reaching forward, a heavy head hung from its end.
        b.Bone("plinth", "-", 0, 160, 0, 220, 160, 220, iron);
        b.Bone("deck", "plinth", 0, 20, 0, 240, 20, 240, mark);
        b.Bone("mast", "deck", 0, 300, 0, 40, 300, 40, wood);
        b.Bone("boom", "mast", 0, 30, 120, 30, 30, 300, wood);
        b.Bone("head", "boom", 0, -30, 140, 90, 90, 90, iron);
        b.Bone("weight", "boom", 0, 0, -160, 80, 80, 80, iron);
    } else {
        return false;
    }
    return true;
}

// The hands the figures hold their weapons by (the weapon's model hangs on the hand's node, so
// it is drawn at its figure's size): a figure on foot holds a bow by its left hand, node 21, and
// any other weapon by its right, node 22; the cavalryman holds his by his node 67. The marks
// between are of no size.
constexpr int kFigureSetHumanoidBones = 10;
constexpr int kFigureSetLeftHand = 21;
constexpr int kFigureSetRiderBones = 9;
constexpr int kFigureSetRiderHand = 67;

void FigureSetHands(FigureSetBones& b, int bones) {
    FigureSetMarks(b, bones, kFigureSetLeftHand, "spine", 0.0f, 0);
    b.Bone("hand_l", "arm_l", 0, -44, 0, 0, 0, 0, 0);
    b.Bone("hand_r", "arm_r", 0, -44, 0, 0, 0, 0, 0);
}

bool FigureSetShapeBones(const FigureSetModel& m, FigureSetBones& b) {
    const std::uint32_t c0 = FigureSetColour(m, 0, 0x808080);
    const std::uint32_t c1 = FigureSetColour(m, 1, 0xe0b890);
    const std::uint32_t c2 = FigureSetColour(m, 2, 0x404040);
    b.size = m.size;
    if (m.shape == "officer") {
        // A cape's three panels come before the marks up to the hands, so the hands keep their nodes.
        FigureSetHumanoid(b, c0, c1, c2);
        FigureSetCape(b, c0);
        FigureSetHands(b, kFigureSetHumanoidBones + 3);
    } else if (m.shape == "folk") {
        FigureSetHumanoid(b, c0, c1, c2);
    } else if (m.shape == "soldier") {
        // A soldier's spear or bow is his weapon's model, in his hand.
        FigureSetHumanoid(b, c0, c1, c2);
        FigureSetHands(b, kFigureSetHumanoidBones);
    } else if (m.shape == "rider") {
        FigureSetHorse(b, c2);
        b.Bone("rider", "body", 0, 66, 0, 34, 66, 22, c0);
        b.Bone("rider_head", "rider", 0, 30, 0, 24, 28, 24, c1);
        FigureSetMarks(b, kFigureSetRiderBones, kFigureSetRiderHand, "body", 0.0f, 0);
        b.Bone("hand", "rider", -20, -30, 10, 0, 0, 0, 0);
    } else if (m.shape == "horse") {
        FigureSetHorse(b, c0);
        FigureSetSeat(b, c0, 0.0f);
    } else if (m.shape == "weapon") {
        b.Bone("grip", "-", 0, 120, 0, 6, 120, 6, c1);
        b.Bone("blade", "grip", 0, 40, 0, 14, 40, 3, c0);
    } else if (m.shape == "flag") {
        b.Bone("pole", "-", 0, 300, 0, 6, 300, 6, c1);
        // The cloth shows the flag's painted texture (twice as wide as high, as the texture).
        b.Bone("cloth", "pole", 54, 0, 0, 100, 50, 3, c0);
        b.Cloth("cloth");
    } else if (m.shape == "piece") {
        b.Bone("disc", "-", 0, 30, 0, 120, 30, 60, c0);
        b.Bone("disc_across", "disc", 0, 0, 0, 60, 30, 120, c0);
        b.Bone("crown", "disc", 0, 12, 0, 50, 12, 50, c1);
    } else if (FigureSetSiegeBones(m.shape, b, c0, c1, c2)) {
    } else if (m.shape == "boat") {
        b.Bone("hull", "-", 0, 40, 0, 160, 40, 420, c0);
        b.Bone("deck", "hull", 0, 20, 0, 140, 20, 360, c1);
        b.Bone("mast", "hull", 0, 300, 0, 10, 280, 10, c2);
        b.Bone("sail", "mast", 0, -20, 8, 150, 160, 4, 0xe8e0c8);
    } else if (m.shape == "plane") {
        b.Bone("plane", "-", 0, 100, 0, 100, 100, 1, 0xffffff);
    } else {
        return false;
    }
    return true;
}

// Where the G1MF block keeps the room the reader makes for the model's records (in 64-byte units).
constexpr std::size_t kFigureSetRecordRoomAt = 52;

std::string FigureSetBuild(const std::string& bones) {
    std::vector<UnitFigureModel> figures;
    std::string error;
    if (!ParseUnitFigures("figure 0 f\n" + bones, &figures, &error) || figures.empty()) return {};
    std::string model = figures.front().plain;
    // The figures share one small model heap: each asks for the room its own records take.
    if (model.size() >= kFigureSetRecordRoomAt + 4) {
        const auto units = static_cast<std::uint32_t>((model.size() / kFigureSetRoomFactor + 1024) / 64 + 1);
        for (int i = 0; i < 4; ++i) model[kFigureSetRecordRoomAt + static_cast<std::size_t>(i)] = static_cast<char>(units >> (8 * i));
    }
    return model;
}

G1tTexture FigureSetTextureOf(std::uint32_t colour, std::uint32_t emblem) {
    G1tTexture t;
    t.format = kFigureSetFormat;
    t.log2Width = kFigureSetTextureLog2;
    t.log2Height = kFigureSetTextureLog2;
    t.mipFilter = 0;
    constexpr int n = 1 << kFigureSetTextureLog2;
    t.image.resize(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool mark = x >= 5 && x < 11 && y >= 5 && y < 11;
            const std::uint32_t p = 0xFF000000u | (mark ? emblem : colour);
            char* at = &t.image[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            at[0] = static_cast<char>(p & 0xFF);
            at[1] = static_cast<char>((p >> 8) & 0xFF);
            at[2] = static_cast<char>((p >> 16) & 0xFF);
            at[3] = static_cast<char>(p >> 24);
        }
    }
    return t;
}

// The six source motions on the figures' skeleton (bone numbers of the humanoid). A seated
// figure (a rider astride) holds his thighs forward, down and out to either side of the horse and
// his knees bent, his shins back down its flanks, through every motion, where a figure on foot
// swings his legs as he walks and runs.
constexpr std::uint16_t kFigureSetThighL = 4;
constexpr std::uint16_t kFigureSetShinL = 5;
constexpr std::uint16_t kFigureSetThighR = 6;
constexpr std::uint16_t kFigureSetShinR = 7;
constexpr float kFigureSetSeatedThigh = 1.0f;
constexpr float kFigureSetSeatedKnee = 1.8f;
constexpr float kFigureSetSeatedSpread = 0.45f;

std::string FigureSetMotion(int kind, bool seated) {
    G2aMotion motion;
    motion.framesPerSecond = 30.0f;
    const auto swing = [&](std::uint16_t node, std::uint16_t frames, float a) {
        if (seated && node >= kFigureSetThighL && node <= kFigureSetShinR) return;
        G2aChannel c;
        c.node = node;
        const auto half = static_cast<std::uint16_t>(frames / 2);
        c.curves = {LinearG2aCurve(0, {0, half, frames}, {{a, 0, 0}, {-a, 0, 0}, {a, 0, 0}})};
        motion.channels.push_back(c);
    };
    const auto hold = [&](std::uint16_t node, float a, float spread) {
        G2aChannel c;
        c.node = node;
        c.curves = {LinearG2aCurve(0, {0, static_cast<std::uint16_t>(motion.frameCount)}, {{a, 0, spread}, {a, 0, spread}})};
        motion.channels.push_back(c);
    };
    switch (kind) {
        case 0:
            motion.frameCount = 60;
            swing(8, 60, 0.1f);
            break;
        case 1:
            motion.frameCount = 30;
            swing(kFigureSetThighL, 30, 0.45f);
            swing(kFigureSetThighR, 30, -0.45f);
            break;
        case 2:
            motion.frameCount = 20;
            swing(kFigureSetThighL, 20, 0.8f);
            swing(kFigureSetThighR, 20, -0.8f);
            break;
        case 3:
            motion.frameCount = 30;
            swing(9, 30, -1.2f);
            break;
        case 4:
            motion.frameCount = 20;
            swing(1, 20, -0.3f);
            break;
        default: {
            motion.frameCount = 30;
            G2aChannel c;
            c.node = 0;
            c.curves = {LinearG2aCurve(0, {0, 30}, {{0, 0, 0}, {1.5f, 0, 0}})};
            motion.channels.push_back(c);
            break;
        }
    }
    if (seated) {
        hold(kFigureSetThighL, -kFigureSetSeatedThigh, kFigureSetSeatedSpread);
        hold(kFigureSetThighR, -kFigureSetSeatedThigh, -kFigureSetSeatedSpread);
        for (const std::uint16_t shin : {kFigureSetShinL, kFigureSetShinR}) hold(shin, kFigureSetSeatedKnee, 0.0f);
    }
    return WriteG2a(motion);
}

bool FigureSetFail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) *error = "figure set line " + std::to_string(line) + ": " + what;
    return false;
}

bool FigureSetReadText(const std::string& demoFolder, const std::string& file, std::string* text, std::string* error) {
    std::ifstream in(demoFolder + "/" + file, std::ios::binary);
    if (!in) {
        *error = "cannot read " + demoFolder + "/" + file;
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    *text = read.str();
    return true;
}

bool FigureSetReadSource(const std::string& demoFolder, const std::string& file, std::vector<FigureSetModel>* models,
                         std::string* error) {
    std::string text;
    return FigureSetReadText(demoFolder, file, &text, error) && ParseFigureSet(text, models, error);
}

// The duel's riders hang on nodes of their own: the rider sits on the horse's seat and holds his
// weapon by his node 22. The bones between are small marks inside the body.
constexpr int kDuelFigureHandNode = 22;
// The duel motion in which the rider fights on foot (motion code 11).
constexpr int kDuelFigureOnFootMotion = 11;

std::string DuelFigureRiderG1m(const FigureSetModel& m) {
    FigureSetBones b;
    const std::uint32_t body = FigureSetColour(m, 0, 0x808080);
    FigureSetHumanoid(b, body, FigureSetColour(m, 1, 0xe0b890), FigureSetColour(m, 2, 0x404040));
    FigureSetMarks(b, kFigureSetHumanoidBones, kDuelFigureHandNode, "spine", 2.0f, body);
    b.Bone("hand", "arm_r", 0, -40, 0, 10, 10, 10, FigureSetColour(m, 1, 0xe0b890));
    return FigureSetBuild(b.text.str());
}

std::string DuelFigureHorseG1m(std::uint32_t coat) {
    FigureSetBones b;
    FigureSetHorse(b, coat);
    FigureSetSeat(b, coat, 2.0f);
    b.Bone("saddle", "body", 0, 8, 0, 40, 8, 50, FigureSetShade(coat, 0.5f));
    return FigureSetBuild(b.text.str());
}

// The duel's source: its lines by their first word.
struct DuelFigureSource {
    std::vector<FigureSetModel> riders;
    std::vector<std::uint32_t> coats;
    std::vector<FigureSetModel> weapons;
    std::vector<int> motions;
    std::vector<int> gestures;
};

bool ParseDuelFigures(const std::string& text, DuelFigureSource* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        FigureSetModel m;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (w[0] == "motions" || w[0] == "gestures") {
                const int k = std::atoi(w[i].c_str());
                if (k < 0 || k > 5) return FigureSetFail(error, number, "a motion is 0-5");
                (w[0] == "motions" ? out->motions : out->gestures).push_back(k);
                continue;
            }
            if (w[i] == "size" && i + 1 < w.size()) {
                m.size = std::strtof(w[++i].c_str(), nullptr);
                continue;
            }
            if (w[i].size() != 6 || w[i].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return FigureSetFail(error, number, "a colour is rrggbb");
            m.colours.push_back(static_cast<std::uint32_t>(std::stoul(w[i], nullptr, 16)));
        }
        if (w[0] == "rider") {
            out->riders.push_back(m);
        } else if (w[0] == "horse") {
            out->coats.insert(out->coats.end(), m.colours.begin(), m.colours.end());
        } else if (w[0] == "weapon") {
            m.shape = "weapon";
            out->weapons.push_back(m);
        } else if (w[0] != "motions" && w[0] != "gestures") {
            return FigureSetFail(error, number, "expected: rider, horse, weapon, motions or gestures");
        }
    }
    if (out->riders.empty() || out->coats.empty() || out->weapons.size() != static_cast<std::size_t>(kDuelFigureWeapons) ||
        out->motions.size() != static_cast<std::size_t>(kDuelFigureMotions))
        return FigureSetFail(error, number, "riders, a horse, 11 weapons and 17 motions");
    return true;
}

}  // namespace

std::string DuelFigurePack(const DuelFigurePart part, const std::string& sourceText, std::string* error) {
    DuelFigureSource source;
    if (!ParseDuelFigures(sourceText, &source, error)) return {};
    std::vector<std::string> items;
    const auto rider = [&source](int body) { return source.riders[static_cast<std::size_t>(body) % source.riders.size()]; };
    const auto coat = [&source](int k) { return source.coats[static_cast<std::size_t>(k) % source.coats.size()]; };
    switch (part.kind) {
        case DuelFigurePart::Riders:
            for (int body = 0; body < kDuelFigureBodies; ++body) items.push_back(DuelFigureRiderG1m(rider(body)));
            break;
        case DuelFigurePart::RiderTextures:
            // Each body's own texture; from 38 on the generic bodies 21-37 once for each side,
            // side B's a shade darker.
            for (int t = 0; t < kDuelFigureRiderTextures; ++t) {
                const bool generic = t >= 38;
                const FigureSetModel m = rider(generic ? (t + 4) / 2 : t);
                const float shade = generic && t % 2 == 1 ? 0.75f : 1.0f;
                items.push_back(FigureSetTexture(FigureSetShade(FigureSetColour(m, 0, 0x808080), shade), FigureSetColour(m, 2, 0x404040)));
            }
            break;
        case DuelFigurePart::Horse: items.push_back(DuelFigureHorseG1m(coat(0))); break;
        case DuelFigurePart::HorseTextures:
            for (int k = 0; k < kDuelFigureHorseTextures; ++k) items.push_back(FigureSetTexture(coat(k), FigureSetShade(coat(k), 0.5f)));
            break;
        case DuelFigurePart::Weapons:
            for (const FigureSetModel& w : source.weapons) items.push_back(FigureSetModelG1m(w));
            break;
        case DuelFigurePart::WeaponTextures:
            for (const FigureSetModel& w : source.weapons)
                items.push_back(FigureSetTexture(FigureSetColour(w, 0, 0xc0c0c8), FigureSetColour(w, 1, 0x7a5a3a)));
            break;
        case DuelFigurePart::Motions: {
            // The rider sits astride in every motion but the one he fights on foot in.
            for (int n = 0; n < part.count; ++n)
                items.push_back(FigureSetMotion(source.motions[static_cast<std::size_t>(n) % source.motions.size()],
                                                n % kDuelFigureMotions != kDuelFigureOnFootMotion));
            break;
        }
        case DuelFigurePart::Gestures: {
            if (source.gestures.empty()) {
                *error = "no gestures line";
                return {};
            }
            for (int n = 0; n < part.count; ++n)
                items.push_back(FigureSetMotion(source.gestures[static_cast<std::size_t>(n) % source.gestures.size()], false));
            break;
        }
        case DuelFigurePart::HorseMotions:
            // Walk, stand, gallop, rear and fall.
            for (const int k : {1, 0, 2, 4, 5}) items.push_back(FigureSetMotion(k, false));
            break;
    }
    for (const std::string& item : items)
        if (item.empty()) {
            *error = "a duel figure cannot be written";
            return {};
        }
    std::string pack;
    if (!ZpItemPack(items, &pack)) {
        *error = "the duel figures' pack cannot be written";
        return {};
    }
    return pack;
}

std::string MatchBackdropPack(const std::vector<std::string>& items) {
    std::string pack(4 + 8 * 2, '\0');
    const auto put = [&pack](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) pack[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(items.size()));
    for (std::size_t i = 0; i < items.size() && i < 2; ++i) {
        put(4 + 8 * i, static_cast<std::uint32_t>(pack.size()));
        put(8 + 8 * i, static_cast<std::uint32_t>(items[i].size()));
        pack += items[i];
    }
    return pack;
}

std::string MatchArenaG1m(const MatchArena& arena, bool sky) {
    FigureSetBones b;
    if (!sky) {
        b.Bone("ground", "-", 0, -10, 0, arena.groundRadius, 10, arena.groundRadius, arena.ground);
        // The riders' and the debaters' shadows fall on the ground.
        b.text << "shadowed\n";
        for (int k = 0; k < arena.wallPieces; ++k) {
            const float a = 6.2831855f * static_cast<float>(k) / static_cast<float>(arena.wallPieces);
            const float half = 3.14159265f * arena.wallRadius / static_cast<float>(arena.wallPieces);
            // Each piece runs along the ring: its length on the bone's x, turned by where it stands.
            b.text << "bone wall_" << k << " ground " << std::sin(a) * arena.wallRadius << ' ' << arena.wallHeight << ' '
                   << std::cos(a) * arena.wallRadius << ' ' << std::fabs(std::cos(a)) * half + 30.0f << ' ' << arena.wallHeight
                   << ' ' << std::fabs(std::sin(a)) * half + 30.0f << ' ' << FigureSetHex(arena.wall) << '\n';
        }
    } else {
        b.Bone("sky_centre", "-", 0, 0, 0, 1, 1, 1, arena.sky);
        for (int k = 0; k < arena.skyPieces; ++k) {
            const float a = 6.2831855f * static_cast<float>(k) / static_cast<float>(arena.skyPieces);
            const float half = 3.14159265f * arena.skyRadius / static_cast<float>(arena.skyPieces);
            const std::uint32_t colour = FigureSetShade(arena.sky, k % 2 == 0 ? 1.0f : 0.92f);
            b.text << "bone sky_" << k << " sky_centre " << std::sin(a) * arena.skyRadius << ' ' << arena.skyHeight << ' '
                   << std::cos(a) * arena.skyRadius << ' ' << std::fabs(std::cos(a)) * half + 200.0f << ' ' << arena.skyHeight
                   << ' ' << std::fabs(std::sin(a)) * half + 200.0f << ' ' << FigureSetHex(colour) << '\n';
        }
    }
    return FigureSetBuild(b.text.str());
}

bool ParseMatchArena(const std::string& text, MatchArena* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int seen = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string what;
        std::string colour;
        if (!(words >> what)) continue;
        if (!(words >> colour) || colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return FigureSetFail(error, number, "a colour is rrggbb");
        const auto c = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        float radius = 0.0f;
        float height = 0.0f;
        int pieces = 0;
        if (what == "ground" && words >> radius && radius > 0.0f) {
            out->ground = c;
            out->groundRadius = radius;
        } else if ((what == "wall" || what == "sky") && words >> radius >> height >> pieces && radius > 0.0f && height > 0.0f &&
                   pieces >= 3 && pieces <= 64) {
            (what == "wall" ? out->wall : out->sky) = c;
            (what == "wall" ? out->wallRadius : out->skyRadius) = radius;
            (what == "wall" ? out->wallHeight : out->skyHeight) = height;
            (what == "wall" ? out->wallPieces : out->skyPieces) = pieces;
        } else {
            return FigureSetFail(error, number, "expected: ground COLOUR RADIUS | wall|sky COLOUR RADIUS HEIGHT PIECES(3-64)");
        }
        ++seen;
    }
    if (seen != 3) return FigureSetFail(error, number, "a ground, a wall and a sky");
    return true;
}

bool BuildMatchBackdropEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    if (args.size() != 2 || (args[0] != "models" && args[0] != "textures")) {
        *error = "match_backdrop models|textures <source>";
        return false;
    }
    std::string text;
    MatchArena arena;
    if (!FigureSetReadText(demoFolder, args.back(), &text, error) || !ParseMatchArena(text, &arena, error)) return false;
    const std::vector<std::string> items =
        args[0] == "models" ? std::vector<std::string>{MatchArenaG1m(arena, false), MatchArenaG1m(arena, true)}
                            : std::vector<std::string>{FigureSetTexture(arena.ground, arena.wall), FigureSetTexture(arena.sky, arena.sky)};
    for (const std::string& item : items)
        if (item.empty()) {
            *error = "the arena cannot be written";
            return false;
        }
    *bytes = MatchBackdropPack(items);
    return true;
}

bool ParseDebateLamp(const std::string& text, const std::string& name, DebateLamp* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool found = false;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if ((w[0] != "brazier" && w[0] != "candle") || w.size() != 3) return FigureSetFail(error, number, "expected: brazier|candle STAND LIGHT");
        for (std::size_t i = 1; i < 3; ++i)
            if (w[i].size() != 6 || w[i].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return FigureSetFail(error, number, "a colour is rrggbb");
        if (w[0] != name) continue;
        out->stand = static_cast<std::uint32_t>(std::stoul(w[1], nullptr, 16));
        out->light = static_cast<std::uint32_t>(std::stoul(w[2], nullptr, 16));
        found = true;
    }
    if (!found) return FigureSetFail(error, number, "no " + name + " line");
    return true;
}

std::string DebateLampG1m(const DebateLamp& lamp, bool brazier) {
    FigureSetBones b;
    // Each box hangs below its bone: a foot, a stand, a cup and the light on top.
    if (brazier) {
        b.Bone("base", "-", 0, 8, 0, 70, 8, 70, FigureSetShade(lamp.stand, 0.7f));
        b.Bone("leg", "base", 0, 70, 0, 16, 70, 16, lamp.stand);
        b.Bone("bowl", "leg", 0, 24, 0, 90, 24, 90, lamp.stand);
        b.Bone("light", "bowl", 0, 18, 0, 70, 18, 70, lamp.light);
    } else {
        b.Bone("base", "-", 0, 6, 0, 40, 6, 40, FigureSetShade(lamp.stand, 0.7f));
        b.Bone("stem", "base", 0, 150, 0, 10, 150, 10, lamp.stand);
        b.Bone("cup", "stem", 0, 8, 0, 28, 8, 28, lamp.stand);
        b.Bone("light", "cup", 0, 30, 0, 16, 30, 16, lamp.light);
    }
    return FigureSetBuild(b.text.str());
}

bool BuildDebateLampEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (args.size() != 3 || (args[0] != "brazier" && args[0] != "candle") || (args[1] != "model" && args[1] != "texture")) {
        *error = "debate_lamp brazier|candle model|texture <source>";
        return false;
    }
    std::string text;
    DebateLamp lamp;
    if (!FigureSetReadText(demoFolder, args[2], &text, error) || !ParseDebateLamp(text, args[0], &lamp, error)) return false;
    *bytes = args[1] == "model" ? DebateLampG1m(lamp, args[0] == "brazier") : FigureSetTexture(lamp.stand, lamp.light);
    if (bytes->empty()) *error = "the lamp cannot be written";
    return !bytes->empty();
}

bool BuildDuelFiguresEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    static const std::pair<const char*, DuelFigurePart::Kind> kParts[] = {
        {"riders", DuelFigurePart::Riders},   {"rider_textures", DuelFigurePart::RiderTextures},
        {"horse", DuelFigurePart::Horse},     {"horse_textures", DuelFigurePart::HorseTextures},
        {"weapons", DuelFigurePart::Weapons}, {"weapon_textures", DuelFigurePart::WeaponTextures},
        {"motions", DuelFigurePart::Motions}, {"horse_motions", DuelFigurePart::HorseMotions},
        {"gestures", DuelFigurePart::Gestures},
    };
    DuelFigurePart part;
    bool known = false;
    if (args.size() >= 2) {
        for (const auto& [name, kind] : kParts)
            if (args[0] == name) {
                part.kind = kind;
                known = true;
            }
    }
    if (known && (part.kind == DuelFigurePart::Motions || part.kind == DuelFigurePart::Gestures)) {
        part.count = args.size() == 3 ? std::atoi(args[1].c_str()) : 0;
        known = part.count > 0;
    } else if (known) {
        known = args.size() == 2;
    }
    if (!known) {
        *error = "duel_figures riders|rider_textures|horse|horse_textures|weapons|weapon_textures|horse_motions <source> | "
                 "motions|gestures COUNT <source>";
        return false;
    }
    std::string text;
    if (!FigureSetReadText(demoFolder, args.back(), &text, error)) return false;
    *bytes = DuelFigurePack(part, text, error);
    return !bytes->empty();
}

bool ParseFigureSet(const std::string& text, std::vector<FigureSetModel>* out, std::string* error) {
    out->clear();
    std::vector<bool> seen(kFigureSetModels, false);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (w[0] != "model" || w.size() < 3) return FigureSetFail(error, number, "expected: model SLOT SHAPE COLOUR...");
        FigureSetModel m;
        m.slot = std::atoi(w[1].c_str());
        if (m.slot < 0 || m.slot >= kFigureSetModels || seen[static_cast<std::size_t>(m.slot)])
            return FigureSetFail(error, number, "a slot 0-85 named once");
        m.shape = w[2];
        for (std::size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "size" && i + 1 < w.size()) {
                m.size = std::strtof(w[++i].c_str(), nullptr);
                continue;
            }
            if (w[i].size() != 6 || w[i].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return FigureSetFail(error, number, "a colour is rrggbb");
            m.colours.push_back(static_cast<std::uint32_t>(std::stoul(w[i], nullptr, 16)));
        }
        if (FigureSetModelG1m(m).empty()) return FigureSetFail(error, number, "unknown shape " + m.shape);
        seen[static_cast<std::size_t>(m.slot)] = true;
        out->push_back(m);
    }
    for (int s = 0; s < kFigureSetModels; ++s)
        if (!seen[static_cast<std::size_t>(s)]) return FigureSetFail(error, number, "slot " + std::to_string(s) + " is missing");
    std::sort(out->begin(), out->end(), [](const FigureSetModel& a, const FigureSetModel& b) { return a.slot < b.slot; });
    return true;
}

std::string FigureSetModelG1m(const FigureSetModel& model) {
    FigureSetBones bones;
    bones.rootAtOrigin = true;
    if (!FigureSetShapeBones(model, bones)) return {};
    return FigureSetBuild(bones.text.str());
}

std::string FigureSetPlaneG1m() {
    FigureSetModel plane;
    plane.shape = "plane";
    return FigureSetModelG1m(plane);
}

std::string FigureSetTexture(std::uint32_t colour, std::uint32_t emblem) {
    G1tPack pack;
    pack.textures.push_back(FigureSetTextureOf(colour, emblem));
    std::string bytes;
    return WriteG1t(pack, &bytes) ? bytes : std::string{};
}

std::string FigureSetVariantPack(const FigureSetModel& model, int count) {
    std::vector<std::string> items;
    const std::uint32_t base = FigureSetColour(model, 0, 0x808080);
    for (int k = 0; k < count; ++k)
        items.push_back(FigureSetTexture(FigureSetShade(base, 0.55f + 0.3f * static_cast<float>(k)), FigureSetColour(model, 2, 0x404040)));
    std::string pack;
    return ZpItemPack(items, &pack) ? pack : std::string{};
}

int FigureSetMotionOfSlot(int slot) { return slot % 6; }

// The siege weapons' motions (slots 96-131, six a kind: at rest, moving, -, attacking, -, falling;
// the fixed weapons four: at rest, attacking, -, falling) move their own parts (the bone numbers
// of FigureSetSiegeBones): the ram and the thrower roll on their wheels, the ram rocks its head
// forward, the throwers swing their arm back and over, the fixed bow flexes its arms and the
// striker drops its boom; the volley tower and the wall ramp stand still. Every attack lasts as
// long as the shared one.
std::string FigureSetSiegeMotion(int slot) {
    G2aMotion motion;
    motion.framesPerSecond = 30.0f;
    const auto turn = [&](std::uint16_t node, const std::vector<std::uint16_t>& frames, const std::vector<std::array<float, 3>>& at) {
        G2aChannel c;
        c.node = node;
        c.curves = {LinearG2aCurve(0, frames, at)};
        motion.channels.push_back(c);
    };
    const auto roll = [&]() {
        motion.frameCount = 30;
        for (std::uint16_t wheel = 1; wheel <= 4; ++wheel) turn(wheel, {0, 15, 30}, {{0, 0, 0}, {3.14159f, 0, 0}, {6.28318f, 0, 0}});
    };
    const auto swingArm = [&](std::uint16_t arm) {
        motion.frameCount = 30;
        turn(arm, {0, 8, 15, 30}, {{0, 0, 0}, {-0.6f, 0, 0}, {0.9f, 0, 0}, {0, 0, 0}});
    };
    switch (slot) {
        case 97: case 103: roll(); break;
        case 99:  // the ram's frame pitches forward at the blow
            motion.frameCount = 30;
            turn(0, {0, 10, 15, 30}, {{0, 0, 0}, {-0.08f, 0, 0}, {0.12f, 0, 0}, {0, 0, 0}});
            break;
        case 105: swingArm(5); break;
        case 125: swingArm(4); break;
        case 121:  // the bow's arms bend back and loose
            motion.frameCount = 30;
            turn(3, {0, 12, 15, 30}, {{0, 0, 0}, {0, -0.35f, 0}, {0, 0.1f, 0}, {0, 0, 0}});
            turn(4, {0, 12, 15, 30}, {{0, 0, 0}, {0, 0.35f, 0}, {0, -0.1f, 0}, {0, 0, 0}});
            break;
        case 129:  // the striker's boom lifts and drops its head
            motion.frameCount = 30;
            turn(3, {0, 10, 15, 30}, {{0, 0, 0}, {-0.4f, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}});
            break;
        default:
            motion.frameCount = FigureSetMotionOfSlot(slot) == 0 ? 60 : FigureSetMotionOfSlot(slot) % 2 == 0 ? 20 : 30;
            break;
    }
    return WriteG2a(motion);
}

std::string FigureSetMotionPack() {
    std::vector<std::string> sources;
    for (int k = 0; k < 6; ++k) sources.push_back(FigureSetMotion(k, false));
    std::vector<std::string> items;
    for (int s = 0; s < kFigureSetMotionSlots; ++s)
        items.push_back(FigureSetIsSiegeMotion(s) ? FigureSetSiegeMotion(s) : sources[static_cast<std::size_t>(FigureSetMotionOfSlot(s))]);
    std::string pack;
    return ZpItemPack(items, &pack) ? pack : std::string{};
}

bool BuildFigureSetEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    const auto usage = [error]() {
        *error = "figure_set model|texture SLOT | variants MODEL | plane | horse_variants | motions <source>";
        return false;
    };
    if (args.empty()) return usage();
    std::vector<FigureSetModel> models;
    if (!FigureSetReadSource(demoFolder, args.back(), &models, error)) return false;
    const std::string& kind = args[0];
    const int n = args.size() == 3 ? std::atoi(args[1].c_str()) : -1;
    if ((kind == "model" || kind == "texture") && args.size() == 3 && n >= 0 && n < kFigureSetModels) {
        const FigureSetModel& m = models[static_cast<std::size_t>(n)];
        *bytes = kind == "model" ? FigureSetModelG1m(m)
                                 : FigureSetTexture(FigureSetColour(m, 0, 0x808080), FigureSetColour(m, 2, 0x404040));
    } else if (kind == "variants" && args.size() == 3 && n >= 20 && n <= 39) {
        *bytes = FigureSetVariantPack(models[static_cast<std::size_t>(n)], 4);
    } else if (kind == "horse_variants" && args.size() == 2) {
        *bytes = FigureSetVariantPack(models[40], 8);
    } else if (kind == "plane" && args.size() == 2) {
        *bytes = FigureSetPlaneG1m();
    } else if (kind == "motions" && args.size() == 2) {
        *bytes = FigureSetMotionPack();
    } else {
        return usage();
    }
    if (bytes->empty()) {
        *error = "the figure set's " + kind + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
