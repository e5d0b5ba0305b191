#include "platform/host/host.h"

#ifdef __EMSCRIPTEN__
#include "platform/host/web/web_host.h"
#else
#include "platform/host/headless/headless_host.h"
#include "platform/host/settings.h"
#endif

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
#ifdef __EMSCRIPTEN__
    if (!r.host) r.host = makeWebHost();
#else
    if (!r.host) r.host = makeHeadlessHost(settings());
#endif
    return *r.host;
}

void setHost(std::unique_ptr<Host> h) { registry().host = std::move(h); }

const Surface* currentSurface() { return registry().surface; }
void setCurrentSurface(const Surface* s) { registry().surface = s; }

}  // namespace platform
