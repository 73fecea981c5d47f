/*
 * Decides from the officer's post alone: the letter kind is only tested for being negative, which
 * gives -1.
 */
#include "rules/command_approver.h"

#include "rules/bushou_identity.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"

int GetCommandApprover(int officerId, int letterKind) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || letterKind < 0) return -1;
    if (IsBushouHeadPost(officerId, false) == 1) return officerId;
    return GetBushouSuperiorId(officerId, false);
}
