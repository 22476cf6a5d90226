// A library opened by its soname only when a command first needs it: every
// other command starts without mapping it and all it brings with it.
#pragma once

#include <cstring>
#include <string>

namespace tb::books {

class SharedLibrary {
 public:
  // Opens the library (once loaded it stays for the process: libofx and
  // cairo keep state of their own that outlives one use). Not Ok, with the
  // problem said, when it cannot be opened.
  explicit SharedLibrary(const std::string& soname);
  bool Ok() const { return problem_.empty(); }
  // "libofx.so.7 cannot be loaded (...)" and the like.
  const std::string& Problem() const { return problem_; }

  // The symbol's address in `address` (a function or a variable of the
  // library); a missing one leaves the library not Ok.
  template <typename T>
  void Find(const char* name, T*& address) {
    static_assert(sizeof(T*) == sizeof(void*));
    void* const found = Lookup(name);
    std::memcpy(&address, &found, sizeof found);
  }

 private:
  void* Lookup(const char* name);
  std::string soname_;
  void* handle_ = nullptr;
  std::string problem_;
};

// While one lives, the library of `soname` is opened by `instead`: the
// tests point a loader at a library that is not there.
class SonameForTests {
 public:
  SonameForTests(std::string soname, std::string instead);
  ~SonameForTests();
  SonameForTests(const SonameForTests&) = delete;
  SonameForTests& operator=(const SonameForTests&) = delete;

 private:
  std::string soname_;
};

}  // namespace tb::books
