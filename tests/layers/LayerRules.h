// The layer rule of the tree, checked by reading every #include: a layer includes only the
// layers below it, a platform part's internal headers stay inside that part (and its tests),
// and each third-party library's headers stay in the one layer that uses it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layers {

struct Violation {
  std::string file;  // relative to the root, with '/'
  int line = 0;
  std::string include;
  std::string reason;
};

// Every violation in the C++ sources below root, in file and line order.
std::vector<Violation> CheckTree(const std::filesystem::path& root);

}  // namespace layers
