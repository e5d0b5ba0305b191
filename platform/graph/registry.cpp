// Driver registration: linked images, and driver files looked for on disk.

#include "platform/graph/registry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/files/files.h"
#include "platform/graph/detail.h"
#include "platform/graph/kit_state.h"

namespace graph::detail {
namespace {

// Makes drivers known to initGraph by filling the Kit's registered table. A linked image goes
// straight to installDriverImage, while loadDriverFile finds and reads a file first and then sends
// its bytes through the same validation. One image can carry mode tables for several drivers, and
// each table replaces what was registered under its number.
constexpr std::size_t maxDriverFileSize = 1 << 20;  // far above any driver's size

// Passing both ends of both names makes a difference in length a mismatch, so a mere prefix does
// not match. The casts matter because toupper is undefined for negative values, which plain char
// can give for bytes above 127.
bool sameNameIgnoringCase(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) {
                          return std::toupper((unsigned char)x) == std::toupper((unsigned char)y);
                      });
}

}  // namespace

int installDriverImage(std::span<const std::uint8_t> image) {
    int number = validateImage(image, "LDRV", grInvalidDriver);
    if (number < 0) return number;
    auto entries = parseDriverData(imageData(image));
    // The number in the header has to be among the drivers the data describes. This is settled
    // before anything is stored, so a rejected image leaves the table as it was.
    bool served = entries && std::any_of(entries->begin(), entries->end(),
                                         [&](const DriverEntry& e) { return e.driver == number; });
    if (!served) {
        setResult(grInvalidDriver);
        return grInvalidDriver;
    }
    for (auto& e : *entries) kit().registered[std::size_t(e.driver)] = std::move(e.modes);
    return number;
}

int loadDriverFile(int driver, std::string_view folder) {
    const char* name = driverFileName(driver);
    // Only returned, not recorded as the result; initGraph does that through failInit.
    if (!name) return grFileNotFound;
    // Looked up and read beneath the folder's descriptor, without waiting: a FIFO or a device
    // under the driver's name is no driver file.
    std::vector<std::uint8_t> bytes;
    try {
        const files::Fd dir = files::openFolder(std::string(folder));
        const auto names = files::namesIn(dir.get());
        const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return sameNameIgnoringCase(n, name);
        });
        if (found == names.end()) return grFileNotFound;
        bytes = files::readFile(dir.get(), *found, maxDriverFileSize);
    } catch (const files::FileError& e) {
        return e.what() == files::tooLarge ? grInvalidDriver : grFileNotFound;
    }
    // A valid image may serve other drivers than the one asked for. Those stay registered, but the
    // load still fails.
    if (installDriverImage(bytes) < 0 || !kit().registered[std::size_t(driver)])
        return grInvalidDriver;
    return grOk;
}

}  // namespace graph::detail

namespace graph {

int registerBgiDriver(std::span<const std::uint8_t> image) {
    return detail::installDriverImage(image);
}

}  // namespace graph
