#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/settings.h"

// A headless host with the given key script (and snapshot folder), the console started.
inline void startHeadless(std::string_view keys,
                          std::optional<std::filesystem::path> snapshots = std::nullopt) {
    platform::Settings s;
    s.host = platform::HostKind::headless;
    s.keys = platform::parseKeyScript(keys);
    s.snapshots = std::move(snapshots);
    platform::setSettings(s);
    platform::setCurrentSurface(nullptr);
    platform::setHost(platform::makeHeadlessHost(s));
    console::start(platform::textmode::c80);
}

inline platform::Millis now() { return platform::host().clock().now(); }
