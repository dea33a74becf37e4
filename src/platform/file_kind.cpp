#include "platform/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace merilon {
namespace {

FileKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

std::string reasonFor(FileKind kind) {
  switch (kind) {
    case FileKind::Folder:
      return "nie jest zwykłym plikiem, lecz folderem";
    case FileKind::Fifo:
      return "nie jest zwykłym plikiem, lecz potokiem (FIFO)";
    case FileKind::Device:
      return "nie jest zwykłym plikiem, lecz urządzeniem";
    case FileKind::Socket:
      return "nie jest zwykłym plikiem, lecz gniazdem";
    case FileKind::Other:
      return "nie jest zwykłym plikiem";
    case FileKind::Missing:
    case FileKind::Regular:
    case FileKind::Unreachable:
      break;
  }
  return {};
}

std::string unreachable(const std::string& systemReason) {
  return "jest niedostępny (" + systemReason + ")";
}

}  // namespace

FileKind fileKindOf(const std::filesystem::path& name, std::string& error) {
  if (name.empty()) return FileKind::Missing;
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return kindOfMode(st.st_mode);
  // A name not there, or a link to nothing: a file the program may still create.
  if (errno == ENOENT) return FileKind::Missing;
  error = std::strerror(errno);
  return FileKind::Unreachable;
}

std::string irregularFileReason(const std::filesystem::path& name) {
  std::string error;
  const FileKind kind = fileKindOf(name, error);
  return kind == FileKind::Unreachable ? unreachable(error) : reasonFor(kind);
}

FileHandle openRegularFile(const std::filesystem::path& name, std::string& error) {
  FileHandle none(nullptr, &std::fclose);
  // Looked at before opening: opening a device may already do something to it.
  if (std::string reason = irregularFileReason(name); !reason.empty()) {
    error = std::move(reason);
    return none;
  }
  // Not blocking: the name may have become a FIFO since, and opening one would wait.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return none;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = reasonFor(kindOfMode(st.st_mode));
    ::close(fd);
    return none;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    error = std::strerror(errno);
    ::close(fd);
    return none;
  }
  return FileHandle(f, &std::fclose);
}

bool followLinks(const std::filesystem::path& name, std::filesystem::path& target,
                 std::string& error) {
  std::filesystem::path p = name;
  // As many links as the system itself follows; a chain longer than that is a loop to it too.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = unreachable(std::strerror(errno));
        return false;
      }
      target = p;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = p;
      return true;
    }
    std::error_code ec;
    const auto next = std::filesystem::read_symlink(p, ec);
    if (ec) {
      error = unreachable(ec.message());
      return false;
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  error = unreachable(std::strerror(ELOOP));
  return false;
}

}  // namespace merilon
