// The step indicator of the multi-step command dialogs: a strip of M cells (one per step of the
// dialog's procedure) along the dialog's left edge, in which a lit bar marks the current step.
// The dialog writes the requested step; when it changes, the bar slides from the old cell to the
// new one over eight updates, changing its length on the way; a step of M or more slides it
// down out of the last cell and a negative one turns it off. No input, no id, no sound.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/step_allow_layouts.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/step_cell_painters.h"
#include "ui/toolkit/view.h"

// The lit length and offset of one cell.
struct SStepAllowLight {
    float a = 0.0f;
    float b = 0.0f;
};

template <class LayerId, int N, int M>
class CCmnDlgStepAllow : public CCmnControl {
    using Rows = SStepAllowRows<LayerId>;
    static_assert(M >= 1 && M <= 4);
    static_assert(N >= Rows::kFirstRow && N - Rows::kFirstRow + M <= static_cast<int>(Rows::kRows.size()));

public:
    CCmnDlgStepAllow() = default;
    ~CCmnDlgStepAllow() override = default;
    CCmnDlgStepAllow(const CCmnDlgStepAllow&) = delete;
    CCmnDlgStepAllow& operator=(const CCmnDlgStepAllow&) = delete;

    // The row of step j; for j of M or more the place just below the last cell.
    [[nodiscard]] static SStepRow Row(int j) {
        if (j < M) return Rows::kRows[static_cast<std::size_t>(N - Rows::kFirstRow + j)];
        const SStepRow last = Row(M - 1);
        return SStepRow{last.y + last.height, last.height};
    }

    // Runs the blend counter, then latches a new requested step.
    void Update() override {
        if (blendCounter >= 0) blendCounter = blendCounter + 2 > 16 ? 16 : blendCounter + 2;
        if (shownStep != requestedStep) {
            blendCounter = 0;
            previousStep = shownStep;
            shownStep = requestedStep;
        }
    }

    // The lights of the requested and the previous step's cells at this point of the slide.
    void Lights(SStepAllowLight* cur, SStepAllowLight* prev) const {
        *cur = {};
        *prev = {};
        if (requestedStep < 0) return;
        const SStepRow c = Row(requestedStep);
        if (previousStep < 0) {
            cur->a = c.height;
            return;
        }
        const SStepRow p = Row(previousStep);
        const float k = static_cast<float>(blendCounter) * 0.0625f;
        const float h = p.height + (c.height - p.height) * k;
        const float d = c.y - p.y;
        cur->a = prev->a = h;
        if (d > 0.0f) {
            cur->b = -d * (1.0f - k);
            prev->b = p.height * k;
        } else {
            cur->b = c.height * (1.0f - k);
            prev->b = d * k;
        }
    }

    void Draw() override {
        if (!IsVisible()) return;
        float ox = static_cast<float>(x);
        float oy = static_cast<float>(y);
        if (parent != nullptr) {
            const SViewPoint p = GetAbsolutePosition(*parent);
            ox += static_cast<float>(p.x);
            oy += static_cast<float>(p.y);
        }
        SStepAllowLight cur;
        SStepAllowLight prev;
        Lights(&cur, &prev);
        for (int i = 0; i < M; ++i) {
            const SStepRow row = Row(i);
            const SStepAllowLight light = i == requestedStep ? cur : i == previousStep ? prev : SStepAllowLight{};
            SStepAllowCell& cell = CellOf(i);
            if (i == 0) {
                SetStepAllowFirstCell(&cell, ox + kStepRowX, oy + row.y, row.height, light.a, light.b);
            } else {
                SetStepAllowNextCell(&cell, ox + kStepRowX, oy + row.y, row.height, light.a, light.b);
            }
        }
        if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&cells[0].track, sizeof(cells), kDrawKeyDefault);
    }

    [[nodiscard]] SStepAllowCell& CellOf(int step) { return cells[static_cast<std::size_t>(M - 1 - step)]; }

    // The last step's cell first: drawn as one range, an earlier step's cell lies on top.
    std::array<SStepAllowCell, static_cast<std::size_t>(M)> cells;
    std::int32_t requestedStep = -1;
    std::int32_t shownStep = -1;
    std::int32_t previousStep = -1;
    std::int32_t blendCounter = -1;
};
