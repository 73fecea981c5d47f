// The information browses opened while a noter lives, in place of the standing answer: each
// browse is noted (its kind, rows and arguments) and returns at once, as if the player had left
// it. For tests of the windows that open the browses. Main thread only.
#pragma once

#include <vector>

#include "lists/info_list.h"

namespace zorel::test {

class ScopedInfoBrowseNotes {
public:
    ScopedInfoBrowseNotes() : saved_(GetInfoBrowseDouble()) {
        Notes().clear();
        InstallInfoBrowseDouble(&Note);
    }
    ~ScopedInfoBrowseNotes() {
        InstallInfoBrowseDouble(saved_);
        Notes().clear();
    }
    ScopedInfoBrowseNotes(const ScopedInfoBrowseNotes&) = delete;
    ScopedInfoBrowseNotes& operator=(const ScopedInfoBrowseNotes&) = delete;

    [[nodiscard]] static std::vector<SInfoBrowseRequest>& Notes() {
        static std::vector<SInfoBrowseRequest> notes;
        return notes;
    }

private:
    static void Note(const SInfoBrowseRequest& request) { Notes().push_back(request); }
    InfoBrowseDouble saved_ = nullptr;
};

}  // namespace zorel::test
