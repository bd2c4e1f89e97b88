// Real files for tests on every system: a temporary folder removed with
// everything in it, whole-file reads and writes, and the temporary files the
// services left. Paths are the core's: native bytes on POSIX, UTF-8 on
// Windows, joined with the platform's separator.
//   TempFolder dir;
//   WriteFile(dir / "a.html", "<HEAD>");
//   ReadFile(dir / "a.html") == "<HEAD>"
#pragma once

#ifndef _WIN32
#include <stdlib.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "files/Paths.h"
#include "files/TemporaryName.h"

namespace test_support {

namespace fs = std::filesystem;

// A core path as a filesystem path, and back.
inline fs::path NativePath(const std::string& path) { return files::ToFilesystemPath(path); }
inline std::string CorePath(const fs::path& path) { return files::FromFilesystemPath(path); }

// A fresh folder under `base` (default: the system's temporary folder).
class TempFolder {
 public:
  explicit TempFolder(const std::string& base = CorePath(fs::temp_directory_path())) {
    std::string stem = files::EnsureTrailingSeparator(base) + "karvelo-test-";
#ifdef _WIN32
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::string candidate = stem + std::to_string(random());
      std::error_code error;
      if (fs::create_directory(NativePath(candidate), error)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a folder in " + base);
#else
    stem += "XXXXXX";
    if (!::mkdtemp(stem.data())) throw std::runtime_error("mkdtemp failed in " + base);
    path_ = stem;
#endif
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
#ifdef _WIN32
    // Windows refuses to delete read-only files.
    for (auto it = fs::recursive_directory_iterator(NativePath(path_), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
#endif
    fs::remove_all(NativePath(path_), ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const {
    return path_ + files::kPathSeparator + name;
  }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names of everything in `folder`, as core paths' file names.
inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(NativePath(folder)))
    names.push_back(CorePath(entry.path().filename()));
  return names;
}

// Names of the temporary files the services left in `folder`.
inline std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& name : NamesIn(folder)) {
    if (files::IsTemporaryFileName(name)) found.push_back(name);
  }
  return found;
}

}  // namespace test_support
