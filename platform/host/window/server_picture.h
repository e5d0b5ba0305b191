#pragma once

#include <SDL.h>

#include <memory>
#include <span>

// Private to the window host: the picture at the mode's own size, kept in the X server and
// scaled onto the window by the server's renderer (the RENDER extension, which a desktop's
// server runs on its GPU). We convert only the mode's pixels, hand the changed rows over in
// memory shared with the server, and never wait for it to draw: the program's present is the
// mode's pixels through the palette and a few requests.
namespace platform::window {

class ServerPicture {
    struct Private {};

public:
    // The server's picture for `window`, on the display SDL opened it on; nullptr where that
    // cannot work (not X11, a server without shared memory or RENDER, or one that cannot
    // reach our memory): the caller then draws through SDL.
    static std::unique_ptr<ServerPicture> open(SDL_Window* window);
    explicit ServerPicture(Private);
    ~ServerPicture();
    ServerPicture(const ServerPicture&) = delete;
    ServerPicture& operator=(const ServerPicture&) = delete;

    // Pixels of w x h in 32-bit XRGB to write the picture into, once the server has taken
    // what was handed over last; made anew (and to be written whole) when w or h differ.
    // nullptr if the server refuses them.
    SDL_Surface* pixels(int w, int h);
    // Hands rows [first, last) of those pixels over, without waiting.
    void handOver(int first, int last);
    // Fills `black` of the window, then scales the picture onto `target` of it, drawing only
    // where it meets `bands`.
    void show(const SDL_Rect& target, std::span<const SDL_Rect> bands,
              std::span<const SDL_Rect> black);
    // Returns once the server has done everything asked of it.
    void settle();

private:
    struct Server;
    std::unique_ptr<Server> x_;
};

}  // namespace platform::window
