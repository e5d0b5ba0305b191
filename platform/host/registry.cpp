#include <stdexcept>

#include "platform/host/host.h"

namespace platform {

namespace {

struct Registry {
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
    if (!r.host) throw std::logic_error("the machine has no host: nothing was started");
    return *r.host;
}

void setHost(std::unique_ptr<Host> h) { registry().host = std::move(h); }

KeyQueue& keyQueue() { return registry().keys; }

}  // namespace platform
