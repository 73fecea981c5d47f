// A test of the computer forces' handlers over the standard world: the command-rules world with
// the computer-force object fresh at both ends, and a call of one handler for a force.
#pragma once

#include "command/force_ai.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {

class ForceAiHandlerTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    // The force is made current and the handler runs once.
    static void Run(void (CForceAi::*handler)(), int forceId = World::kWei) {
        CForceAi& ai = GetForceAi();
        ai.SelectForce(forceId, 1);
        (ai.*handler)();
    }
};

}  // namespace zorel::test
