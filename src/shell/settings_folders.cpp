/*
 * Chooses where each settings file is read from and written to, between the program folder and the
 * user's folder. Both forReading and forWriting go through programFolderWritable, which works out
 * its answer once and keeps it in writable_ (-1 unknown, 0 no, 1 yes).
 */
#include "shell/settings_folders.h"

#include <cstdio>
#include <cstdlib>

#include "points/numeric_helpers.h"
#include "shell/program_folder.h"

namespace merilon {

SettingsFolders::SettingsFolders(std::filesystem::path programFolder,
                                 std::filesystem::path userFolder)
    : programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)) {}

std::filesystem::path SettingsFolders::defaultUserFolder() {
  // XDG_CONFIG_HOME wins over HOME; an empty variable counts as unset, and with neither set the
  // result is an empty path.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "merilon";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "merilon";
  }
  return {};
}

std::filesystem::path SettingsFolders::homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

bool SettingsFolders::programFolderWritable() const {
  // An installed package's folder is never written, whatever its permissions.
  if (writable_ < 0 && isInstalledProgramFolder(programFolder_)) writable_ = 0;
  if (writable_ < 0) {
    // Asking the file system is the only reliable test (permissions, read-only mounts).
    const auto probe = programFolder_ / ".merilon-write-test";
    // The test file is made and removed again; the answer is kept, so later permission changes go
    // unseen.
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    writable_ = f != nullptr;
    if (f) {
      std::fclose(f);
      std::error_code ec;
      std::filesystem::remove(probe, ec);
    }
  }
  return writable_ == 1;
}

std::filesystem::path SettingsFolders::forReading(const std::string& name) const {
  // The user's copy counts only while the program folder is not writable.
  if (!userFolder_.empty() && !programFolderWritable() && fileExists(userFolder_ / name)) {
    return userFolder_ / name;
  }
  return programFolder_ / name;
}

std::filesystem::path SettingsFolders::forWriting(const std::string& name) const {
  // Without a user folder, writes still aim at the program folder.
  if (programFolderWritable() || userFolder_.empty()) return programFolder_ / name;
  std::error_code ec;
  std::filesystem::create_directories(userFolder_, ec);
  return userFolder_ / name;
}

}  // namespace merilon
