/*
 * Starts an X server for the tests and acts on it from outside the program under test. The
 * constructor puts the server's display number into DISPLAY, and the helpers below find the server
 * through that variable, so it has to be set before they are called. Each Xlib helper opens a
 * connection of its own and closes it on return.
 */
#include "xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

Xvfb::Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // The descriptor stays open across exec, so its number means the same pipe in the server.
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: the server takes a free display number and writes it there when ready.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset", "-br", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a child that fails to start gives end of file at once;
    // ten seconds without a byte also end the loop. A server that writes "99" and a newline
    // becomes ":99".
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
    // After a failed fork pid_ is -1, and kill would then signal every process it may.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

namespace {

// The next number of a PPM header, past blanks and # comments.
bool headerNumber(FILE* f, int& value) {
    int c = std::fgetc(f);
    while (c == '#' || std::isspace(c)) {
        if (c == '#')
            while (c != '\n' && c != EOF) c = std::fgetc(f);
        // After a comment, this reads the first character of the next line.
        c = std::fgetc(f);
    }
    if (!std::isdigit(c)) return false;
    value = 0;
    for (; std::isdigit(c); c = std::fgetc(f)) value = value * 10 + (c - '0');
    return true;  // the one blank after the number is consumed
}

}  // namespace

std::optional<Screenshot> takeScreenshot() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen("xwd -root -silent | convert xwd:- -depth 8 ppm:-", "r"), ::pclose);
    if (!pipe) return std::nullopt;
    Screenshot s;
    int maxValue = 0;
    // The operands read the header in file order: magic, width, height, maximum. A maximum of 255
    // means one byte per sample.
    if (std::fgetc(pipe.get()) != 'P' || std::fgetc(pipe.get()) != '6' ||
        !headerNumber(pipe.get(), s.width) || !headerNumber(pipe.get(), s.height) ||
        !headerNumber(pipe.get(), maxValue) || maxValue != 255)
        return std::nullopt;
    // Three bytes per pixel: 1024x768 needs 2359296, and a shorter stream is rejected.
    s.rgb.resize(3 * static_cast<std::size_t>(s.width) * s.height);
    if (std::fread(s.rgb.data(), 1, s.rgb.size(), pipe.get()) != s.rgb.size()) return std::nullopt;
    return s;
}

namespace {

struct XConnection {
    Display* display = XOpenDisplay(nullptr);
    ~XConnection() {
        if (display) XCloseDisplay(display);
    }
};

// Depth first, a window before its children; the title must match exactly, and 0 means none did.
Window search(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = search(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

unsigned long findWindow(const std::string& title) {
    XConnection x;
    return x.display ? search(x.display, DefaultRootWindow(x.display), title) : 0;
}

// True means the request was sent, not that the window has closed.
bool askToClose(unsigned long window) {
    XConnection x;
    if (!x.display) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x.display, window, False, NoEventMask, &e) != 0;
    // Waits until the server has processed the event before the connection closes.
    XSync(x.display, False);
    return sent;
}

bool focusNothing() {
    XConnection x;
    if (!x.display) return false;
    // With the focus on None, the server discards keystrokes until a window gets the focus again.
    XSetInputFocus(x.display, None, RevertToNone, CurrentTime);
    XSync(x.display, False);
    return true;
}

bool xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}
