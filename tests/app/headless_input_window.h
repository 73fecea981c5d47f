// The headless input window of the tools (tools/headless_input_window.h), for the flow tests.
#pragma once

#include "tools/headless_input_window.h"

namespace zorel::test {

using HeadlessInputWindow = tools::HeadlessInputWindow;

}  // namespace zorel::test
