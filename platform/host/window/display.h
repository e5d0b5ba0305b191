#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

// Private to the window host: the SDL window that shows the kit's surface.
namespace platform::window {

// Where a picture goes in a drawable of w x h pixels: as large as fits at 4:3, centred.
SDL_Rect fitFourByThree(int w, int h);

// The window, its software renderer and the texture the surface is copied to. The software
// renderer keeps the process small: no GL libraries are loaded for a 640x200 picture.
class Display {
    struct Private {};

public:
    // Opens a window titled `title` for `surface`; nullptr when there is no display to open
    // it on.
    static std::unique_ptr<Display> open(const Surface& surface, const std::string& title);
    Display(Private, const Surface& surface, const std::string& title);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }
    // Milliseconds between two refreshes of the display the window is on.
    int refreshMs() const;

    // True when the surface differs from what the window shows (pixels or palette).
    bool changed() const;
    // Shows the surface as it is now.
    void present();
    // The window needs drawing again whatever the surface does (exposed, resized).
    void invalidate() { shownPixels_.clear(); }
    void toggleFullScreen();

private:
    struct Destroy {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    // The video subsystem is up for as long as the display exists. Without a display SDL falls
    // back to drivers that draw nowhere; a window nobody can see would wait for ever, so
    // those count as no display unless SDL_VIDEODRIVER asks for them.
    struct Video {
        bool up = false;
        Video() {
            if (!namesADisplay()) return;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            up = showsAnything();
            if (!up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        ~Video() {
            if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    };

    static bool showsAnything();
    // Whether the session names a display; SDL left to try its drivers one by one on a
    // machine without one prints the complaints of the libraries it tries.
    static bool namesADisplay();

    const Surface& surface_;
    Video video_;  // first up, last down
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<SDL_Renderer, Destroy> renderer_;
    std::unique_ptr<SDL_Texture, Destroy> texture_;
    std::vector<std::uint8_t> shownPixels_;
    std::vector<std::uint32_t> shownPalette_;
};

}  // namespace platform::window
