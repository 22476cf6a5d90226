// Shared pieces of the fuzz targets: a private data directory made once per
// process, and a reader that splits one input into several files.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tb::fuzz {

// A directory for the data files of one fuzzing process, removed at exit.
inline const std::string& DataDir() {
  static const std::string dir = [] {
    // In memory where the machine has it: a disk file truncated and written
    // again for every input is flushed by the file system each time.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/tallybook-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string removed_at_exit;
    removed_at_exit = pattern;
    std::atexit([] {
      if (DIR* d = opendir(removed_at_exit.c_str())) {
        while (dirent* entry = readdir(d)) {
          std::string name = entry->d_name;
          if (name != "." && name != "..") unlink((removed_at_exit + "/" + name).c_str());
        }
        closedir(d);
      }
      rmdir(removed_at_exit.c_str());
    });
    return pattern;
  }();
  return dir;
}

// Replaces the file's contents with the bytes.
inline void WriteFile(std::string_view name, std::string_view bytes) {
  const std::string path = DataDir() + "/" + std::string(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  ::close(fd);
}

inline void RemoveFile(std::string_view name) { ::unlink((DataDir() + "/" + std::string(name)).c_str()); }

inline std::string ReadFile(std::string_view name) {
  const std::string path = DataDir() + "/" + std::string(name);
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<size_t>(got));
  ::close(fd);
  return bytes;
}

// Cuts one fuzz input into pieces at a separator line, so that a single
// input can stand for several files (a missing piece is an empty file).
class Pieces {
 public:
  Pieces(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  std::string_view Next() {
    static constexpr std::string_view kSeparator = "\n--\n";
    size_t at = rest_.find(kSeparator);
    std::string_view piece = rest_.substr(0, at);
    rest_ = at == std::string_view::npos ? std::string_view() : rest_.substr(at + kSeparator.size());
    return piece;
  }

 private:
  std::string_view rest_;
};

// Stops the fuzzer with a message when a property does not hold.
#define TB_FUZZ_CHECK(condition)                                                         \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

}  // namespace tb::fuzz
