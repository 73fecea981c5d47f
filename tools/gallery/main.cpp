// zorel_gallery: the controls gallery. Draws a map-like backdrop, captures it for the glass, then
// draws the interface's common controls over it on the windowed device: a dialog back whose
// glass shows the captured screen, labels with each effect and anchor, image buttons in all six
// states, flat and text buttons, scroll bars, a button set, a page switch and a row of the
// common controls (flags, icons, gauges masked by depth and by alpha, the slider, a skill
// marker, a list tab and a check box). Probes a few pixels of the back buffer and writes the
// picture as a PNG.
//
//   zorel_gallery [--data <folder>] <picture.png>
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program, else the
// installed data folder). With no SDL_VIDEODRIVER set the offscreen driver is used: the window is never shown.
//
// Exit status: 0 when the picture was written and the probes hold, 1 when the data, the device,
// the file or a probe fail, 2 for a command line that cannot be used.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "tools/databuild/png_file.h"
#include "tools/tool_startup.h"
#include "tools/windowed_tool.h"
#include "ui/system/fade_filter.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

// The dialog whose glass is probed, and the points probed inside it: one over a town of the
// backdrop, one beside it over a field.
constexpr SPrimPoint kDialogAt{100, 50};
constexpr SPrimPoint kDialogSize{400, 300};
constexpr std::uint32_t kGlassProbeX = 130;
constexpr std::uint32_t kGlassProbeY = 300;
constexpr std::uint32_t kFieldProbeX = 200;
// The gauge of the controls row (a 168-wide bar, half full) and the step cell (80 high, filled
// over its upper 40).
constexpr float kGaugeRowX = 220;
constexpr float kGaugeRowY = 590;
constexpr float kStepX = 580;
constexpr float kStepY = 560;

// Backdrop colours, ARGB: two greens for the fields, a river, a road.
constexpr std::uint32_t kFieldA = 0xFF4E7A3Au;
constexpr std::uint32_t kFieldB = 0xFF5E8A44u;
constexpr std::uint32_t kRiver = 0xFF3A6AA0u;
constexpr std::uint32_t kRoad = 0xFFA08A60u;
constexpr std::uint32_t kTown = 0xFFF0E8D0u;  // a light square round the glass probe
constexpr std::uint32_t kCover = 0xFF000000u;  // what lies over the dialog's place when it draws

int Usage() {
    std::fprintf(stderr, "usage: zorel_gallery [--data <folder>] <picture.png>\n");
    return 2;
}

// The engine's colour words hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    }
    return true;
}

std::uint32_t FieldAt(std::uint32_t x, std::uint32_t y) { return ((x / 160 + y / 120) % 2 == 0) ? kFieldA : kFieldB; }

// What the screen shows at a point of the backdrop.
std::uint32_t BackdropAt(std::uint32_t x, std::uint32_t y) {
    if (x >= 110 && x < 150 && y >= 280 && y < 320) return kTown;
    if (y >= 400 && y < 440) return kRoad;
    if (x >= 600 && x < 680) return kRiver;
    return FieldAt(x, y);
}

// The map-like backdrop: fields in a checker, a river and a road, as boxes.
struct Backdrop {
    std::vector<CPrimBoxFill> boxes;

    Backdrop() {
        for (std::uint32_t ty = 0; ty < kHeight; ty += 120) {
            for (std::uint32_t tx = 0; tx < kWidth; tx += 160) Add(tx, ty, 160, 120, FieldAt(tx, ty));
        }
        Add(600, 0, 80, kHeight, kRiver);
        Add(0, 400, kWidth, 40, kRoad);
        Add(110, 280, 40, 40, kTown);
    }
    void Add(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint32_t argb) {
        CPrimBoxFill box;
        box.SetBox({static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)});
        box.colour = Abgr(argb);
        boxes.push_back(box);
    }
    void Queue() {
        g_Prim2DContext->QueuePrims(boxes.data(), boxes.size() * sizeof(CPrimBoxFill), kDrawKeyDefault);
    }
};

// Every control of the gallery, set up once.
struct Controls {
    CPrimBoxFill cover;
    SWinBack9 dialog;
    CKoumokuString caption;
    CCmnString effects[4];
    CCmnString anchors[3];
    CSuiiString change;
    CImageButton states[6];
    CImageButton kindZero[4];
    CTmpButton flat[3];
    CStringButton text;
    CCheckButton check;
    CStringButtonSwitch0 switch0;
    CVScrollBar vertical;
    CHScrollBar horizontal;
    CCmnButtonSet pair;
    CPageKirikaeButtonSet pages;
    CPrimStretch3 rule;
    CPrimStretch9 plate;
    CCmnString plateText;
    // The row of the common controls: a flag, a troop icon, a depth-masked gauge, a level gauge,
    // the switch slider, an alpha-masked step cell, a skill marker, a list tab and a check box.
    CIconFlagSeiryokuWin flag;
    CInfoHeikaIconWin troop;
    CInfoBarWin gauge;
    SLevelGaugePrims level;
    CCmnSwitchSlider slider;
    SStepCellPrims step;
    CCmnSkillMarkerString skill;
    CListTabButton tab;
    CListCulumnCheckButton columnCheck;

    void Setup() {
        cover.SetBox(kDialogAt, kDialogSize);
        cover.colour = Abgr(kCover);

        caption.Setup(1, 120, 64, 200, 28);
        caption.SetText("Controls");
        static const char* const kEffectNames[4] = {"Plain", "Shadow", "Outline", "Glow"};
        for (int i = 0; i < 4; ++i) {
            CCmnString& s = effects[i];
            s.Setup(2 + i, 120, 104 + i * 30, 160, 24);
            s.SetText(kEffectNames[i]);
            s.label.effect = i;
            s.label.effectColourSlot = 18;
            s.label.colourSlot = i == 3 ? 13 : 9;
        }
        static const char* const kAnchorNames[3] = {"left", "centre", "right"};
        for (int i = 0; i < 3; ++i) {
            CCmnString& s = anchors[i];
            s.Setup(10 + i, 290, 104 + i * 30, 160, 20);
            s.SetText(kAnchorNames[i]);
            s.label.anchor = i * 3 + 1;
            s.label.colourSlot = 14;
        }
        change.SetIdAndRect(20, 120, 240, 300, 20);
        change.SetItemText(0, "Gold");
        change.SetItemText(1, "120");
        change.SetItemText(2, "180");
        change.captionChars = 4;
        change.oldValueChars = 3;

        const std::uint16_t bits[6] = {kControlEnabled,
                                       kControlEnabled | kControlHovered,
                                       kControlEnabled | kControlPressed,
                                       0,
                                       kControlEnabled | kControlHovered | kControlPressed | kControlToggle,
                                       kControlHovered};
        for (int i = 0; i < 6; ++i) {
            states[i].Setup(30 + i, 11, 560 + (i % 3) * 130, 70 + (i / 3) * 50, 1.0f);
            states[i].state = bits[i];
        }
        for (int i = 0; i < 4; ++i) {
            kindZero[i].Setup(40 + i, 0, 960 + i * 60, 70, 1.0f);
            kindZero[i].state = bits[i];
        }
        for (int i = 0; i < 3; ++i) {
            CTmpButton& b = flat[i];
            b.SetId(50 + i);
            b.x = 560 + i * 130;
            b.y = 180;
            b.width = 120;
            b.height = 36;
            b.colourIndex = i;
            std::snprintf(b.text, sizeof(b.text), "Flat %d", i);
        }
        flat[1].state = kControlEnabled | kControlHovered;
        flat[2].state = kControlEnabled | kControlPressed;

        text.SetId(60);
        text.x = 560;
        text.y = 240;
        text.width = 160;
        text.height = 28;
        text.SetText("Text button");
        check.SetId(61);
        check.x = 740;
        check.y = 240;
        check.width = 160;
        check.height = 28;
        check.SetText("Check");
        check.state = kControlEnabled | kControlPressed;
        switch0.SetId(62);
        switch0.x = 920;
        switch0.y = 236;
        switch0.width = 160;
        switch0.height = 36;
        switch0.SetText("Switch");

        vertical.Setup(70, nullptr, 470, 64, 16, 272, 100, 10, 30);
        horizontal.Setup(71, nullptr, 560, 300, 300, 16, 20, 5, 6, false);
        pair.Setup(80, 184, 185, 560, 330);
        pages.Setup(3, 900, 340);

        flag.x = 100;
        flag.y = 580;
        flag.SetFlag(70, "A");
        troop.x = 130;
        troop.y = 580;
        troop.SetKind(3);
        gauge.x = kGaugeRowX - 46;
        gauge.y = kGaugeRowY - 7;
        gauge.fraction = 0.5f;
        gauge.labels.name.SetText("Gauge");
        slider.x = 620;
        slider.y = 574;
        slider.width = 160;
        slider.height = 32;
        slider.value = 2;
        skill.Setup(91, 820, 580, 96, 24);
        skill.SetRectAndLevel(820, 580, 96, 24, 5);
        skill.UpdateLevelColour();
        skill.SetText("Skill5");
        tab.x = 940;
        tab.y = 576;
        tab.width = 120;
        tab.height = 32;
        tab.SetText("Tab");
        columnCheck.x = 1080;
        columnCheck.y = 576;
        columnCheck.SetPressed(true);
    }

    template <class P>
    static void QueueOne(P& prim) {
        g_Prim2DContext->QueuePrims(&prim, sizeof(prim), kDrawKeyDefault);
    }

    void Draw() {
        QueueOne(cover);
        SetDlgWinBack(&dialog, kDialogAt, kDialogSize, true);
        QueueOne(dialog.glass);
        QueueOne(dialog.frame);
        caption.Draw();
        for (CCmnString& s : effects) s.Draw();
        for (CCmnString& s : anchors) s.Draw();
        change.Draw();
        for (CImageButton& b : states) b.Draw();
        for (CImageButton& b : kindZero) b.Draw();
        for (CTmpButton& b : flat) b.Draw();
        text.Draw();
        check.Draw();
        switch0.Draw();
        vertical.Draw();
        horizontal.Draw();
        pair.buttons[0].Draw();
        pair.buttons[1].Draw();
        pages.Draw();
        pages.previous.Draw();
        pages.next.Draw();
        SetPanelFrame(&rule, {100, 470}, 1080);
        QueueOne(rule);
        SetPlateSprite(&plate, {100, 500}, {400, 40});
        QueueOne(plate);
        plateText.Setup(90, 110, 508, 380, 24);
        plateText.SetText("A plate with its text");
        plateText.label.anchor = 3;
        plateText.label.colourSlot = 14;
        plateText.Draw();
    }

    // The common controls' row, flushed with the depth test on: the gauges' masks need it.
    void DrawRow() {
        flag.Draw();
        troop.Draw();
        gauge.Draw();
        DrawLevelGaugeShort(&level, {450, 590}, 2, 0.5f, 0.0f);
        QueueControlPrims(&level);
        slider.Draw();
        DrawStepCell(&step, {kStepX, kStepY}, 80.0f, 0.0f, 40.0f, 0.0f);
        QueueControlPrims(&step);
        skill.Draw();
        tab.Draw();
        columnCheck.Draw();
    }
};

// The windowed device with the font, the colours and the capture target for one run.
class Gallery {
public:
    ~Gallery() {
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseFadeFilter();
        ReleaseGlyphTable();
    }

    bool Open(const std::string& folder) {
        if (!tool_.Open(folder)) return false;
        device_ = tool_.Device();
        BuildUiColorTable();
        if (!InitGlyphTable()) return Fail("no text layout");
        if (!BackdropPrim::MakeTexture(device_)) return Fail("no capture target");
        return true;
    }

    // Two frames: the backdrop captured, then the controls over a cover where the dialog lies.
    bool Draw() {
        Backdrop backdrop;
        if (!device_->BeginScene(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kCover), 1.0f, 0)) {
            return Fail("no scene");
        }
        backdrop.Queue();
        BackdropPrim::Queue(kDrawKeyDefault);
        g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        g_Prim2DContext->EmptyDrawList();
        if (GetCapturedScreenTexture() == nullptr) return Fail("the screen was not captured");

        ResetGlyphDrawLists();
        controls_.Setup();
        if (!device_->BeginScene(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kCover), 1.0f, 0)) {
            return Fail("no scene");
        }
        backdrop.Queue();
        controls_.Draw();
        g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 1);
        controls_.DrawRow();
        g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        g_Prim2DContext->EmptyDrawList();
        if (g_Prim2DContext->DroppedRanges() != 0) return Fail("the draw list dropped prims");
        return true;
    }

    // The probes: the glass shows the captured backdrop (faintly, under the dialog's dark centre)
    // where a black cover lies: the centre over the town is lighter in every channel than over the
    // field beside it; and the six states of one button kind look apart.
    bool Probe(std::string* report) {
        gfx::Device* d = device_->GetPlatformDevice();
        std::uint32_t glass = 0;
        if (!gfx::sdl::ReadBackBufferPixel(d, kGlassProbeX, kGlassProbeY, &glass)) return Fail("no back buffer");
        const std::uint32_t under = BackdropAt(kGlassProbeX, kGlassProbeY);
        std::uint32_t field = 0;
        if (!gfx::sdl::ReadBackBufferPixel(d, kFieldProbeX, kGlassProbeY, &field)) return Fail("no back buffer");
        bool glassShows = true;
        for (int shift = 0; shift < 24; shift += 8) glassShows = glassShows && Channel(glass, shift) >= Channel(field, shift) + 2;
        std::vector<std::uint32_t> faces;
        for (const CImageButton& b : controls_.states) {
            std::uint32_t p = 0;
            if (!gfx::sdl::ReadBackBufferPixel(d, static_cast<std::uint32_t>(b.x + b.width / 2),
                                               static_cast<std::uint32_t>(b.y + b.height / 2), &p)) {
                return Fail("no back buffer");
            }
            faces.push_back(p);
        }
        int apart = 0;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            bool alone = true;
            for (std::size_t j = 0; j < faces.size(); ++j) alone = alone && (i == j || !Near(faces[i], faces[j], 2));
            apart += alone ? 1 : 0;
        }
        // The masked fills show only their filled part: the filled and the cut-off part of each
        // gauge differ.
        std::uint32_t px[4] = {};
        const std::uint32_t at[4][2] = {{static_cast<std::uint32_t>(kGaugeRowX) + 40, static_cast<std::uint32_t>(kGaugeRowY) + 4},
                                        {static_cast<std::uint32_t>(kGaugeRowX) + 130, static_cast<std::uint32_t>(kGaugeRowY) + 4},
                                        {static_cast<std::uint32_t>(kStepX) + 8, static_cast<std::uint32_t>(kStepY) + 24},
                                        {static_cast<std::uint32_t>(kStepX) + 8, static_cast<std::uint32_t>(kStepY) + 64}};
        for (int k = 0; k < 4; ++k) {
            if (!gfx::sdl::ReadBackBufferPixel(d, at[k][0], at[k][1], &px[k])) return Fail("no back buffer");
        }
        const bool depthMasked = !Near(px[0], px[1], 12);
        const bool alphaMasked = !Near(px[2], px[3], 12);
        char line[240];
        std::snprintf(line, sizeof line,
                      "glass %06X over %06X (captured %06X): %s; %d of 6 states apart; gauge %06X / %06X: %s; "
                      "step %06X / %06X: %s",
                      glass & 0xFFFFFFu, kCover & 0xFFFFFFu, under & 0xFFFFFFu, glassShows ? "shows" : "missing",
                      apart, px[0] & 0xFFFFFFu, px[1] & 0xFFFFFFu, depthMasked ? "masked" : "whole",
                      px[2] & 0xFFFFFFu, px[3] & 0xFFFFFFu, alphaMasked ? "masked" : "whole");
        *report = line;
        return glassShows && apart == 6 && depthMasked && alphaMasked;
    }

    bool Picture(std::vector<std::uint32_t>* pixels) { return tool_.ReadBackBuffer(pixels); }

private:
    bool Fail(const std::string& why) const { return tool_.Fail(why); }

    tools::WindowedTool tool_{"zorel_gallery", kWidth, kHeight};
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    Controls controls_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    if (argc - i != 1) return Usage();
    const std::string out = argv[i];

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_gallery: not enough memory\n");
        return 1;
    }
    int status = 1;
    {
        auto gallery = std::make_unique<Gallery>();
        std::vector<std::uint32_t> pixels;
        std::string report;
        if (gallery->Open(folder) && gallery->Draw()) {
            const bool probes = gallery->Probe(&report);
            if (!gallery->Picture(&pixels) || !databuild::WritePng(out, kWidth, kHeight, pixels)) {
                std::fprintf(stderr, "zorel_gallery: cannot write %s\n", out.c_str());
            } else {
                std::printf("gallery: %s; %u x %u written to %s\n", report.c_str(), kWidth, kHeight, out.c_str());
                status = probes ? 0 : 1;
            }
        }
    }
    GetGameHeap().Detach();
    memory.Release();
    return status;
}
