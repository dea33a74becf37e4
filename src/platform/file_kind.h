// What a file name stands for, found without opening it, and the one check every input and
// output goes through: the program reads and writes regular files only. Opening a FIFO waits
// for a writer for ever, a device never ends, and replacing a device node or a folder with a
// regular file destroys something that was never the user's data.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace merilon {

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Other, Unreachable };

// The kind of what `name` stands for, links followed. Unreachable when the name cannot be looked
// up (a loop of links, a name longer than the system allows, a part of the path that is no
// folder); `error` then holds the system's reason.
FileKind fileKindOf(const std::filesystem::path& name, std::string& error);

// Why `name` is no file the program may read or write: empty for a regular file, a link to one,
// or a name not (yet) there. Otherwise what follows the name in a message ("nie jest zwykłym
// plikiem, lecz potokiem (FIFO)"; "jest niedostępny (REASON)" when the name cannot be looked up).
std::string irregularFileReason(const std::filesystem::path& name);

// Opens `name` for reading only when it is a regular file: a FIFO is not waited on, a device is
// not read. Null with the reason in `error` otherwise.
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
FileHandle openRegularFile(const std::filesystem::path& name, std::string& error);

// The file a link points to, following a chain of links; the name itself when it is no link.
// False with the reason as irregularFileReason gives it when the chain does not end (a loop) or
// cannot be read.
bool followLinks(const std::filesystem::path& name, std::filesystem::path& target,
                 std::string& error);

}  // namespace merilon
