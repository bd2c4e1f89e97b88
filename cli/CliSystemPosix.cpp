/*
 * Answers questions about files and the terminal with POSIX calls, changing nothing on disk. A
 * call that fails becomes the cautious answer: no identity, false, or 80 columns.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/CliSystem.h"
#include "files/Paths.h"

namespace cli {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity(static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino));
}

bool CopyWouldSucceed(const std::string& source, const std::string& target) {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      ::access(source.c_str(), R_OK) != 0)
    return false;
  // lstat does not follow links, so even a dangling link counts as an existing target. Errors
  // other than ENOENT also mean no; ENOENT may come from a missing folder, which the last check
  // catches.
  if (::lstat(target.c_str(), &info) == 0 || errno != ENOENT) return false;
  const std::string folder_part = files::ExtractFileDir(target);
  const std::string folder = folder_part.empty() ? std::string(".") : folder_part;
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(folder.c_str(), W_OK) == 0;
}

std::size_t TerminalColumns(std::FILE* stream) {
  winsize size{};
  // The ioctl fails for a file or pipe, and a width of 0 counts as unknown; Console subtracts 1
  // from the result, which must not wrap below zero.
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool FileHoldsContents(const std::string& path, std::string_view contents) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, before fstat can rule it
  // out.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uint64_t>(info.st_size) == contents.size();
  // One block of at most 1 MiB, not zeroed: a small page needs a small one.
  const std::size_t block_size = same ? std::min(contents.size() + 1, std::size_t{1} << 20) : 0;
  const std::unique_ptr<char[]> block(new char[block_size]);
  std::size_t done = 0;
  while (same) {
    const ssize_t got = ::read(fd, block.get(), block_size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      same = false;
    } else if (got == 0) {
      same = done == contents.size();
      break;
    } else {
      const auto size = static_cast<std::size_t>(got);
      // The size test comes first, so memcmp stays within contents, and done never exceeds its
      // size while the loop runs.
      same = size <= contents.size() - done &&
             std::memcmp(block.get(), contents.data() + done, size) == 0;
      done += size;
    }
  }
  ::close(fd);
  return same;
}

}  // namespace cli
