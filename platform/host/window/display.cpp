#include "platform/host/window/display.h"

#include "platform/host/window/lost_display.h"

#include <algorithm>
#include <string_view>

namespace platform::window {
namespace {

constexpr int preferredHeight = 720;  // a 960x720 window when the desktop has room for it

// The window's first size: 4:3, at most 90% of the desktop's usable area.
SDL_Rect firstSize() {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const SDL_Rect fit = fitFourByThree(usable.w * 9 / 10, usable.h * 9 / 10);
    const int h = std::min(preferredHeight, fit.h);
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h * 4 / 3, h};
}

}  // namespace

bool Display::namesADisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;  // the user's choice, tried as it is
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    if (!wayland && !SDL_getenv("DISPLAY")) return false;
    // An X session only: the Wayland driver is not tried.
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

bool Display::showsAnything() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name = driver;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
    return !invisible || (asked && name == asked);
}

SDL_Rect fitFourByThree(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const int fw = std::min(w, h * 4 / 3);
    const int fh = std::min(h, fw * 3 / 4);
    return {(w - fw) / 2, (h - fh) / 2, fw, fh};
}

std::unique_ptr<Display> Display::open(const Surface& surface, const std::string& title) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    auto display = std::make_unique<Display>(Private{}, surface, title);
    if (!display->texture_) return nullptr;
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") endAtOnceWhenTheDisplayIsLost();
    SDL_ShowWindow(display->window_.get());
    SDL_RaiseWindow(display->window_.get());
    SDL_StartTextInput();
    return display;
}

Display::Display(Private, const Surface& surface, const std::string& title)
    : surface_(surface) {
    if (!video_.up || surface.width <= 0 || surface.height <= 0) return;
    const SDL_Rect size = firstSize();
    window_.reset(SDL_CreateWindow(title.c_str(), size.x, size.y, size.w, size.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) return;
    SDL_SetWindowMinimumSize(window_.get(), 160, 120);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return;
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, surface.width, surface.height));
    if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
}

Display::~Display() {
    if (texture_) SDL_StopTextInput();
}

int Display::refreshMs() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_.get());
    const bool known = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0;
    const int hz = known && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return (1000 + hz - 1) / hz;
}

bool Display::changed() const {
    const auto px = surface_.pixels;
    const auto pal = surface_.palette;
    return !std::equal(px.begin(), px.end(), shownPixels_.begin(), shownPixels_.end()) ||
           !std::equal(pal.begin(), pal.end(), shownPalette_.begin(), shownPalette_.end());
}

void Display::present() {
    shownPixels_.assign(surface_.pixels.begin(), surface_.pixels.end());
    shownPalette_.assign(surface_.palette.begin(), surface_.palette.end());
    void* raw = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &raw, &pitch) == 0) {
        const auto width = static_cast<std::size_t>(surface_.width);
        const auto rows = std::min<std::size_t>(surface_.height, shownPixels_.size() / width);
        for (std::size_t y = 0; y < rows; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(raw) + y * pitch);
            const std::uint8_t* in = shownPixels_.data() + y * width;
            for (std::size_t x = 0; x < width; ++x)
                out[x] = in[x] < shownPalette_.size() ? shownPalette_[in[x]] : 0u;
        }
        SDL_UnlockTexture(texture_.get());
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    const SDL_Rect target = fitFourByThree(w, h);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
}

void Display::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    invalidate();
}

}  // namespace platform::window
