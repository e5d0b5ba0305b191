// The floor of a window's start-up, for bench_window to start beside talven: a bare SDL2
// program that opens a software-rendered window of the size asked for, shows one 640x200
// texture in it, and waits to be closed.
//
//   bare_window width height

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 960;
    const int height = argc > 2 ? std::atoi(argv[2]) : 720;
    // Software all the way: no GL library to present the window's pixels either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                        SDL_TEXTUREACCESS_STREAMING, 640, 200)
                                    : nullptr;
    if (!texture) return 1;
    std::vector<std::uint32_t> pixels(640 * 200);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 640) < 320 ? 0x55FFFFu : 0xFFFF55u;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    auto show = [&] {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    show();
    // Drawn again whenever the window needs it: what was drawn before it was mapped is lost.
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;)
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SHOWN))
            show();
    SDL_Quit();
    return 0;
}
