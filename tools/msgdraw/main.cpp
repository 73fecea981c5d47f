// zorel_msgdraw: lays out the message window of a new game of the demo scenario with a speaker
// message and three officers' faces on a 1280 x 720 screen, draws one frame of its views, and
// prints the 2-D draw list that frame queued: one line per range (index, key, prim kind, bytes)
// and the total. Headless: without a device no picture is loaded, so the faces queue only their
// fade prims and the texts their glyph prims.
//
//   zorel_msgdraw [--data <folder>]
//
// Exit status: 0 when the list holds fewer than 1800 ranges, 1 otherwise or when the data cannot
// be read, 2 for a command line that cannot be used.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/game_start.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/tool_startup.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kListLimit = 1800;

class CMessageFrame : public CPlainFrame {};

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zorel_msgdraw [--data <folder>]\n");
            return 2;
        }
    }
    tools::ToolMemory memory;
    if (!memory.Reserve()) return 1;
    SetDataArchiveFolder(folder);
    if (!InitDataArchive() || !LoadTextTables() || !LoadMessageSet() || !StartNewGame(0) || !CreatePrim2DContext()) {
        std::fprintf(stderr, "zorel_msgdraw: cannot start the demo scenario from %s\n", folder.c_str());
        return 1;
    }
    (void)InitGlyphTable();

    CMessageFrame frame;
    if (PushFrame(&frame) != kFrameRunning) return 1;
    CMessageWin& win = GetMessageWin();
    int slot = 0;
    for (int officer = 0; officer < 1300 && slot < 3; ++officer) {
        if (GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0) < 0) continue;
        win.SetSpeakerFace(officer, slot++, 0);
    }
    win.UpdateNamePlate();
    win.text.SetText(GetMessage(0), 0);
    win.marker.Open();
    win.OpenMessage(false, false, false);
    // A frame of updates and draws, as the frame step runs them.
    g_Prim2DContext->EmptyDrawList();
    frame.layers.UpdateViews();
    frame.layers.DrawAllViews();

    const int ranges = g_Prim2DContext->RangeCount();
    std::printf("message window at (%d, %d), %d faces, speaker %d\n", win.x, win.y, slot, win.speaker);
    for (int i = 0; i < ranges; ++i) {
        const SDrawListEntry& e = g_Prim2DContext->Entry(i);
        const auto bytes = static_cast<long>(static_cast<const char*>(e.end) - reinterpret_cast<const char*>(e.first));
        std::printf("%4d key %3d kind %2u bytes %ld\n", i, e.key, e.first != nullptr ? e.first->Kind() : 0u, bytes);
    }
    std::printf("draw list: %d ranges (limit %d)\n", ranges, kListLimit);
    win.DetachFromFrame();
    PopFrame(&frame);
    ReleasePrim2DContext();
    ReleaseMessageSet();
    return ranges < kListLimit ? 0 : 1;
}
