// File names as the original platform treats them: an exact name is used as it is; when it is
// missing, a file whose name differs only in letter case is taken instead.
#pragma once

#include <string>

namespace win {

// The path to open for name: name itself if it exists, else the first entry of its folder whose
// name matches without regard to ASCII case, else name unchanged.
std::string ResolveFileName(const std::string& name);

}  // namespace win
