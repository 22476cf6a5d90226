#include "books/shared_library.h"

#include <dlfcn.h>

#include <map>
#include <utility>

namespace tb::books {
namespace {

// The tests' replacements, by soname; empty in the programs.
std::map<std::string, std::string>& Replacements() {
  static std::map<std::string, std::string> replacements;
  return replacements;
}

std::string LastError() {
  const char* const error = ::dlerror();
  return error != nullptr ? error : "no reason given";
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& soname) : soname_(soname) {
  const auto replaced = Replacements().find(soname);
  const std::string& opened = replaced != Replacements().end() ? replaced->second : soname;
  // Bound now, so that a library of another version fails here rather than
  // at its first call; its symbols kept to this loader.
  handle_ = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) problem_ = soname_ + " cannot be loaded (" + LastError() + ")";
}

void* SharedLibrary::Lookup(const char* name) {
  if (!Ok()) return nullptr;
  ::dlerror();
  void* const found = ::dlsym(handle_, name);
  if (found == nullptr) problem_ = soname_ + " has no " + name + " (" + LastError() + ")";
  return found;
}

SonameForTests::SonameForTests(std::string soname, std::string instead) : soname_(std::move(soname)) {
  Replacements()[soname_] = std::move(instead);
}

SonameForTests::~SonameForTests() { Replacements().erase(soname_); }

}  // namespace tb::books
