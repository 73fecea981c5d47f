// Stand-ins for the boxes that a test puts in place for its own scope: the one installed before
// (normally the standing answer of tests/support/game_doubles.cpp) comes back when the scope ends,
// so that a case that took the box over, or took its stand-in off to run the real window, leaves
// the next case the box as it found it, even when an assertion cut it short.
#pragma once

#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

// Installs the yes/no box's stand-in (null: the real box) while in scope.
class ScopedYesNoBoxDouble {
public:
    explicit ScopedYesNoBoxDouble(YesNoBoxDouble stand) : previous_(GetYesNoBoxDouble()) {
        InstallYesNoBoxDouble(stand);
    }
    ~ScopedYesNoBoxDouble() { InstallYesNoBoxDouble(previous_); }
    ScopedYesNoBoxDouble(const ScopedYesNoBoxDouble&) = delete;
    ScopedYesNoBoxDouble& operator=(const ScopedYesNoBoxDouble&) = delete;

private:
    YesNoBoxDouble previous_;
};

// Installs the message window's stand-in (null: the real window) while in scope.
class ScopedMessageWinDouble {
public:
    explicit ScopedMessageWinDouble(const SMessageWinDouble* stand) : previous_(GetMessageWinDouble()) {
        InstallMessageWinDouble(stand);
    }
    ~ScopedMessageWinDouble() { InstallMessageWinDouble(previous_); }
    ScopedMessageWinDouble(const ScopedMessageWinDouble&) = delete;
    ScopedMessageWinDouble& operator=(const ScopedMessageWinDouble&) = delete;

private:
    const SMessageWinDouble* previous_;
};

}  // namespace zorel::test
