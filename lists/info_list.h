// The information lists: a list of records with a detail pane of the selected one beside it, and
// the browse that goes between a plain list of the kind (the player picks a record) and the
// information list of that record, and on through the pane buttons to the lists of related
// records, until the player leaves.
//
// The browse loop is one template over the kind's two runs (Pick and Show) and the related browse
// of a pane button; what the kinds do differently is in their SInfoBrowseKind record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

enum class EInfoListKind { Bushou, Butai, City, Force, Gundan, Gunzei, Item };

inline constexpr int kInfoListKindCount = 7;
// Control ids at or above this are not pane buttons: a run that ended any other way.
inline constexpr int kInfoListNoButton = 3222;
inline constexpr int kInfoListFirstPaneButton = 83;
// Guide ids below this show the guide; others (-1) hide it.
inline constexpr int kInfoListShownGuideLimit = 139;

// What a kind of information list is and how its browse runs.
struct SInfoBrowseKind {
    EInfoListKind kind = EInfoListKind::Bushou;
    int guideTextId = -1;
    int noSortId = -1;
    int paneButtonCount = 0;
    std::array<int, 4> paneButtonLabels{-1, -1, -1, -1};  // system texts of buttons 83-86
    bool switchesLayers = true;   // a top-level browse switches the screen's eight layers off
    bool savesCaption = true;     // the caption's guide and text are kept and put back
    bool pickReorders = true;     // the working list takes the plain list's (sorted) order
    bool animatesPick = true;     // the plain list animates when no chain flag was given
    bool hidesGuideAtEnd = false; // the guide is hidden when the browse ends whatever way
};

// The kinds in the order of EInfoListKind.
[[nodiscard]] const SInfoBrowseKind& GetInfoBrowseKind(EInfoListKind kind);
// The officer browse that a pane button starts inside a list: no layers, no caption kept, the
// guide hidden at its end.
[[nodiscard]] const SInfoBrowseKind& GetRelatedBushouBrowseKind();

// The caller's part of a browse (a list passes its own values on).
struct SInfoBrowseArgs {
    int firstTab = -1;
    bool topLevel = false;
    std::uint8_t* chainFlag = nullptr;
    bool ownsFilter = true;
};

// One pass's state as the two runs see it.
template <class Record>
struct SInfoBrowsePass {
    std::vector<Record*> working;  // the browse's rows
    Record* picked = nullptr;      // the selected record
    int scrollPosition = -1;       // the scroll bar of the last pass, -1 none yet
    std::uint8_t* flag = nullptr;  // the chain flag (the caller's, or the browse's own)
    bool callerGaveFlag = false;
};

// The runs of one kind. pick: true when the player picked a record (the pass then holds it, the
// working list in the plain list's order and its scroll position); show: the id of the pane button
// that ended the run, kInfoListNoButton when none; related: a pane button's browse.
template <class Record>
struct SInfoBrowseSteps {
    std::function<bool(SInfoBrowsePass<Record>&, const SInfoBrowseArgs&)> pick;
    std::function<int(SInfoBrowsePass<Record>&, const SInfoBrowseArgs&)> show;
    std::function<void(int button, Record* picked, std::uint8_t* flag)> related;
};

// What the browse does to the screen around the two runs (the layers and the caption).
struct SInfoBrowseScreen {
    // Saved at the start and put back at the end.
    virtual void SaveCaption() = 0;
    virtual void RestoreCaption() = 0;
    virtual void HideGuide() = 0;
    virtual void SwitchLayers(bool on) = 0;
    virtual ~SInfoBrowseScreen() = default;
};
// The game's screen: the filter's caption and the window layers 14, 13, 9, 7, 8, 3, 2, 1.
[[nodiscard]] SInfoBrowseScreen& GetInfoBrowseScreen();

// The browse: Pick, then Show (and the related browses of its pane buttons) until the player
// leaves the plain list or a close button of the chain clears the flag.
template <class Record>
void RunInfoBrowse(const SInfoBrowseKind& kind, const std::vector<Record*>& records, const SInfoBrowseArgs& args,
                   const SInfoBrowseSteps<Record>& steps, SInfoBrowseScreen& screen = GetInfoBrowseScreen()) {
    SInfoBrowsePass<Record> pass;
    pass.working = records;
    pass.picked = records.empty() ? nullptr : records.front();
    const bool layers = kind.switchesLayers && args.topLevel;
    if (layers) screen.SwitchLayers(false);
    if (kind.savesCaption) screen.SaveCaption();
    std::uint8_t ownFlag = 1;
    pass.callerGaveFlag = args.chainFlag != nullptr;
    pass.flag = args.chainFlag != nullptr ? args.chainFlag : &ownFlag;
    for (;;) {
        const std::vector<Record*> before = kind.pickReorders ? std::vector<Record*>{} : pass.working;
        if (!steps.pick(pass, args)) break;
        if (!kind.pickReorders) pass.working = before;
        if (*pass.flag == 0) break;
        while (*pass.flag != 0) {
            const int button = steps.show(pass, args);
            if (button >= kInfoListNoButton || button < 0) break;
            if (steps.related) steps.related(button, pass.picked, pass.flag);
        }
        if (*pass.flag == 0) {
            screen.HideGuide();
            break;
        }
    }
    if (kind.hidesGuideAtEnd) screen.HideGuide();
    if (kind.savesCaption) screen.RestoreCaption();
    if (layers) screen.SwitchLayers(true);
}

// Where nobody sits at the screen, an installed answer stands in for the player: a browse gives
// it the kind and the rows, and returns at once. Null (the default) runs the real lists.
struct SInfoBrowseRequest {
    EInfoListKind kind = EInfoListKind::Bushou;
    std::vector<int> rows;  // the record ids in the browse's order
    SInfoBrowseArgs args;
    bool direct = false;  // the information list alone, opened on one record (no plain list)
};
using InfoBrowseDouble = void (*)(const SInfoBrowseRequest& request);
void InstallInfoBrowseDouble(InfoBrowseDouble answer);
[[nodiscard]] InfoBrowseDouble GetInfoBrowseDouble();
// The answer of a player who leaves the browse as it opens.
void AnswerInfoBrowseAsOpened(const SInfoBrowseRequest& request);
