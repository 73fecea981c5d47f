#include "dialogs/provisional_cmd_dlg_base.h"

#include <algorithm>
#include <vector>

#include "text/text_tables.h"

namespace {

std::vector<CCmdDlgBase*>& Stack() {
    static std::vector<CCmdDlgBase*> stack;
    return stack;
}

}  // namespace

CCmdDlgBase::~CCmdDlgBase() {
    std::vector<CCmdDlgBase*>& stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void CCmdDlgBase::Open() { Stack().push_back(this); }

void CCmdDlgBase::Close() {
    std::vector<CCmdDlgBase*>& stack = Stack();
    if (!stack.empty() && stack.back() == this) stack.pop_back();
}

const char* CCmdDlgBase::GetRowText(int /*column*/, int /*row*/, int* /*key*/) { return GetEmptyText(); }
const char* CCmdDlgBase::GetCityParamText(int /*column*/, const CCity* /*city*/, int* /*key*/) { return GetEmptyText(); }
const char* CCmdDlgBase::GetBushouParamText(int /*column*/, const CBushou* /*officer*/, int* /*key*/) {
    return GetEmptyText();
}
const char* CCmdDlgBase::GetEmptyText() { return EmptyText(); }

CCmdDlgBase* GetTopCmdDlg() { return Stack().empty() ? nullptr : Stack().back(); }
void ClearCmdDlgStack() { Stack().clear(); }
