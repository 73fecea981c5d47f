// Probes of the command dialogs' caption-and-value rows in a picture: a row draws its caption in a
// box as wide as its caption count gives, and a caption wider than that at its glyph size is drawn
// with narrower glyphs. Read at its size, the caption's ink spans about the width its text takes;
// squeezed, no more than its box.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "dialogs/hensei_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/saihensei_dlg.h"
#include "text/font_layout.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/text_label.h"

namespace zorel::probes {

// The ink of a caption drawn on the dialog's back: brighter or more coloured than the back by this
// much in one channel.
inline constexpr int kCaptionInk = 48;

// The columns the caption's ink spans in its row's band, read against the back in the same pixel
// row just left of the row (where the row draws nothing). 0 when nothing is drawn.
[[nodiscard]] inline int CaptionInkSpan(const SPictureProbe& probe, const CKoumokuParamString& row, int reach) {
    const SViewRect at = row.GetAbsoluteRect();
    int first = -1;
    int last = -1;
    for (int x = at.x - 2; x < at.x + reach + 2; ++x) {
        for (int y = at.y + 2; y < at.y + 18; ++y) {
            if (SPictureProbe::Distance(probe.At(x, y), probe.At(at.x - 4, y)) <= kCaptionInk) continue;
            if (first < 0) first = x;
            last = x;
            break;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The shown rows of a caption and a value with a caption that the command dialog on top draws with
// the plain rule (its caption at the row's left, its value after it).
[[nodiscard]] inline std::vector<const CKoumokuParamString*> CaptionRowsOf(const CCmdDlgBase* dialog) {
    std::vector<const CKoumokuParamString*> rows;
    const auto add = [&rows](const CKoumokuParamString& row) {
        const char* caption = row.GetItemText(0);
        if (row.IsVisible() && caption != nullptr && caption[0] != '\0') rows.push_back(&row);
    };
    if (const auto* order = dynamic_cast<const CCmdForceOrderDlg*>(dialog)) {
        for (const auto& row : order->previewRows) add(row);
    }
    if (const auto* dev = dynamic_cast<const CCmdDevOrderDlg*>(dialog)) {
        for (const auto& row : dev->values) add(row);
    }
    if (const auto* envoy = dynamic_cast<const CCmdEnvoyDlg*>(dialog)) {
        for (const auto& row : envoy->targetRows) add(row);
        for (const auto& row : envoy->favourRows) add(row);
        for (const auto& row : envoy->cityRows) add(row);
    }
    if (const auto* training = dynamic_cast<const CCmdKunrenDlgBase*>(dialog)) {
        for (const auto& row : training->cityRows) add(row);
    }
    if (const auto* corps = dynamic_cast<const CCmdGundanShinsetsuDlgBase*>(dialog)) {
        add(corps->soldiers);
        add(corps->home);
    }
    if (const auto* army = dynamic_cast<const CCmdHenseiDlgBase*>(dialog)) {
        for (const auto& row : army->values) add(row);
    }
    if (const auto* again = dynamic_cast<const CCmdSaihenseiDlgBase*>(dialog)) {
        for (const CKoumokuParamString* row :
             {&again->soldiersField, &again->goldField, &again->foodField, &again->troopsField}) {
            add(*row);
        }
    }
    return rows;
}

// Every caption row of the dialog reads at its size: its ink spans at least four fifths of the
// width its text takes at its glyph size.
inline void ExpectCaptionsAtTheirSize(const CCmdDlgBase* dialog, SPictureProbe& probe) {
    for (const CKoumokuParamString* row : CaptionRowsOf(dialog)) {
        STextSize size;
        row->caption.Measure(&size);
        const int natural = static_cast<int>(size.width);
        const int span = CaptionInkSpan(probe, *row, std::max(natural, row->CaptionWidth()));
        if (span * 5 < natural * 4) {
            const SViewRect at = row->GetAbsoluteRect();
            probe.misses += "caption at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " squeezed (its ink " +
                            std::to_string(span) + " pixels wide, its text " + std::to_string(natural) + " at its size, its box " +
                            std::to_string(row->CaptionWidth()) + "); ";
        }
    }
}

}  // namespace zorel::probes
