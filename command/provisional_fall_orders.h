// Provisional: what the computer forces do after a place has fallen. Until the force handlers
// exist, each call is recorded and does nothing.
#pragma once

#include <string>
#include <vector>

// The computer force's handler of the event kind (13: a place of the force changed hands).
void RunForceAiHandler(int forceId, int kind, int rulerId, int a, int b, int c);

// The calls in order, as "ForceAi <force> <kind> <ruler>".
[[nodiscard]] std::vector<std::string>& GetProvisionalFallOrderLog();
