// The officer encyclopaedia's screens: the list window they share (the game's list window with a
// counter of unlocked over listed officers, a back button, a portrait page switch and a picture
// button), the officer list, an officer's page and the large picture view. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "library/officer_meikan.h"
#include "lists/record_list.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kMeikanBackSetId = 76;
inline constexpr int kMeikanBackId = 77;
inline constexpr int kMeikanPictureButtonId = 3030;
inline constexpr int kMeikanListGuide = 128;
inline constexpr int kMeikanDetailLineWidth = 92;
inline constexpr int kMeikanStillCloseId = 3080;
inline constexpr int kMeikanFirstSkillMarkerId = 1055;
inline constexpr int kMeikanSkillMarkers = 20;

struct SMeikanListTraits {
    using Record = CBushou;
    static constexpr int kNoSort = kMeikanNoSort;
    static constexpr int kShownLimit = kMeikanNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = kMeikanOfficers;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 1;
    // The list's one tab: the names, the four abilities and three more.
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab);
    static const char* Header(int column);
    static int Width(int column);
    static int Anchor(int column);
    static const char* Value(int column, const CBushou* officer);
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CBushou* a, const CBushou* b);
    static int RecordId(const CBushou* officer);
};

// A line: a locked officer shows only the name columns 5 and 6 (up to the first other column),
// greyed.
class CBushouMeikanListLine : public CIchiranRecordLine<SMeikanListTraits> {
public:
    // The cells take the colours of the line's state; a locked officer's stay grey.
    void Update() override;
    // The line, and over a locked officer's hovered face its cover.
    void Draw() override;
    void UpdateCells() override;
    [[nodiscard]] int CellColour() const override;
    void SetHoverIds() override;
    // The officer the line shows, -1 for none.
    [[nodiscard]] int OfficerId() const;

    std::int32_t contextOfficer = -1;
    CPrimStretch9 faceCover;
    bool faceCovered = false;
};

// The list window of the encyclopaedia's two list screens.
class CBMIchiranList : public CIchiranRecordList<SMeikanListTraits, CBushouMeikanListLine> {
public:
    using Base = CIchiranRecordList<SMeikanListTraits, CBushouMeikanListLine>;

    CBMIchiranList();
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape: sound 2 and the window is the control that fired.
    void Input() override;
    // The back button, a right click or Escape.
    virtual void OnCancel() {}
    // A header click: by its column (30-33 by 22-25), the same header again the other way; the
    // locked officers stay last.
    void SortByColumn() override;

    // The open animation, the loop, the close animation: 1 when a line was chosen (choosing mode)
    // or the picture button was pressed, 0 when cancelled or the frame loop ended. Cancel wins a
    // frame that also holds a choice or a picture request, and clears the request.
    int RunModal();
    int RunLoop();
    // Rows in the given order; the records of the rows back, in their order.
    void SetRecordRows(const std::vector<CBushou*>& records) { SetRows(records); }
    void CopyRows(std::vector<CBushou*>* out) const { GetRowRecords(out); }
    // The officer on the first line, -1 when it is empty.
    [[nodiscard]] int TopOfficer() const;
    // The lines show the rows from the record's row (the bar clamps to the last page).
    void ScrollToOfficer(int id);

    CCmnButtonSet backButtons;
    CStringButton pictureButton;
    CCLPageKirikaeButtonSet pageSwitch;
    CPrimStretch9 counterPlate;
    CTextLabel counterLabel;
    CTextLabel counterValue;
    std::int32_t counterShown = 0;
    std::int32_t counterTotal = 0;
    std::int32_t cursorLine = 0;
    std::uint8_t pictureRequest = 0;
    bool pictureShown = false;
    bool frameEnded = false;
};

class CBushouMeikanList : public CBMIchiranList {
public:
    using CCmnWindow::Setup;
    // Rows in the given order, choosing mode, the list's columns, every line's context none.
    void Setup(const std::vector<CBushou*>& records);
    void OnCancel() override;
    // The chosen officer: the first record ticked (-1 none).
    [[nodiscard]] int ChosenOfficer() const;

    bool cancelled = false;
};

// An officer's page: the list narrowed to the name, the portrait with its pages, the values, the
// skills, the pictures and the biography, and the officer's voice a second after he is chosen.
class CBushouMeikanDetail : public CBMIchiranList {
public:
    using CCmnWindow::Setup;
    CBushouMeikanDetail();
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    void OnTabChanged() override;
    void SyncCheckedRows() override;
    void FillLines(int firstRow) override;
    void OnCancel() override { leave = 1; }

    // Rows in the given order, browsing mode, 92 pixels of lines, the name column.
    void Setup(const std::vector<CBushou*>& records);
    // Makes the officer the one shown and ticked; his portrait pages from the table.
    void SelectBushou(int id);
    // Sets up the voice of a newly shown officer: it plays 1000 ms later when he is unlocked.
    void OnBushouSelected(int id);
    void PlayBushouVoice();
    [[nodiscard]] int GetSelectedBushou() const { return shownOfficer; }
    // The page switch's last page for the officer (his portraits less one; 0 without any).
    [[nodiscard]] static int LastPortraitPage(int id);
    [[nodiscard]] int CurrentPortrait() const;

    // The page switch and the picture button, for an unlocked officer only.
    void ShowOfficerControls();
    // Both tabs list the officers by name alone.
    void ShowNameColumn();
    void DrawProfile();
    // The skill balloon beside the hovered skill marker, hidden when none is hovered.
    void UpdateSkillBalloon();
    void DrawPictureTab();
    void DrawBiographyTab();

    CPrimStretch9 portraitPlate;
    CPrimSprt portrait;
    CPrimStretch9 portraitCover;
    CPrimStretch3 separator;
    std::array<CTextLabel, 3> profileLines;
    std::array<CTextLabel, 7> valueLabels;
    std::array<CTextLabel, 7> values;
    std::array<CTextLabel, 3> markedValues;
    std::array<CCmnSkillMarkerString, kMeikanSkillMarkers> skillMarkers;
    CBushouInfoTokugiBalloon skillBalloon;
    std::array<CPrimStretch9, kMeikanPictureKinds> thumbnailPlates;
    std::array<CPrimSprt, kMeikanPictureKinds> thumbnails;
    std::array<CTextLabel, kMeikanPictureKinds> thumbnailLabels;
    CTextLabel biography;
    std::int32_t shownOfficer = -1;
    std::int32_t drawnOfficer = -1;
    std::int32_t voicedOfficer = -1;
    std::int32_t voiceLine = -1;
    std::int32_t shownPicture = -1;
    std::uint64_t voiceStamp = 1001;
    std::uint8_t voicePending = 0;
    std::uint8_t leave = 0;
    bool portraitCovered = false;
    std::array<std::int32_t, kMeikanVoiceKinds> voiceCounters{};
};

// The large picture view: the portrait at full size on its plate, and a close button.
class CBushouMeikanStillBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    // Until the close button, a right click or Escape (these two with sound 2) or the frame's end.
    bool RunLoop();

    CPrimStretch9 plate;
    CPrimSprt picture;
    CImageButton closeButton;
    std::int32_t pictureNumber = -1;
    std::uint8_t closed = 1;
    bool pictureDrawn = false;
};

using CBushouMeikanStill = CCmnAnimeWindowWithFilter<CBushouMeikanStillBase>;

