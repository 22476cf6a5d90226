// The books tool on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "books/books.h"

int main(int argc, char** argv) {
  // The tool writes only through the streams: their own buffers, not the C
  // library's, keep a journal of a million records fast.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return tb::RunBooks(args, std::cout, std::cerr);
}
