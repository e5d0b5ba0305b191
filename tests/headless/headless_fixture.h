#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/console/console.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "test_machine.h"

// A headless host with the given key script, the console started.
inline void startHeadless(std::string_view keys) {
    testsupport::startMachine(platform::makeHeadlessHost(platform::parseKeyScript(keys)));
}

inline platform::Millis now() { return platform::host().clock().now(); }
