// layer_check ROOT: every #include below ROOT against the layer rule; prints each violation as
// file:line and fails when there is one.
#include <cstdio>

#include "tests/layers/LayerRules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layer_check ROOT\n");
    return 2;
  }
  const std::vector<layers::Violation> found = layers::CheckTree(argv[1]);
  for (const layers::Violation& v : found) {
    std::printf("%s:%d: #include %s: %s\n", v.file.c_str(), v.line, v.include.c_str(),
                v.reason.c_str());
  }
  if (!found.empty()) {
    std::printf("%zu includes break the layer rule (see docs/ARCHITECTURE.md)\n", found.size());
    return 1;
  }
  std::printf("every include keeps to the layer rule\n");
  return 0;
}
