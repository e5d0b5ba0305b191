#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/window/picture_scale.h"
#include "platform/host/window/server_picture.h"
#include "platform/host/window/window_size.h"
#include "platform/host/window/x11_wait.h"

// Private to the window host: the SDL window that shows the kit's surface.
namespace platform::window {

// Where a picture goes in a drawable of w x h pixels: as large as fits at 4:3, centred.
SDL_Rect fitFourByThree(int w, int h);
// The window's first size on a screen whose usable area is `usable`: 4:3, as large as fits
// comfortably, a whole multiple of the picture's width where one fits, at least 960x720
// where that fits.
PixelSize firstWindowSize(PixelSize usable, int pictureWidth);
// The rest of that drawable, round `target`: above, below, left, right.
std::array<SDL_Rect, 4> marginsAround(const SDL_Rect& target, int w, int h);

// The window, showing the kit's surface. Only the rows that changed since the last present go
// through the palette and to the display. On X11 the picture is kept in the server, which
// enlarges it by whole multiples (ServerPicture): at the mode's size along an axis the window
// is a multiple of, and scaled by us to the window along the other; elsewhere each changed row
// is palette-converted and scaled in one pass straight into the window's own pixels. (SDL's
// software renderer would stretch a texture over the whole window at every present, which
// costs more than all the rest.)
class Display {
    struct Private {};

public:
    // Who scales the picture: the X server where it can, or always we, into SDL's window
    // surface.
    enum class Scaling { byServer, intoWindowSurface };

    // Opens a window titled `title` for `surface`, with `icons` as its icon; nullptr when there
    // is no display to open it on, or it refused the window (SDL's reason then in `failure`).
    static std::unique_ptr<Display> open(const Surface& surface, const std::string& title,
                                         Scaling scaling = Scaling::byServer,
                                         std::span<const Icon> icons = {},
                                         std::string* failure = nullptr);
    Display(Private, const Surface& surface, const std::string& title);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Shows `surface` from now on, in the same window (a program's text page, then its
    // graphics); it must stay valid until the next show() or the end of the display.
    void show(const Surface& surface);

    Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }
    // Milliseconds between two refreshes of the display the window is on.
    int refreshMs() const;

    // Shows what changed since the last present (everything, the first time and after
    // invalidate()); false, at no cost, when nothing had.
    bool present();
    // Returns once the display has drawn everything presented (at once when it always has).
    void settle();
    // The window needs drawing again whatever the surface does (exposed, resized).
    void invalidate() { stale_ = true; }
    bool scaledByServer() const { return server_ != nullptr; }
    // Sleeps until the display has an event for SDL to take, up to timeoutMs (-1: no limit);
    // false, at once, where SDL's own wait is the one to use (not X11).
    bool waitForEvents(int timeoutMs) { return waitForX(window_.get(), timeoutMs); }
    void toggleFullScreen();

    // Whether the session names a display (or SDL_VIDEODRIVER asks for a driver); SDL left to
    // try its drivers one by one on a machine without one prints the complaints of the
    // libraries it tries. The window and the message box both ask it.
    static bool namesADisplay();

private:
    struct Destroy {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    // The video subsystem is up for as long as the display exists. Without a display SDL falls
    // back to drivers that draw nowhere; a window nobody can see would wait for ever, so
    // those count as no display unless SDL_VIDEODRIVER asks for them.
    struct Video {
        bool named = false;  // the session names a display
        bool up = false;
        Video() {
            named = namesADisplay();
            if (!named) return;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            up = named = showsAnything();
            if (!up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        ~Video() {
            if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    };

    static bool showsAnything();

    // Where the picture lies in a window of this size, and how it is scaled there.
    void layOut(int w, int h);
    // The rows in `changed_` (of the first `height`) to the server, scaled there; false if it
    // refuses them.
    bool presentByServer(int w, int h, int height);
    // The rows in `changed_` through the palette and the scaling into the window surface.
    void presentIntoWindowSurface(SDL_Surface& out);

    // The size to lay the picture out in. SDL's, until a full-screen request has been made,
    // which SDL may take as done when it is not; from then on the display's, asked when SDL's
    // idea of it changes or the window was invalidated.
    PixelSize drawableSize();

    const Surface* surface_;
    Video video_;  // first up, last down
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<ServerPicture> server_;     // null: we scale, into SDL's window surface
    const SDL_Surface* pixelsDrawn_ = nullptr;  // the pixels the last present drew into
    std::vector<std::pair<int, int>> changed_;  // runs of picture rows that differ from the window
    bool stale_ = true;
    std::vector<std::uint8_t> shownPixels_;
    std::vector<std::uint32_t> shownPalette_;
    PictureScale scale_;  // to the window's size, or to the server's picture
    int outWidth_ = 0, outHeight_ = 0;
    PixelSize told_{}, shown_{};  // SDL's size of the window when last asked, and the real one
    bool fullScreenAsked_ = false;
    bool fullScreenOfOurs_ = false;  // the window took the screen itself (no window manager)
    SDL_Rect windowed_{};            // where it was before
    SDL_Rect target_{};
    std::vector<SDL_Rect> shownRows_;  // what the last present sent to the display
};

}  // namespace platform::window
