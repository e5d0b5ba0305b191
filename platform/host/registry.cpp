#include <stdexcept>

#include "platform/host/host.h"

namespace platform {

namespace {

// What the modules reach before a host is set: what they tell it goes nowhere, and anything
// that needs time, input or a screen fails loudly rather than being faked.
class NoHost final : public Host {
public:
    Clock& clock() override { missing(); }
    void poll() override { missing(); }
    void waitInput() override { missing(); }
    void waitUntil(Millis) override { missing(); }
    bool openGraphics(const Surface&) override { missing(); }
    void closeGraphics() override {}

private:
    [[noreturn]] static void missing() {
        throw std::logic_error("the machine has no host: nothing was started");
    }
};

struct Registry {
    NoHost none;
    std::unique_ptr<Host> host;
    KeyQueue keys;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Host& host() {
    Registry& r = registry();
    return r.host ? *r.host : r.none;
}

void setHost(std::unique_ptr<Host> h) { registry().host = std::move(h); }

KeyQueue& keyQueue() { return registry().keys; }

}  // namespace platform
