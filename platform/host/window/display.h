#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/window/server_picture.h"
#include "platform/host/window/window_size.h"

// Private to the window host: the SDL window that shows the kit's surface.
namespace platform::window {

// Where a picture goes in a drawable of w x h pixels: as large as fits at 4:3, centred.
SDL_Rect fitFourByThree(int w, int h);
// The rest of that drawable, round `target`: above, below, left, right.
std::array<SDL_Rect, 4> marginsAround(const SDL_Rect& target, int w, int h);

// The window, showing the kit's surface. Only the rows that changed since the last present go
// through the palette and to the display. On X11 the picture is kept at the mode's size in
// the server, which scales it (ServerPicture); elsewhere each changed row is palette-converted
// and scaled in one pass straight into the window's own pixels. (SDL's software renderer
// would stretch a texture over the whole window at every present, which costs more than all
// the rest.)
class Display {
    struct Private {};

public:
    // Who scales the picture: the X server where it can, or always we, into SDL's window
    // surface.
    enum class Scaling { byServer, intoWindowSurface };

    // Opens a window titled `title` for `surface`, with `icons` as its icon; nullptr when there
    // is no display to open it on.
    static std::unique_ptr<Display> open(const Surface& surface, const std::string& title,
                                         Scaling scaling = Scaling::byServer,
                                         std::span<const Icon> icons = {});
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
    void toggleFullScreen();

private:
    struct Destroy {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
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

    // Where the picture lies in a window of this size, and which picture column and row
    // each of its window columns and rows shows.
    void layOut(int w, int h);
    // The window rows that show picture rows [first, last).
    SDL_Rect windowRows(int first, int last) const;
    void mapColours(const SDL_PixelFormat& format);
    // The rows in `changed_` (of the first `height`) to the server, scaled there; false if it
    // refuses them.
    bool presentByServer(int w, int h, int height);
    // The rows in `changed_` through the palette and the scaling into the window surface.
    void presentIntoWindowSurface(SDL_Surface& out);
    // Draws picture rows [first, last) into the window surface.
    void drawRows(SDL_Surface& out, int first, int last);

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
    std::array<std::uint32_t, 256> colours_{};  // the palette in the window's pixel format
    int outWidth_ = 0, outHeight_ = 0;
    PixelSize told_{}, shown_{};  // SDL's size of the window when last asked, and the real one
    bool fullScreenAsked_ = false;
    SDL_Rect target_{};
    std::vector<int> columnOf_;  // by window column of the target
    std::vector<int> firstRow_;  // window row where each picture row starts; one more at the end
    std::vector<SDL_Rect> shownRows_;  // what the last present sent to the display
};

}  // namespace platform::window
