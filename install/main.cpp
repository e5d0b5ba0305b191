#include "install/installer.h"
#include "platform/dos/dos.h"
#include "platform/host/program.h"

int main() {
    return platform::runProgram(platform::Program::installer, [] {
        dos::start();  // the drive table and the DOS version of the machine settings
        install::main();
    });
}
