#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/host.h"
#include "platform/host/speech/speech.h"

namespace platform {

// What the desktop knows the window by, and where the text phases go.
struct WindowSetup {
    std::string title;              // the window's title
    std::string appId{};            // its class on X11 and its application id on Wayland
    std::span<const Icon> icons{};  // its icon
    // The text phases in the window, for a program that has no terminal (started from the
    // desktop's menu); else on the terminal it was started from.
    bool textInWindow = false;
    // The texts of the lesson said through the desktop's speech service.
    speech::Mode speech = speech::Mode::off;
};

// Graphics in an SDL2 window with keyboard and audio; the text phases on the terminal or in
// the window (the lesson). `page` is the console's, which the text phases show; `sound` is
// what the speaker plays.
// Shows `message` in a box titled `title` until its person dismisses it, where a display can
// show one: for a program started with no terminal, whose standard error nobody reads.
// Nothing where there is no display.
void showMessageBox(const std::string& title, std::string_view message);

std::unique_ptr<Host> makeWindowHost(WindowSetup setup, const TextScreen& page, SoundStream& sound);

}  // namespace platform
