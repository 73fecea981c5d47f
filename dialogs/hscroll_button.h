// The parts of a horizontal scroll list that are no template: the base of its buttons (a marked
// flag shown with the pressed look, the frame hooks) and the balloon that describes the hovered
// entry (this one does nothing and has no size, so the item lists show none).
#pragma once

#include <cstdint>

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

// The keys of the lists' entries: item and officer record numbers; -1 is none.
enum ITEM_ID : std::int32_t { kItemIdNone = -1 };
enum BUSHOU_ID : std::int32_t { kBushouIdNone = -1 };

class CHScrollButtonBase : public CCmnButton {
public:
    // The pressed look (2), or 4 when also hovered, while marked; otherwise the button's own.
    [[nodiscard]] int GetVisualState() const override;
    // After joining and before leaving the frame.
    virtual void OnJoinFrame() {}
    virtual void OnLeaveFrame() {}
    // Clearing the mark also clears the pressed state bit.
    virtual void SetMarked(bool on);
    [[nodiscard]] virtual bool IsMarked() const { return marked; }
    // Whether the button is the current frame's hovered control. (The control's own IsHovered
    // reads the hover bit, which the mouse dispatch keeps.)
    [[nodiscard]] virtual bool IsFrameHovered() const;

    bool marked = false;
};

class CListBalloon : public CCmnWindow {
public:
    CListBalloon() { visible = 0; }
    // A balloon only hides.
    void Close() override {}
    virtual void OpenOnFrame() {}
    virtual void CloseOnFrame() {}
    virtual void ShowAt(int /*key*/, int /*px*/, int /*py*/) {}
    [[nodiscard]] virtual SViewSize GetSize() const { return SViewSize{0, 0}; }
};
