#include "platform/host/window/server_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::window {
namespace {

bool refused = false;  // what the error trap saw

int trapError(::Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

constexpr int ourByteOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;

}  // namespace

struct ServerPicture::Server {
    ::Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;  // a 24-bit one, for the pixels we hand over
    Picture windowPicture = 0;
    int completion = 0;      // the type of the event that says a hand-over is done
    int pending = 0;         // hand-overs the server has not said are done
    bool unsettled = false;  // asked something since the server last answered

    // The picture at the mode's size: our pixels, shared, and the server's copy of them.
    XShmSegmentInfo segment{0, -1, nullptr, False};
    XImage* image = nullptr;
    bool attached = false;
    SDL_Surface* surface = nullptr;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    Picture picture = 0;
    int width = 0, height = 0;
    SDL_Rect scaledTo{};  // the target the picture's transform is for

    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() {
        release();
        if (windowPicture) XRenderFreePicture(display, windowPicture);
        if (display) XCloseDisplay(display);  // the server lets go of the segment with it
    }

    void release() {
        if (picture) XRenderFreePicture(display, picture);
        if (gc) XFreeGC(display, gc);
        if (pixmap) XFreePixmap(display, pixmap);
        if (surface) SDL_FreeSurface(surface);
        if (attached) XShmDetach(display, &segment);
        if (image) {
            image->data = nullptr;  // the segment is not the image's to free
            XDestroyImage(image);
        }
        if (segment.shmaddr) shmdt(segment.shmaddr);
        if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
        segment = {0, -1, nullptr, False};
        image = nullptr;
        attached = false;
        surface = nullptr;
        pixmap = 0;
        gc = nullptr;
        picture = 0;
        width = height = 0;
        scaledTo = {};
    }

    bool make(int w, int h) {
        image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment, unsigned(w),
                                unsigned(h));
        if (!image || image->bits_per_pixel != 32 || image->byte_order != ourByteOrder)
            return false;
        // Only this user may attach: the server runs as this user or as root.
        segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(h),
                               IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        void* at = shmat(segment.shmid, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) return false;
        segment.shmaddr = image->data = static_cast<char*>(at);
        segment.readOnly = True;
        attached = XShmAttach(display, &segment) != 0;
        surface = SDL_CreateRGBSurfaceWithFormatFrom(at, w, h, 32, image->bytes_per_line,
                                                     SDL_PIXELFORMAT_RGB888);
        pixmap = XCreatePixmap(display, window, unsigned(w), unsigned(h), 24);
        gc = XCreateGC(display, pixmap, 0, nullptr);
        picture = XRenderCreatePicture(
            display, pixmap, XRenderFindStandardFormat(display, PictStandardRGB24), 0, nullptr);
        XRenderSetPictureFilter(display, picture, FilterNearest, nullptr, 0);
        width = w;
        height = h;
        return attached && surface;
    }

    void takeCompletions() {
        while (pending > 0 && XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == completion) --pending;
        }
    }

    // Each window pixel shows the picture pixel under its centre (to the server's fixed-point
    // precision: a centre within a hair of a pixel edge may fall on either side).
    void scaleTo(const SDL_Rect& target) {
        auto scale = [](int from, int to) { return XFixed(std::lround(65536.0 * from / to)); };
        XTransform t{{{scale(width, target.w), 0, 0},
                      {0, scale(height, target.h), 0},
                      {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(display, picture, &t);
        scaledTo = target;
    }
};

std::unique_ptr<ServerPicture> ServerPicture::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<Server>();
    x->display = XOpenDisplay(DisplayString(info.info.x11.display));
    int eventBase = 0, errorBase = 0;
    if (!x->display || !XShmQueryExtension(x->display) ||
        !XRenderQueryExtension(x->display, &eventBase, &errorBase))
        return nullptr;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x->display, info.info.x11.window, &a) || !a.visual) return nullptr;
    const XRenderPictFormat* format = XRenderFindVisualFormat(x->display, a.visual);
    XVisualInfo v{};
    const int screen = XScreenNumberOfScreen(a.screen);
    if (!format || !(XMatchVisualInfo(x->display, screen, 24, TrueColor, &v) ||
                     XMatchVisualInfo(x->display, screen, 24, DirectColor, &v)))
        return nullptr;
    x->window = info.info.x11.window;
    x->visual = v.visual;
    x->windowPicture = XRenderCreatePicture(x->display, x->window, format, 0, nullptr);
    x->completion = XShmGetEventBase(x->display) + ShmCompletion;
    auto server = std::make_unique<ServerPicture>(Private{});
    server->x_ = std::move(x);
    return server;
}

ServerPicture::ServerPicture(Private) {}
ServerPicture::~ServerPicture() = default;

SDL_Surface* ServerPicture::pixels(int w, int h) {
    Server& x = *x_;
    if (w <= 0 || h <= 0) return nullptr;
    if (w == x.width && h == x.height) {
        x.takeCompletions();
        if (x.pending > 0) settle();
        return x.surface;
    }
    settle();
    x.release();
    // A server that cannot reach our memory (on another machine, say) refuses the attach;
    // the round trip tells.
    refused = false;
    auto* const before = XSetErrorHandler(trapError);
    const bool made = x.make(w, h);
    XSync(x.display, False);
    XSetErrorHandler(before);
    if (x.segment.shmid >= 0) {  // gone once both sides let go of it
        shmctl(x.segment.shmid, IPC_RMID, nullptr);
        x.segment.shmid = -1;
    }
    if (!made || refused) {
        x.release();
        return nullptr;
    }
    return x.surface;
}

void ServerPicture::handOver(int first, int last) {
    Server& x = *x_;
    XShmPutImage(x.display, x.pixmap, x.gc, x.image, 0, first, 0, first, unsigned(x.width),
                 unsigned(last - first), True);
    ++x.pending;
    x.unsettled = true;
}

void ServerPicture::show(const SDL_Rect& target, std::span<const SDL_Rect> bands,
                         std::span<const SDL_Rect> black) {
    Server& x = *x_;
    if (target.w <= 0 || target.h <= 0) return;
    if (!SDL_RectEquals(&target, &x.scaledTo)) x.scaleTo(target);
    if (!black.empty()) {
        std::vector<XRectangle> rects;
        for (const SDL_Rect& r : black)
            rects.push_back({short(r.x), short(r.y), static_cast<unsigned short>(r.w),
                             static_cast<unsigned short>(r.h)});
        const XRenderColor colour{0, 0, 0, 0xFFFF};
        XRenderFillRectangles(x.display, PictOpSrc, x.windowPicture, &colour, rects.data(),
                              int(rects.size()));
    }
    for (const SDL_Rect& band : bands) {
        SDL_Rect r;
        if (SDL_IntersectRect(&band, &target, &r))
            XRenderComposite(x.display, PictOpSrc, x.picture, None, x.windowPicture, r.x - target.x,
                             r.y - target.y, 0, 0, r.x, r.y, unsigned(r.w), unsigned(r.h));
    }
    XFlush(x.display);
    x.unsettled = true;
}

void ServerPicture::settle() {
    Server& x = *x_;
    if (!x.unsettled) return;
    // Once the server has answered, it has done everything asked before.
    XSync(x.display, False);
    x.takeCompletions();
    x.pending = 0;
    x.unsettled = false;
}

}  // namespace platform::window
