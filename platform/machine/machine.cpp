#include "platform/machine/machine.h"

#include "platform/console/console.h"
#include "platform/speaker/speaker.h"

namespace platform {

Machine::Machine(std::unique_ptr<Host> host, MachineSetup setup) {
    setHost(std::move(host));
    keyQueue().clear();
    graph::resetKit();
    graph::setAdapter(setup.adapter);
    console::start(setup.textMode);
    speaker::start(std::move(setup.soundFile));
}

// The kit is left as the program left it: what a page shows at the end stays there. The next
// start resets it.
Machine::~Machine() {
    setHost(nullptr);
    keyQueue().clear();
}

}  // namespace platform
