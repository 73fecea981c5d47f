// Stand-in until the command dialogs are built.
// The lesson dialog, in which the player picks the ability studied, until the
// command dialogs are built. It answers from a script that a test sets (an ability 0-3, or -1
// for cancel; an empty script picks ability 0) and records the officers it was opened for.
#pragma once

#include <string>
#include <vector>

struct SShijiRequest;

class CCmdShijiDlgBase {
public:
    explicit CCmdShijiDlgBase(SShijiRequest* request) : request_(request) {}
    // True on OK, with the request's lesson kind written.
    [[nodiscard]] bool RunModal();

private:
    SShijiRequest* request_;
};

void SetShijiDialogAnswers(std::vector<int> answers);
// The dialogs run, as "Shiji <acting> <visited>".
[[nodiscard]] std::vector<std::string>& GetProvisionalShijiDialogLog();
