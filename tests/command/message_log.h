// The messages shown since the last call, one line each, for tests that look for a text.
#pragma once

#include <string>

#include "ui/system/message_win.h"

namespace zorel::test {

inline std::string TakeShownMessages() {
    std::string all;
    for (const std::string& line : TakeMessageLog()) all += line + "\n";
    return all;
}

}  // namespace zorel::test
