/*
 * Lets the player set an objective's targets by picking cities on the map: up to five cities in
 * one dialog, one force in the other. Each dialog keeps its choice as its own state, a city list
 * or a force id, and the code here follows a change with Refresh, which rebuilds texts, button
 * states, difficulty and the OK judgement from it. Clicks arrive as control ids and hide the
 * dialog while the map choice runs. ShowTargets loads a stored objective for viewing and must come
 * after OpenOwn, which hides the plain names again.
 */
#include "dialogs/council_target_dlg.h"

#include <algorithm>
#include <cstddef>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/council_order_dlg.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTargetRemoveImage = 171;
constexpr float kTargetTextSize = 20.0f;

// The line gets a parent for its position but is not added as a child, so DrawOwn has to draw it
// and CloseOwn has nothing to remove. Item 0 is the fixed caption; Refresh fills item 1.
void PlaceTargetLine(CKoumokuParamString& line, CCmnView* owner, int px, int py, int w, int caption) {
    line.SetIdAndRect(-1, px, py, w, 20);
    line.parent = owner;
    line.caption.glyphSize = line.value.glyphSize = kTargetTextSize;
    line.caption.colourSlot = 6;
    line.value.colourSlot = 7;
    line.SetItemText(0, GetSystemText(caption));
}

void PlaceTargetButton(CStringButton& button, int id, int px, int py, int w) {
    button.SetId(id);
    button.x = px;
    button.y = py;
    button.width = w;
    button.height = 28;
    button.label.glyphSize = kTargetTextSize;
    button.label.anchor = 3;
}

// An id outside 0 to 59 and a missing name both give an empty string, so the result can go
// straight into a control.
const char* TargetForceName(int force) {
    if (force < 0 || force >= 60) return "";
    int key = 0;
    const char* name = GetForceColumnValueById(8, force, &key);
    return name != nullptr ? name : "";
}

// Gives null, not an empty string, when there is no officer, so that Refresh can tell and show its
// placeholder text.
const char* TargetOfficerName(int officer) {
    if (officer < 0 || officer >= 1300) return nullptr;
    int key = 0;
    return GetBushouColumnValueById(5, officer, &key, nullptr);
}

// The plate is placed in screen coordinates, so the dialog's position is added on each draw. With
// the dialog at (100, 50), an offset of (298, 168) puts the plate at (398, 218).
void DrawTargetPlate(CPrimStretch9* plate, const CCmnView& owner, int px, int py, int w) {
    const SViewPoint o = GetAbsolutePosition(owner);
    SetPlateSprite(plate, {static_cast<float>(o.x + px), static_cast<float>(o.y + py)}, {static_cast<float>(w), 28.0f});
    QueueControlPrims(plate);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The military objective

bool CHyoujouGunjiMokuhyouDlgBase::AllChosen() const {
    // Compares counts, not contents. This relies on chosen_ holding no city twice and only cities
    // of the target list.
    return Context() != nullptr && Context()->targetCities != nullptr &&
           Context()->targetCities->size() == chosen_.size();
}

// Only the leading slots are written. With three chosen cities, slots 0 to 2 receive ids and slots
// 3 and 4 keep what the caller put there.
void CHyoujouGunjiMokuhyouDlgBase::FillTargets(std::array<int, 5>& targets) const {
    for (std::size_t i = 0; i < chosen_.size() && i < targets.size(); ++i) targets[i] = chosen_[i]->id;
}

// Each opening starts with an empty choice. Rows lie 70 apart from y 168, so row 2 is at 308, and
// its ids are 772 for the button and 777 for the removal, which HandleClick turns back into the
// row.
void CHyoujouGunjiMokuhyouDlgBase::OpenOwn() {
    chosen_.clear();
    for (int r = 0; r < kHyoujouGunjiRows; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        const int y = 168 + 70 * r;
        PlaceTargetButton(row.button, kHyoujouGunjiRowId + r, 178, y, 110);
        AddChild(&row.button, layer);
        row.remove.Setup(kHyoujouGunjiRemoveId + r, kTargetRemoveImage, 146, y, 1.0f);
        AddChild(&row.remove, layer);
        // The name takes the same place as the button and stays hidden until ShowTargets swaps the
        // two.
        row.name.SetIdAndRect(-1, 178, y, 110, 28);
        row.name.parent = this;
        row.name.value.glyphSize = kTargetTextSize;
        row.name.SetVisible(false);
        PlaceTargetLine(row.columns[0], this, 318, y + 4, 150, 517);
        PlaceTargetLine(row.columns[1], this, 508, y + 4, 130, 745);
        PlaceTargetLine(row.columns[2], this, 678, y + 4, 110, 728);
    }
    lines[1].SetIdAndRect(-1, 505, 102, 190, 20);
    lines[1].SetItemText(0, GetSystemText(946));
    (void)FormatDataText(infoText_, sizeof infoText_, "%d", {CouncilSoldiers()});
    lines[1].SetItemText(1, infoText_);
    Refresh();
}

void CHyoujouGunjiMokuhyouDlgBase::CloseOwn() {
    for (Row& row : rows) {
        RemoveChild(&row.button);
        RemoveChild(&row.remove);
    }
}

// The chosen cities fill the rows from the top without gaps, so their count is also the index of
// the first empty row, the only empty one that can be clicked. With two cities, rows 0 and 1 show
// them, row 2 is open and rows 3 and 4 are greyed.
void CHyoujouGunjiMokuhyouDlgBase::Refresh() {
    const bool all = AllChosen();
    const std::size_t firstEmpty = chosen_.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        if (r < chosen_.size()) {
            const CCity* city = chosen_[r];
            const int force = GetCityForceId(city);
            // A city of no force can still be a target; its force, governor and last column then
            // show the placeholder.
            const bool owned = force >= 0 && force < 60;
            const char* name = GetCityName(city->id);
            row.button.SetText(name);
            // When all targets are taken there is no other city to exchange for, so the row
            // buttons are greyed while removal stays possible.
            row.button.SetEnabled(!all);
            row.name.SetText(name);
            row.remove.SetEnabled(true);
            row.columns[0].SetItemText(1, owned ? TargetForceName(force) : GetSystemText(648));
            const char* governor = TargetOfficerName(city->GetTaishuId());
            row.columns[1].SetItemText(1, owned && governor != nullptr ? governor : GetSystemText(648));
            (void)FormatDataText(row.texts[2].data(), row.texts[2].size(), "%d",
                                 {std::clamp(city->heiJinkou, 0, 100000)});
            // The number was clamped to 0 to 100000 before formatting, so 123456 shows as 100000
            // and the text fits its 24 bytes.
            row.columns[2].SetItemText(1, owned ? row.texts[2].data() : GetSystemText(648));
        } else {
            for (CKoumokuParamString& column : row.columns) column.SetItemText(1, "");
            row.button.SetText(GetSystemText(566));
            row.button.SetEnabled(r == firstEmpty && !all);
            row.name.SetText(GetSystemText(648));
            row.remove.SetEnabled(false);
        }
    }
    // While an objective is only being viewed, its difficulty is not recomputed from the present
    // state of the cities.
    if (!ViewMode()) nanido.SetNanido(ComputeNanido(Candidate()));
    Judge(true, !chosen_.empty());
}

int CHyoujouGunjiMokuhyouDlgBase::ComputeNanido(const CHyoujouMokuhyouParam& candidate) const {
    return GetGunjiNanidoOfMokuhyou(Cities(), candidate);
}

// Offers only target cities not yet chosen, which keeps the list free of duplicates. A pick on a
// filled row replaces that row's city in place; on an empty row it is appended at the end,
// whatever the row number, so no gap can arise.
void CHyoujouGunjiMokuhyouDlgBase::ChooseRow(int r) {
    if (r < 0 || r >= kHyoujouGunjiRows || Context() == nullptr || Context()->targetCities == nullptr) return;
    std::vector<CCity*> candidates;
    for (CCity* city : *Context()->targetCities)
        if (city != nullptr && std::find(chosen_.begin(), chosen_.end(), city) == chosen_.end()) candidates.push_back(city);
    SetVisible(false);
    const int picked = RunHyoujouSeatChoice(candidates, kHyoujouTargetSelectKind);
    // A result outside 0 to 59, or an id without a city, leaves the choice as it was; the dialog
    // is shown again either way.
    if (CCity* city = picked >= 0 && picked < 60 ? FindCity(picked) : nullptr) {
        if (static_cast<std::size_t>(r) < chosen_.size()) chosen_[static_cast<std::size_t>(r)] = city;
        else if (chosen_.size() < static_cast<std::size_t>(kHyoujouGunjiRows)) chosen_.push_back(city);
        Refresh();
    }
    SetVisible(true);
}

// Later cities move up one row: removing row 0 from A, B, C leaves B and C in rows 0 and 1, and
// row 2 becomes the open one.
void CHyoujouGunjiMokuhyouDlgBase::RemoveRow(int r) {
    if (r < 0 || static_cast<std::size_t>(r) >= chosen_.size()) return;
    chosen_.erase(chosen_.begin() + r);
    Refresh();
}

// The two id ranges adjoin, 770 to 774 and 775 to 779, so a sixth row would make them overlap.
void CHyoujouGunjiMokuhyouDlgBase::HandleClick(int controlId) {
    if (controlId >= kHyoujouGunjiRowId && controlId < kHyoujouGunjiRowId + kHyoujouGunjiRows)
        ChooseRow(controlId - kHyoujouGunjiRowId);
    else if (controlId >= kHyoujouGunjiRemoveId && controlId < kHyoujouGunjiRemoveId + kHyoujouGunjiRows)
        RemoveRow(controlId - kHyoujouGunjiRemoveId);
}

// Row buttons are greyed once every target is taken; the hint appears only in that state, while
// the pointer is over one of them.
void CHyoujouGunjiMokuhyouDlgBase::RaiseOwnHelp() {
    const int hovered = GetWindowLayers().GetHoveredControlId();
    if (AllChosen() && hovered >= kHyoujouGunjiRowId && hovered < kHyoujouGunjiRowId + kHyoujouGunjiRows)
        SetFrameHintText(GetSystemText(2501));
}

// Slots outside 0 to 59 or without a city are skipped and the rest close up: targets 4, -1, 9 fill
// rows 0 and 1.
void CHyoujouGunjiMokuhyouDlgBase::ShowTargets(const CHyoujouMokuhyouParam& objective) {
    chosen_.clear();
    for (const int id : objective.targets)
        if (CCity* city = id >= 0 && id < 60 ? FindCity(id) : nullptr) chosen_.push_back(city);
    Refresh();
    for (Row& row : rows) {
        row.button.SetVisible(false);
        row.remove.SetVisible(false);
        row.name.SetVisible(true);
    }
}

void CHyoujouGunjiMokuhyouDlgBase::DrawOwn() {
    for (Row& row : rows) {
        // The plate takes its height on the screen from the button, whose position stays valid
        // even while the button is hidden for viewing.
        DrawTargetPlate(&row.plate, *this, 298, row.button.y, 510);
        for (CKoumokuParamString& column : row.columns) column.Draw();
        row.name.Draw();
    }
}

// ---------------------------------------------------------------------------------------------
// The defeat of a force

void CHyoujouDatouMokuhyouDlgBase::FillTargets(std::array<int, 5>& targets) const { targets[0] = targetForceId; }

// Unlike the city list of the military dialog, targetForceId is not reset here, so a force set
// before opening is shown at once.
void CHyoujouDatouMokuhyouDlgBase::OpenOwn() {
    PlaceTargetButton(targetButton, kHyoujouDatouTargetId, 146, 168, 142);
    AddChild(&targetButton, layer);
    targetName.SetIdAndRect(-1, 168, 172, 100, 20);
    targetName.parent = this;
    targetName.value.glyphSize = kTargetTextSize;
    targetName.SetVisible(false);
    PlaceTargetLine(targetLines[0], this, 318, 172, 70, 515);
    PlaceTargetLine(targetLines[1], this, 438, 172, 130, 728);
    lines[1].SetIdAndRect(-1, 505, 102, 190, 20);
    lines[1].SetItemText(0, GetSystemText(946));
    (void)FormatDataText(infoText_, sizeof infoText_, "%d", {CouncilSoldiers()});
    lines[1].SetItemText(1, infoText_);
    Refresh();
}

void CHyoujouDatouMokuhyouDlgBase::CloseOwn() { RemoveChild(&targetButton); }

// Without a valid force the numbers are 0, the name is empty and Judge is told that no target is
// set.
void CHyoujouDatouMokuhyouDlgBase::Refresh() {
    const bool valid = targetForceId >= 0 && targetForceId < 60;
    const CForce* force = valid ? FindForce(targetForceId) : nullptr;
    const int cities = force != nullptr ? ListForceCities(force, nullptr) : 0;
    (void)FormatDataText(texts_[0].data(), texts_[0].size(), "%d", {cities});
    (void)FormatDataText(texts_[1].data(), texts_[1].size(), "%d", {valid ? GetForceTotalTroopsById(targetForceId) : 0});
    targetLines[0].SetItemText(1, texts_[0].data());
    targetLines[1].SetItemText(1, texts_[1].data());
    targetButton.SetText(TargetForceName(targetForceId));
    targetName.SetText(TargetForceName(targetForceId));
    // The button stays enabled even without a target, since it is the way to choose one.
    targetButton.SetEnabled(true);
    if (!ViewMode()) nanido.SetNanido(ComputeNanido(Candidate()));
    Judge(true, valid);
}

// Defeating a force is rated by the cities it holds: the force id in slot 0 is expanded into its
// city list, which is then rated. If no force is found, the empty list is rated.
int CHyoujouDatouMokuhyouDlgBase::ComputeNanido(const CHyoujouMokuhyouParam& candidate) const {
    std::vector<CCity*> targets;
    if (const CForce* force = FindForce(candidate.targets[0])) (void)ListForceCities(force, &targets);
    return GetGunjiNanidoOfCities(Cities(), targets);
}

// Several cities of one force may be listed, as the choice is made by city. If the council's force
// id is outside 0 to 59 or finds no force, the ruler and diplomacy tests are skipped and a city of
// any force qualifies.
std::vector<CCity*> CHyoujouDatouMokuhyouDlgBase::TargetCandidates() const {
    std::vector<CCity*> out;
    if (Context() == nullptr || Context()->targetCities == nullptr) return out;
    const int own = Context()->forceId;
    const CForce* council = own >= 0 && own < 60 ? FindForce(own) : nullptr;
    // A council force without a ruler gets no candidates at all.
    if (council != nullptr && !council->HasRuler()) return out;
    for (CCity* city : *Context()->targetCities) {
        if (city == nullptr) continue;
        // A city's force is reached through its corps, so a city without a corps or a force drops
        // out here.
        const CGundan* corps = FindGundan(ReadRecordId(city->gundanId, 120));
        const int force = corps != nullptr ? ReadRecordId(corps->forceId, 60) : -1;
        if (force < 0) continue;
        if (council != nullptr) {
            const CForce* other = FindForce(force);
            if (force == own || other == nullptr || !other->HasRuler()) continue;
            const unsigned n = static_cast<unsigned>(force);
            // Either diplomacy value being other than 0 rules the force out as a target.
            if (council->GetDiploValue1(n) != 0 || council->GetDiploValue2(n) != 0) continue;
        }
        out.push_back(city);
    }
    return out;
}

void CHyoujouDatouMokuhyouDlgBase::ChangeTarget() {
    const std::vector<CCity*> candidates = TargetCandidates();
    SetVisible(false);
    const int picked = RunHyoujouSeatChoice(candidates, kHyoujouTargetSelectKind);
    if (picked >= 0 && picked < 60) {
        // The picked city only stands for its force, so picking any city of the same force gives
        // the same target.
        targetForceId = GetCityForceIdById(picked);
        Refresh();
    }
    SetVisible(true);
}

void CHyoujouDatouMokuhyouDlgBase::HandleClick(int controlId) {
    if (controlId == kHyoujouDatouTargetId) ChangeTarget();
}

// The force id comes from slot 0, where FillTargets puts it.
void CHyoujouDatouMokuhyouDlgBase::ShowTargets(const CHyoujouMokuhyouParam& objective) {
    targetForceId = objective.targets[0];
    Refresh();
    targetButton.SetVisible(false);
    targetName.SetVisible(true);
}

void CHyoujouDatouMokuhyouDlgBase::DrawOwn() {
    DrawTargetPlate(&plate, *this, 298, 168, 290);
    for (CKoumokuParamString& line : targetLines) line.Draw();
    targetName.Draw();
}
