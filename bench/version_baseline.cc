// The start baseline: a minimal C++ program that prints the books tool's
// version line through iostreams, linked with only what any command of the
// tool needs (the C++ and C libraries).
#include <iostream>

int main() {
  std::cout << "tallybook (TALLYBOOK-PRO) 1.0.0\n";
  return 0;
}
