// Names that are no regular files (a FIFO, a device node, a link to one, a socket, a folder, a
// loop of links, a name too long) and the faults a writer must survive (killed half-way, a full
// disk), made for real.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace merilon::testing {

enum class Hostile { Fifo, Device, DeviceLink, Socket, Folder, LinkLoop, LongName };

inline constexpr Hostile kEveryHostile[] = {Hostile::Fifo,    Hostile::Device, Hostile::DeviceLink,
                                            Hostile::Socket,  Hostile::Folder, Hostile::LinkLoop,
                                            Hostile::LongName};

const char* hostileName(Hostile kind);

// Makes `kind` in `folder` and returns its name. The device is a null device node made in the
// folder (as root), else the system's /dev/null: a faulty writer run as root can then replace
// nothing outside the folder.
std::filesystem::path makeHostile(const std::filesystem::path& folder, Hostile kind);

// What a name is without following it (its type, and where a link points), to see that nothing
// was replaced.
std::string describeEntry(const std::filesystem::path& name);

// The names in a folder, sorted.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

enum class Fault { Killed, DiskFull };

// Runs `work` in a child process whose files may not grow beyond `limit` bytes. With Killed the
// first write past the limit kills the child (SIGXFSZ), half-way through its output; with DiskFull
// that write fails as on a full disk. The child exits with what `work` returns; the result is the
// raw wait status.
int runWithFileSizeLimit(std::uintmax_t limit, Fault fault, const std::function<int()>& work);

// True when the child of runWithFileSizeLimit was killed by its write past the limit.
bool killedByTheLimit(int status);

}  // namespace merilon::testing
