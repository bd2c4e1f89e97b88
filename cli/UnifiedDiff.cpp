#include "cli/UnifiedDiff.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace cli {

namespace {

// A memory file holding `text`, or -1. Not inherited by other children.
int MemoryFile(const char* name, std::string_view text) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) return -1;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(put);
  }
  return fd;
}

}  // namespace

std::string WriteUnifiedDiff(std::FILE* out, std::string_view label, std::string_view old_text,
                             std::string_view new_text) {
  std::fflush(out);
  const int old_fd = MemoryFile("karvelo-alt", old_text);
  const int new_fd = MemoryFile("karvelo-neu", new_text);
  if (old_fd < 0 || new_fd < 0) {
    if (old_fd >= 0) ::close(old_fd);
    if (new_fd >= 0) ::close(new_fd);
    return "Diff nicht möglich: " + std::string(std::strerror(errno));
  }
  // The child sees the memory files as descriptors 3 and 4 (dup2 leaves
  // close-on-exec off on the copies) and writes to `out`.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ::fileno(out), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, old_fd, 3);
  posix_spawn_file_actions_adddup2(&actions, new_fd, 4);
  std::string label_text(label);
  std::vector<char*> argv = {const_cast<char*>("diff"),
                             const_cast<char*>("-u"),
                             const_cast<char*>("-a"),
                             const_cast<char*>("--label"),
                             label_text.data(),
                             const_cast<char*>("--label"),
                             label_text.data(),
                             const_cast<char*>("/dev/fd/3"),
                             const_cast<char*>("/dev/fd/4"),
                             nullptr};
  pid_t pid = 0;
  const int spawn_error = ::posix_spawnp(&pid, "diff", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(old_fd);
  ::close(new_fd);
  if (spawn_error != 0)
    return "Diff nicht möglich: diff lässt sich nicht starten (" +
           std::string(std::strerror(spawn_error)) + ")";
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // diff exits with 0 for equal texts, 1 for different ones, 2 for trouble.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return "Diff nicht möglich: diff ist fehlgeschlagen";
  return {};
}

}  // namespace cli
