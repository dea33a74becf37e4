/*
 * Creates real filesystem entries that are not regular files, describes entries without following
 * links, and runs a writer in a forked child under a file-size limit so that it is either killed
 * or sees its writes fail. makeHostile builds each Hostile kind inside a given folder, and its
 * device cases go through nullDevice, which reuses or makes a device node there. describeEntry is
 * taken before and after a command, and the two texts are compared to show that a name was not
 * replaced. runWithFileSizeLimit returns the raw wait status, which killedByTheLimit then reads.
 */
#include "support/hostile_files.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace merilon::testing {

// The names are indexed by the enumerator's value, so their order must follow the order of
// Hostile's enumerators.
const char* hostileName(Hostile kind) {
  static const char* const kNames[] = {"FIFO",   "device", "link to a device", "socket",
                                       "folder", "loop of links", "name too long"};
  return kNames[static_cast<int>(kind)];
}

namespace {

std::filesystem::path nullDevice(const std::filesystem::path& folder) {
  const auto node = folder / "null.txt";
  // symlink_status does not follow a link, so any entry already at this name is reused, even a
  // dangling link, and a second call in the same folder does not fail.
  if (std::filesystem::exists(std::filesystem::symlink_status(node))) return node;
  // Only root can make a device node. For anyone else, or if mknod fails, the system's own null
  // device is returned.
  if (::geteuid() == 0 && ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return node;
  return "/dev/null";
}

}  // namespace

std::filesystem::path makeHostile(const std::filesystem::path& folder, Hostile kind) {
  namespace fs = std::filesystem;
  switch (kind) {
    case Hostile::Fifo: {
      const auto name = folder / "potok.txt";
      ::mkfifo(name.c_str(), 0600);
      return name;
    }
    case Hostile::Device:
      return nullDevice(folder);
    case Hostile::DeviceLink: {
      const auto name = folder / "urzadzenie.txt";
      // The link's target is a device: either the node in the folder or the system's, as
      // nullDevice decided.
      fs::create_symlink(nullDevice(folder), name);
      return name;
    }
    case Hostile::Socket: {
      const auto name = folder / "gniazdo.txt";
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // At most one byte less than the buffer is copied, and the value-initialised address
      // supplies the terminating zero.
      std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(fd);
      return name;
    }
    case Hostile::Folder: {
      const auto name = folder / "folder.txt";
      fs::create_directory(name);
      return name;
    }
    case Hostile::LinkLoop: {
      // Both targets are relative and resolve inside the folder, so each link points at the other
      // and any lookup through them loops.
      fs::create_symlink("petla2.txt", folder / "petla1.txt");
      fs::create_symlink("petla1.txt", folder / "petla2.txt");
      return folder / "petla1.txt";
    }
    case Hostile::LongName:
      // Only a name is returned and nothing is created: its last component is 300 'n's plus
      // ".txt", 304 characters in all.
      return folder / (std::string(300, 'n') + ".txt");
  }
  // Every enumerator returns inside the switch, so this line is reached only for a value outside
  // the enum.
  return {};
}

std::string describeEntry(const std::filesystem::path& name) {
  struct stat st {};
  // lstat describes the link itself, not its target, so a link that was replaced by a regular file
  // shows up as a change.
  if (::lstat(name.c_str(), &st) != 0) return "missing";
  // Only the type bits are kept, so a change of permissions alone does not change the description.
  std::string text = std::to_string(st.st_mode & S_IFMT);
  if (S_ISLNK(st.st_mode)) text += " -> " + std::filesystem::read_symlink(name).string();
  // A character device also records its device number, so swapping in a different device is
  // detected.
  if (S_ISCHR(st.st_mode)) text += " rdev " + std::to_string(st.st_rdev);
  return text;
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  // Sorting removes the dependence on directory_iterator's unspecified order, so two listings can
  // be compared for equality.
  std::sort(names.begin(), names.end());
  return names;
}

int runWithFileSizeLimit(std::uintmax_t limit, Fault fault, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Core dumps are switched off, so a child killed by SIGXFSZ leaves no core file behind.
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // The soft and hard limits are equal, so the child cannot raise its own limit again.
    rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_FSIZE, &size);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the child;
    // this is how DiskFull is imitated.
    std::signal(SIGXFSZ, fault == Fault::Killed ? SIG_DFL : SIG_IGN);
    ::_exit(work());
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return status;
}

bool killedByTheLimit(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ; }

}  // namespace merilon::testing
