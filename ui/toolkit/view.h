// The spine of the interface toolkit: a view is a rectangle placed relative to its parent on one
// of the 19 window layers; a draw view adds the per-frame hooks; a control adds its id, state
// bits, sounds and handlers. Views hold their children by value and never own their parent;
// nothing here allocates. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Geometry

struct SViewPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct SViewSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// x and y relative to the parent view (absolute where a function says so).
struct SViewRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// left <= right and top <= bottom.
struct SCornerRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

void ClearRect(SViewRect* rect);
[[nodiscard]] SViewRect MakeRect(const SViewPoint& point, const SViewSize& size);
void OffsetRect(SViewRect* rect, const SViewPoint& point);
// Width and height nonzero and the point inside [x, x + width - 1] x [y, y + height - 1].
[[nodiscard]] bool PointInRect(const SViewPoint& point, const SViewRect& rect);
[[nodiscard]] bool RectContainsPoint(const SViewRect& rect, const SViewPoint& point);
[[nodiscard]] bool PointOutsideRect(const SViewPoint& point, const SViewRect& rect);
[[nodiscard]] SCornerRect RectFromCorners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// ---------------------------------------------------------------------------------------------
// Handlers: an owner and one of its member functions without arguments, or none.

class CControlHandler {
public:
    CControlHandler() = default;
    template <class Owner>
    CControlHandler(Owner* owner, void (Owner::*member)()) {
        Set(owner, member);
    }

    template <class Owner>
    void Set(Owner* owner, void (Owner::*member)()) {
        static_assert(sizeof(member) <= sizeof(member_));
        if (owner == nullptr || member == nullptr) {
            *this = CControlHandler{};
            return;
        }
        owner_ = owner;
        std::memcpy(member_, &member, sizeof(member));
        thunk_ = [](void* o, const unsigned char* m) {
            void (Owner::*call)() = nullptr;
            std::memcpy(&call, m, sizeof(call));
            (static_cast<Owner*>(o)->*call)();
        };
    }

    [[nodiscard]] bool IsSet() const { return owner_ != nullptr; }
    [[nodiscard]] const void* Owner() const { return owner_; }
    void operator()() const {
        if (owner_ != nullptr) thunk_(owner_, member_);
    }

private:
    void* owner_ = nullptr;
    void (*thunk_)(void*, const unsigned char*) = nullptr;
    alignas(void*) unsigned char member_[2 * sizeof(void*)] = {};
};

// ---------------------------------------------------------------------------------------------
// Views

inline constexpr int kWindowLayerCount = 19;
inline constexpr int kDefaultViewLayer = 15;
inline constexpr int kCursorKindNone = 6;  // any kind outside 0-5 stands for kind 0

class CCmnView {
public:
    CCmnView() = default;
    CCmnView(const CCmnView&) = default;
    CCmnView& operator=(const CCmnView&) = default;
    virtual ~CCmnView() = default;

    // Visible, both sizes nonzero, and the point within the absolute rectangle (edges inclusive).
    [[nodiscard]] virtual bool HitTest(int px, int py) const;
    // The view's own flag, and its parent's visibility by the parent's own test (at any depth).
    [[nodiscard]] virtual bool IsVisible() const;
    virtual void SetVisible(bool on) { visible = on ? 1 : 0; }
    [[nodiscard]] virtual bool IsBusy() const { return busy != 0; }
    virtual void SetBusy(bool on) { busy = on ? 1 : 0; }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    CCmnView* parent = nullptr;
    std::int32_t layer = kDefaultViewLayer;
    std::int32_t cursorKind = kCursorKindNone;
    std::uint8_t visible = 1;
    std::uint8_t busy = 0;
};

[[nodiscard]] SViewPoint GetAbsolutePosition(const CCmnView& view);

class CCmnDrawView : public CCmnView {
public:
    // Once per frame update, for every view on every layer.
    virtual void Update() {}
    // Queues the view's prims, once per drawn frame.
    virtual void Draw() {}
    // Inside the scene, after the frame's own drawing.
    virtual void DrawPass() {}
    // Per-frame input, for the views the mouse dispatch reaches.
    virtual void Input() {}
};

// Control state bits.
inline constexpr std::uint16_t kControlActive = 1u << 0;
inline constexpr std::uint16_t kControlEnabled = 1u << 1;
inline constexpr std::uint16_t kControlHovered = 1u << 2;
inline constexpr std::uint16_t kControlPressed = 1u << 3;
inline constexpr std::uint16_t kControlIgnoresMouse = 1u << 4;
inline constexpr std::uint16_t kControlLatched = 1u << 9;
inline constexpr std::uint16_t kControlToggle = 1u << 10;

// Sound ids 0 to 1279 play; any other id is silent.
inline constexpr int kControlSoundLimit = 1280;
inline constexpr int kExtraHandlerCount = 4;

class CCmnControl : public CCmnDrawView {
public:
    [[nodiscard]] virtual int GetId() const { return id; }
    virtual void SetId(int value) { id = value; }
    [[nodiscard]] virtual bool IsActive() const { return HasBit(kControlActive); }
    virtual void SetActive(bool on) { SetBit(kControlActive, on); }
    [[nodiscard]] virtual bool IsEnabled() const { return HasBit(kControlEnabled); }
    virtual void SetEnabled(bool on) { SetBit(kControlEnabled, on); }
    [[nodiscard]] virtual bool IsHovered() const { return HasBit(kControlHovered); }
    virtual void SetHovered(bool on) { SetBit(kControlHovered, on); }
    [[nodiscard]] virtual bool IsPressed() const { return HasBit(kControlPressed); }
    virtual void SetPressed(bool on) { SetBit(kControlPressed, on); }
    [[nodiscard]] virtual bool IgnoresMouse() const { return HasBit(kControlIgnoresMouse); }
    virtual void SetIgnoresMouse(bool on) { SetBit(kControlIgnoresMouse, on); }
    [[nodiscard]] bool IsLatched() const { return HasBit(kControlLatched); }
    void SetLatched(bool on) { SetBit(kControlLatched, on); }
    [[nodiscard]] bool IsToggle() const { return HasBit(kControlToggle); }
    void SetToggle(bool on) { SetBit(kControlToggle, on); }

    virtual void SetPressSound(int sound) { pressSound = sound; }
    virtual void SetRefusedSound(int sound) { refusedSound = sound; }
    virtual void SetClickSound(int sound) { clickSound = sound; }
    virtual void SetThirdSound(int sound) { thirdSound = sound; }

    template <class Owner>
    void SetPressHandler(Owner* owner, void (Owner::*member)()) {
        pressHandler.Set(owner, member);
    }
    template <class Owner>
    void SetClickHandler(Owner* owner, void (Owner::*member)()) {
        clickHandler.Set(owner, member);
    }
    template <class Owner>
    void SetThirdHandler(Owner* owner, void (Owner::*member)()) {
        thirdHandler.Set(owner, member);
    }
    // An index above 3 (or below 0) is ignored.
    template <class Owner>
    void SetExtraHandler(int index, Owner* owner, void (Owner::*member)()) {
        if (index < 0 || index >= kExtraHandlerCount) return;
        extraHandlers[static_cast<std::size_t>(index)].Set(owner, member);
    }

    // The press (or refused) sound, then the press handler.
    virtual void Press();
    // The click sound, then the click handler.
    virtual void Click();
    // The third-action sound, then its handler (the mouse dispatch never calls it).
    virtual void ThirdAction();
    virtual void CallExtraHandler(int index);
    // Places the control again after a change of the screen size.
    virtual void Relayout() {}

    [[nodiscard]] SViewRect GetAbsoluteRect() const;

    std::int32_t id = -1;
    std::uint16_t state = kControlEnabled;
    std::int32_t pressSound = -1;
    std::int32_t refusedSound = -1;
    std::int32_t clickSound = -1;
    std::int32_t thirdSound = -1;
    CControlHandler pressHandler;
    CControlHandler clickHandler;
    CControlHandler thirdHandler;
    std::array<CControlHandler, kExtraHandlerCount> extraHandlers{};

private:
    [[nodiscard]] bool HasBit(std::uint16_t bit) const { return (state & bit) != 0; }
    void SetBit(std::uint16_t bit, bool on) {
        state = static_cast<std::uint16_t>(on ? state | bit : state & ~bit);
    }
};

// Plays a control's sound when its id is 0..1279.
void PlayControlSound(int sound);
