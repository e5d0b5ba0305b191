// Driver registration: linked images, and driver files looked for on disk.

#include "platform/graph/registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/graph/detail.h"
#include "platform/graph/kit_state.h"

namespace graph::detail {
namespace {

constexpr std::uintmax_t maxDriverFileSize = 1 << 20;  // far above any driver's size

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
    if (!name) return grFileNotFound;
    namespace fs = std::filesystem;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code ec;
    fs::path found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameNameIgnoringCase(it->path().filename().string(), name)) {
            found = it->path();
            break;
        }
    }
    if (found.empty() || !fs::is_regular_file(found, ec)) return grFileNotFound;
    auto size = fs::file_size(found, ec);
    if (ec || size > maxDriverFileSize) return grInvalidDriver;
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(found, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return grFileNotFound;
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
