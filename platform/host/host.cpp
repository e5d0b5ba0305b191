#include "platform/host/host.h"

#include "platform/host/headless/headless_host.h"
#include "platform/host/settings.h"

namespace platform {

namespace {

struct Registry {
    std::unique_ptr<Host> host;
    const Surface* surface = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Host& host() {
    Registry& r = registry();
    // Until a program sets its host, a headless one serves, so modules run without set-up.
    if (!r.host) r.host = makeHeadlessHost(settings());
    return *r.host;
}

void setHost(std::unique_ptr<Host> h) { registry().host = std::move(h); }

const Surface* currentSurface() { return registry().surface; }
void setCurrentSurface(const Surface* s) { registry().surface = s; }

}  // namespace platform
