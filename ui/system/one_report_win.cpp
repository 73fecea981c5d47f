#include "ui/system/one_report_win.h"

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "text/big5_text.h"

namespace {

COneReportWinBase g_window;

}  // namespace

void COneReportWinBase::AddLine(const char* text, int value) {
    if (!active_) {
        head_ = 0;
        count_ = 0;
        active_ = true;
    }
    int slot = (head_ + count_) % kLineCount;
    if (count_ == kLineCount) {
        slot = head_;
        head_ = (head_ + 1) % kLineCount;
    } else {
        ++count_;
    }
    Line& line = lines_[static_cast<std::size_t>(slot)];
    (void)CopyBig5Text(line.text.data(), line.text.size(), text != nullptr ? text : "", kLineBytes);
    line.value = value;
}

const char* COneReportWinBase::LineText(int i) const {
    if (i < 0 || i >= count_) return "";
    return lines_[static_cast<std::size_t>((head_ + i) % kLineCount)].text.data();
}

int COneReportWinBase::LineValue(int i) const {
    if (i < 0 || i >= count_) return 0;
    return lines_[static_cast<std::size_t>((head_ + i) % kLineCount)].value;
}

COneReportWinBase* GetOneReportWin() {
    if (frame_services::IsQuitRequested() || StrategyLoopMode > kLoopEnd) return nullptr;
    return &g_window;
}

void ResetOneReportWin() { g_window = COneReportWinBase(); }
