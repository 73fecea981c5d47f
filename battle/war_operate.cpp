// The battle input control and the controller's mouse routing: the button latches, a released
// button handed to the battle root, the order-group keys, and by the controller's state the
// running battle's input step, the start of the result presentation or the acknowledged wait;
// once a frame the missions are settled, the battle talk run and the advice presented.
#include "app/screen_settings.h"
#include "battle/ai/war_missions.h"
#include "battle/battle_result.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

CWarOperate::CWarOperate() {
    x = 0;
    y = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
    layer = kLayer;
    // It takes the input of every frame that reaches its layer, never the hover of a control.
    id = -1;
}

CWarOperate::~CWarOperate() { DetachFromLayer(); }

void CWarOperate::AttachToLayer() {
    if (joined_ != nullptr) return;
    joined_ = &GetWindowLayers();
    joined_->AddView(this);
}

void CWarOperate::DetachFromLayer() {
    if (joined_ == nullptr) return;
    joined_->RemoveView(this);
    joined_ = nullptr;
}

void CWarOperate::Input() {
    const CCmnControl* captured = GetWindowLayers().activated;
    if (captured != nullptr && captured != this) return;
    CWarMode* mode = GetWarMode();
    if (mode == nullptr) return;
    // The missions settled and the advice presented once a frame; a message shown inside them
    // runs frames that find this input already running.
    static int s_operateDepth = 0;
    ++s_operateDepth;
    const bool outermost = s_operateDepth == 1;
    if (outermost) {
        if (CWarMissionState* missions = GetWarMissionState()) {
            missions->SettleSucceededMissions();
            CWarMissionState::SettleFailedMissions();
        }
    }
    CWarField* root = GetWarField();
    if (mode->state == kWarStateRun && root != nullptr) root->UpdateUnitPlateHover();
    mode->HandleMouse();
    switch (mode->state) {
    case kWarStateRun:
        if (root != nullptr) {
            root->UpdateInput();
            // The battle talk the set-up asked for.
            if (outermost) root->talk.Run();
        }
        break;
    case kWarStateEnd:
        mode->EndInput();
        break;
    case kWarStateWaitInput:
        if (mode->doneFlag == 0) mode->doneFlag = 1;
        break;
    default:
        break;
    }
    if (outermost) {
        if (CWarAdvice* advice = GetWarAdvice()) advice->Step();
    }
    --s_operateDepth;
}

void CWarMode::HandleMouse() {
    const CMouseState* mouse = FindMouseState();
    CWarField* root = GetWarField();
    const auto route = [&](int button, std::uint8_t& latch, bool left) {
        if (mouse != nullptr && (mouse->pressed & button) != 0 && IsMouseInClient()) latch = 1;
        if (latch == 0 || (mouse != nullptr && (mouse->held & button) != 0)) return;
        if (state == kWarStateRun && root != nullptr) {
            if (left) {
                (void)root->LeftClick();
            } else {
                (void)root->RightClick();
            }
        }
        latch = 0;
    };
    route(kMouseLeft, leftLatch, true);
    route(kMouseRight, rightLatch, false);
    if (state == kWarStateRun && root != nullptr) root->SelectGroupKeys();
}

void CWarMode::EndInput() { StartBattleResult(*this); }
