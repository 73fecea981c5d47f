// An officer list grown by an officer and the holders of the key-retainer posts under him.
#pragma once

#include <vector>

class CBushou;

// Appends the officer (0-1299; another id appends nothing). With holders: the first of his
// posts that is ruler, corps leader or governor names the record (force, corps or city) whose
// key retainers follow him: the first key retainer, then by the post kind the second (0), the
// third (1), the first again (2 and 3) or the second officer id given (4). A holder is appended
// only when valid and HaveNonzeroHomeCities of the officer and him holds.
void AppendBushouWithPostHolders(std::vector<CBushou*>& list, int officerId, bool withHolders, int postKind,
                                 int secondOfficerId);
