// The common form of the panes a city plate shows under or over itself while a command picks
// cities on the map: a control whose rectangle is only a position (the plate sets x and y, width
// and height stay 0), a row of labels and other parts laid out from the pane's own table of
// rectangles, and the city it shows (-1 none). Update, Draw and DrawPass do nothing while the pane
// is hidden; a shown pane refreshes itself in Update before its parts update. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/prims/prim.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

// One rectangle of a pane's layout table, relative to the pane.
struct SPaneRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The layer every pane and its parts stand on (the plate's).
inline constexpr int kCityPaneLayer = 2;
// Colour slots of the panes' labels: captions, values, a favourable and an unfavourable value.
inline constexpr int kPaneCaptionColour = 13;
inline constexpr int kPaneValueColour = 9;
inline constexpr int kPaneGoodColour = 10;
inline constexpr int kPaneBadColour = 11;
// The gap between a measured value and the part that follows it.
inline constexpr int kPaneValueGap = 4;
// A pane label's text without a caption.
inline constexpr int kPaneNoCaption = -1;

class CCityPaneBase : public CCmnControl {
public:
    static constexpr std::size_t kMaxParts = 12;

    // The pane on its layer, its parts laid out; once, by the plate's set-up.
    virtual void Setup() = 0;
    // Takes the plate's city (-1 none); the plate refreshes the pane afterwards.
    virtual void SetCity(int city) { cityId = city; }
    // Recomputes the texts and positions from the game records, the screen's plans and the
    // dialogs; a pane that finds nothing to show for its city may hide itself.
    virtual void Refresh() = 0;

    // While shown: Refresh, then every part's update.
    void Update() override;
    // While shown: what the pane draws under its parts (DrawBehind), every part's draw, then what
    // it draws over them (DrawOwn).
    void Draw() override;
    // While shown: every part's draw pass.
    void DrawPass() override;

    [[nodiscard]] std::span<CCmnControl* const> Parts() const { return {parts_.data(), partCount_}; }
    // The parts that take the mouse (the list, input and remove buttons), for the plate to put
    // where the mouse dispatch finds them.
    [[nodiscard]] std::span<CCmnControl* const> Buttons() const { return {buttons_.data(), buttonCount_}; }

    std::int32_t cityId = -1;

protected:
    // Clears the part list and puts the pane on its layer (position and size left to the plate).
    void BeginSetup();
    // Adds a part: the pane becomes its parent and its layer the pane's. Beyond kMaxParts nothing.
    void AddPart(CCmnControl* part);
    // A part that takes the mouse.
    void AddButton(CCmnControl* button);
    // The pane's own sprites under and over its parts.
    virtual void DrawBehind() {}
    virtual void DrawOwn() {}

private:
    static constexpr std::size_t kMaxButtons = 2;

    std::array<CCmnControl*, kMaxParts> parts_{};
    std::size_t partCount_ = 0;
    std::array<CCmnControl*, kMaxButtons> buttons_{};
    std::size_t buttonCount_ = 0;
};

// A pane label: text size 20, edge mode 2, enabled, at the table rectangle, the caption (a system
// text, or empty for kPaneNoCaption), the colour and edge colour slots; the pane's part.
void SetupPaneLabel(CCmnString* label, const SPaneRect& rect, int caption, int colour, int edgeColour);
// The label's text measured at its text size.
[[nodiscard]] int MeasurePaneLabel(const CCmnString& label);
// "%d" of the value into the label, which is moved to (x, y) with its measured width and height 20;
// the label's right edge.
int PlacePaneValue(CCmnString* label, int value, int x, int y);
// The same with a text already made.
int PlacePaneText(CCmnString* label, const char* text, int x, int y);
// The prims queued under the default key while the 2-D draw list has room (fewer than 2047
// ranges); false when there is no draw list or it is full.
bool QueuePanePrims(CPrim* first, std::size_t bytes);
