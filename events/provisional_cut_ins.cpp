/*
 * Each cut-in keeps the ids it was built with, and its run writes them as one call log line and
 * returns without drawing.
 */
#include "events/provisional_cut_ins.h"

#include <string>

#include "app/call_log.h"

CKizunaCutIn::CKizunaCutIn(int a, int b, int bond) : a_(a), b_(b), bond_(bond) {}

void CKizunaCutIn::Run() {
    RecordCall("KizunaCutIn " + std::to_string(a_) + " " + std::to_string(b_) + " " + std::to_string(bond_));
}

CKizunaKyoukaCutIn::CKizunaKyoukaCutIn(int b, int bond) : b_(b), bond_(bond) {}

void CKizunaKyoukaCutIn::Run() { RecordCall("KizunaKyoukaCutIn " + std::to_string(b_) + " " + std::to_string(bond_)); }
