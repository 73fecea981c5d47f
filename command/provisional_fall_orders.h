// Provisional: what the computer forces and the orders do after a place has fallen. Until the
// force handlers and the transfer order exist, each call is recorded and does nothing.
#pragma once

#include <string>
#include <vector>

// The computer force's handler of the event kind (13: a place of the force changed hands).
void RunForceAiHandler(int forceId, int kind, int rulerId, int a, int b, int c);

// The transfer order of the officer (a corps leader moving his officers), prepared and run.
class CCmdIdouMeireiExec {
public:
    bool Run();

    int officerId = -1;
};

// The calls in order, as "ForceAi <force> <kind> <ruler>" and "Transfer <officer>".
[[nodiscard]] std::vector<std::string>& GetProvisionalFallOrderLog();
