#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// DOS services over host folders, one function per service. Drives are numbered 0 = A where
// DOS numbers them so (19h, 0Eh) and 0 = default, 1 = A where it does (47h, 4408h, 36h).
// Functions 39h and above return the I/O result code: 0, a DOS error code, or 150 plus the
// critical-error number (150 write-protected, 152 drive not ready).
namespace dos {

using Handle = std::uint16_t;

// DOS error codes and I/O results.
enum : std::uint16_t {
    ok = 0,
    fileNotFound = 2,
    pathNotFound = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidHandle = 6,
    invalidAccessCode = 12,
    invalidDrive = 15,
    noMoreFiles = 18,
    // The language runtime's I/O results, which the installer reports beside DOS's own.
    endOfFile = 100,
    diskFull = 101,
    unassignedName = 102,
    fileNotOpen = 103,
    notOpenForInput = 104,
    notOpenForOutput = 105,
    writeProtected = 150,
    driveNotReady = 152,
};

// File attributes.
enum : std::uint8_t {
    attrReadOnly = 0x01,
    attrHidden = 0x02,
    attrSystem = 0x04,
    attrVolume = 0x08,
    attrDirectory = 0x10,
    attrArchive = 0x20,
    attrAny = 0x3F,  // a search mask that finds every kind of entry
};

// Carry flag and AX, for the services that report that way.
struct Result {
    bool carry = false;
    std::uint16_t ax = 0;
};

struct Version {
    std::uint8_t major = 5;
    std::uint8_t minor = 0;
};

struct Date {
    std::uint16_t year = 1980;
    std::uint8_t month = 1, day = 1, dayOfWeek = 0;  // 0 = Sunday
};

struct Time {
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct DiskFree {
    std::uint16_t sectorsPerCluster = 0xFFFF;  // FFFFh: invalid drive or not ready
    std::uint16_t freeClusters = 0;
    std::uint16_t bytesPerSector = 0;
    std::uint16_t totalClusters = 0;
};

struct FindData {
    std::uint8_t attr = 0;
    std::uint32_t size = 0;
    std::string name;  // 8.3, upper case
};

// A drive letter ('A'..'Z') and the host folder that is its root.
struct DriveSetup {
    char letter;
    std::filesystem::path folder;
};

struct StartSetup {
    std::vector<DriveSetup> drives;
    Version version;
    std::filesystem::path workingFolder;  // the host's current folder
    std::filesystem::path programFile;
};

// Closes every handle, builds the drive table and picks the current drive and directories.
// The seams are kept (a test sets them after or before, as it likes).
void startWith(const StartSetup& setup);

// The default table: A: and B: the program's own folder, C: the home folder.
std::vector<DriveSetup> defaultDrives(const std::filesystem::path& programFile, const char* home);

std::uint8_t getCurrentDrive();               // 19h: 0 = A
std::uint8_t selectDisk(std::uint8_t drive);  // 0Eh: 0 = A; returns the number of drives
Version getVersion();                         // 30h
Date getDate();                               // 2Ah
Time getTime();                               // 2Ch
Result getCurrentDirectory(std::uint8_t drive, std::string& path);  // 47h: no drive, no leading "\"
Result ioctlRemovable(std::uint8_t drive);  // 4408h: AX 0 removable, 1 fixed
DiskFree getDiskFree(std::uint8_t drive);   // 36h

std::uint16_t findFirst(std::string_view path, std::uint8_t attrMask, FindData& found);     // 4Eh
std::uint16_t makeDirectory(std::string_view path);                                         // 39h
std::uint16_t changeDirectory(std::string_view path);                                       // 3Bh
std::uint16_t createFile(std::string_view path, std::uint8_t attr, Handle& handle);         // 3Ch
std::uint16_t openFile(std::string_view path, std::uint8_t access, Handle& handle);         // 3Dh
std::uint16_t readFile(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count);  // 3Fh
std::uint16_t writeFile(Handle handle, std::span<const std::uint8_t> buffer,
                        std::size_t& count);  // 40h
std::uint16_t closeFile(Handle handle);       // 3Eh

// The full DOS path of the running program (DOS 3 and later; empty before).
std::string programPath();

}  // namespace dos
