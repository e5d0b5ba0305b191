#include "platform/host/window/display.h"

#include "platform/host/window/lost_display.h"
#include "platform/host/window/window_icon.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::window {

PixelSize firstWindowSize(PixelSize usable, int pictureWidth) {
    constexpr PixelSize least{960, 720};  // where the screen has room for it
    // Comfortably on the screen: 85% of its usable height, and as much of its width.
    const SDL_Rect fit = fitFourByThree(usable.w * 85 / 100, usable.h * 85 / 100);
    const int times = pictureWidth > 0 ? fit.w / pictureWidth : 0;
    if (times * pictureWidth >= least.w)
        return {times * pictureWidth, times * pictureWidth * 3 / 4};
    if (fit.w >= least.w) return least;
    return {fit.w, fit.h};
}

namespace {

SDL_Rect firstSize(int pictureWidth) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const PixelSize size = firstWindowSize({usable.w, usable.h}, pictureWidth);
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h};
}

}  // namespace

// Goes by the environment alone and has to run before the video subsystem starts, because the
// driver hint counts only when SDL picks its driver.
bool Display::namesADisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;  // the user's choice, tried as it is
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    if (!wayland && !SDL_getenv("DISPLAY")) return false;
    // An X session only: the Wayland driver is not tried.
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

// Meaningful only once the video subsystem is up, as SDL has no current driver before that. A
// driver that draws nowhere passes only if SDL_VIDEODRIVER is exactly its name.
bool Display::showsAnything() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name = driver;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
    return !invisible || (asked && name == asked);
}

// The width is limited by the height first, then the height by the resulting width. 1000x600 gives
// 800x600 at x 100; 600x1000 gives 600x450 at y 275. An empty drawable gives an empty rectangle.
SDL_Rect fitFourByThree(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const int fw = std::min(w, h * 4 / 3);
    const int fh = std::min(h, fw * 3 / 4);
    return {(w - fw) / 2, (h - fh) / 2, fw, fh};
}

// The bands above and below take the full width and the side ones only the picture's height, so
// the four never overlap. Some may be empty: 800x600 centred in 1000x600 leaves just two side
// bands of 100 pixels.
std::array<SDL_Rect, 4> marginsAround(const SDL_Rect& t, int w, int h) {
    return {{{0, 0, w, t.y},
             {0, t.y + t.h, w, h - t.y - t.h},
             {0, t.y, t.x, t.h},
             {t.x + t.w, t.y, w - t.x - t.w, t.h}}};
}

std::unique_ptr<Display> Display::open(const Surface& surface, const std::string& title,
                                       Scaling scaling, std::span<const Icon> icons,
                                       std::string* failure) {
    auto display = std::make_unique<Display>(Private{}, surface, title);
    auto fail = [&] {
        // A display named but no window on it: SDL's reason, for the message.
        if (failure && display->video_.named) *failure = SDL_GetError();
        return nullptr;
    };
    if (!display->window_) return fail();
    if (scaling == Scaling::byServer)
        display->server_ = ServerPicture::open(display->window_.get());
    if (!display->server_ && !SDL_GetWindowSurface(display->window_.get())) return fail();
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") endAtOnceWhenTheDisplayIsLost();
    // Before the window is shown, so that the desktop has it from the start.
    setWindowIcon(display->window_.get(), icons);
    SDL_ShowWindow(display->window_.get());
    SDL_RaiseWindow(display->window_.get());
    SDL_StartTextInput();
    return display;
}

Display::Display(Private, const Surface& surface, const std::string& title) : surface_(&surface) {
    if (!video_.up || surface.width <= 0 || surface.height <= 0) return;
    // X11 gives a window pixels of its own, without GL libraries for a 640x200 picture. SDL's
    // Wayland driver (and others) has none: it makes them of a texture, which that hint
    // turned off would refuse.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // No other thread may wake the event wait: SDL sends its wake-up to a window over a
    // connection of its own, which can reach the server after the window has gone, an X
    // error that ends the program. The audio devices' comings and goings are what SDL's own
    // threads would push, and the host has no use for them.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    const SDL_Rect size = firstSize(surface.width);
    window_.reset(SDL_CreateWindow(title.c_str(), size.x, size.y, size.w, size.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (window_) SDL_SetWindowMinimumSize(window_.get(), 160, 120);
}

Display::~Display() {
    if (window_) SDL_StopTextInput();
}

// Rounded up to whole milliseconds: 60 Hz gives 17, 144 Hz gives 7. An unknown rate counts as 60
// Hz, which also keeps the divisor above zero.
int Display::refreshMs() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_.get());
    const bool known = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0;
    const int hz = known && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return (1000 + hz - 1) / hz;
}

void Display::show(const Surface& surface) {
    surface_ = &surface;
    invalidate();
}

PixelSize Display::drawableSize() {
    PixelSize told;
    SDL_GetWindowSizeInPixels(window_.get(), &told.w, &told.h);
    if (!fullScreenAsked_) return told;
    // toggleFullScreen() invalidates, so the first call after it fills shown_ before it is
    // returned. As long as no present succeeds, stale_ stays set and the size is asked again each
    // time.
    if (stale_ || told != told_) shown_ = shownSize(window_.get());
    told_ = told;
    return shown_;
}

void Display::layOut(int w, int h) {
    outWidth_ = w;
    outHeight_ = h;
    target_ = fitFourByThree(w, h);
    const int width = surface_->width, height = surface_->height;
    if (!server_) return scale_.layOut(width, height, target_.w, target_.h);
    // The server enlarges by whole multiples only, with no mixing: along an axis the window
    // is no multiple of, the server's picture has the window's size, and we scale it there.
    auto inServer = [](int picture, int window) {
        return window % picture == 0 ? picture : window;
    };
    scale_.layOut(width, height, inServer(width, target_.w), inServer(height, target_.h));
}

bool Display::presentByServer(int w, int h, int height) {
    SDL_Surface* pixels = server_->pixels(scale_.columns().to(), scale_.rows().to());
    if (!pixels) return false;
    if (pixels != pixelsDrawn_) {  // new pixels: all of them
        pixelsDrawn_ = pixels;
        stale_ = true;
        changed_.assign(1, {0, height});
    }
    if (stale_) scale_.mapColours(surface_->palette, *pixels->format);
    const int enlarged = target_.h / std::max(scale_.rows().to(), 1);
    std::vector<SDL_Rect>& bands = shownRows_;
    bands.clear();
    for (const auto& [first, last] : changed_) {
        const auto [top, bottom] = scale_.rows().showing(first, last);
        scale_.draw(*surface_, *pixels, 0, 0, top, bottom);
        server_->handOver(top, bottom);
        // A row more on each side: the server's rounding may put an edge a row off ours.
        bands.push_back(
            {target_.x, target_.y + top * enlarged - 1, target_.w, (bottom - top) * enlarged + 2});
    }
    if (stale_) {  // the whole picture, and black around it
        bands.assign(1, target_);
        server_->show(target_, bands, marginsAround(target_, w, h));
    } else {
        server_->show(target_, bands, {});
    }
    return true;
}

void Display::presentIntoWindowSurface(SDL_Surface& out) {
    if (stale_) {
        scale_.mapColours(surface_->palette, *out.format);
        // Black around the picture.
        const auto margins = marginsAround(target_, outWidth_, outHeight_);
        SDL_FillRects(&out, margins.data(), int(margins.size()), SDL_MapRGB(out.format, 0, 0, 0));
    }
    const bool locked = SDL_MUSTLOCK(&out) && SDL_LockSurface(&out) == 0;
    shownRows_.clear();
    for (const auto& [first, last] : changed_) {
        const auto [top, bottom] = scale_.rows().showing(first, last);
        scale_.draw(*surface_, out, target_.x, target_.y, top, bottom);
        shownRows_.push_back({target_.x, target_.y + top, target_.w, bottom - top});
    }
    if (locked) SDL_UnlockSurface(&out);
    if (stale_)
        SDL_UpdateWindowSurface(window_.get());
    else
        SDL_UpdateWindowSurfaceRects(window_.get(), shownRows_.data(), int(shownRows_.size()));
}

bool Display::present() {
    // Laid out in the size the window has, not the size SDL believes it asked for: the
    // window surface may be larger than the window, the rest of it shown nowhere.
    auto [w, h] = drawableSize();
    SDL_Surface* out = nullptr;
    if (!server_) {
        out = SDL_GetWindowSurface(window_.get());
        if (!out || out->format->BytesPerPixel < 1 || out->format->BytesPerPixel > 4) return false;
        // The surface may also be smaller than the window; the lesser size keeps drawRows() inside
        // its pixels.
        w = std::min(w, out->w);
        h = std::min(h, out->h);
        if (out != pixelsDrawn_) stale_ = true;  // SDL made the surface anew
        pixelsDrawn_ = out;
    }
    // stale_ is left as it is, so a window without area gets its pending redraw once it has a size
    // again.
    if (w <= 0 || h <= 0) return false;
    if (w != outWidth_ || h != outHeight_) stale_ = true;
    const Surface& surface = *surface_;
    const auto palette = surface.palette;
    // A new palette can recolour every pixel while the pixel values stay equal, which the row
    // comparison would miss.
    if (!std::equal(palette.begin(), palette.end(), shownPalette_.begin(), shownPalette_.end()))
        stale_ = true;
    const auto width = std::size_t(surface.width);
    if (shownPixels_.size() != width * std::size_t(surface.height)) stale_ = true;
    // Limited to the full rows that the pixel buffer holds, so a short buffer is not read past its
    // end.
    const auto height =
        int(std::min<std::size_t>(std::size_t(surface.height), surface.pixels.size() / width));
    if (stale_) {
        shownPalette_.assign(palette.begin(), palette.end());
        shownPixels_.assign(width * std::size_t(surface.height), 0);
        layOut(w, h);
    }
    // The rows that differ from what the window shows, in runs.
    changed_.clear();
    // While stale every row counts as changed, whatever the zeros just put in shownPixels_ happen
    // to match.
    auto same = [&](int row) {
        const std::size_t at = std::size_t(row) * width;
        return !stale_ &&
               std::memcmp(surface.pixels.data() + at, shownPixels_.data() + at, width) == 0;
    };
    for (int y = 0; y < height;) {
        if (same(y)) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < height && !same(end)) ++end;
        // Runs are half-open: if rows 3, 4 and 9 differ, the list is {3, 5} and {9, 10}.
        changed_.emplace_back(y, end);
        y = end;
    }
    if (changed_.empty()) return false;
    if (server_ && !presentByServer(w, h, height)) {
        // The server refused pixels of this size: we scale, from now on.
        server_.reset();
        pixelsDrawn_ = nullptr;
        stale_ = true;
        // With server_ gone the second call takes the window surface path, so this goes only one
        // level deep.
        return SDL_GetWindowSurface(window_.get()) && present();
    }
    if (!server_) presentIntoWindowSurface(*out);
    for (const auto& [first, last] : changed_)
        std::memcpy(shownPixels_.data() + std::size_t(first) * width,
                    surface.pixels.data() + std::size_t(first) * width,
                    std::size_t(last - first) * width);
    // Cleared only after a completed draw; each earlier return leaves a needed full redraw
    // pending.
    stale_ = false;
    return true;
}

void Display::settle() {
    if (server_) server_->settle();
}

void Display::toggleFullScreen() {
    SDL_Window* window = window_.get();
    fullScreenAsked_ = true;
    invalidate();
    // Without a window manager nobody carries a full-screen request out: the window takes the
    // screen itself, and gives the place back.
    if (!fullScreenOfOurs_ && windowManaged(window)) {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (fullScreenOfOurs_) {
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        fullScreenOfOurs_ = false;
        return;
    }
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_RaiseWindow(window);
    fullScreenOfOurs_ = true;
}

}  // namespace platform::window
