// The icon's PNG files, in the sizes desktops ask an icon theme for.
#pragma once

#include <filesystem>
#include <string>

namespace assets {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Writes korvane-N.png (N x N, with transparency) into folder for every size; false with the
// reason in *error.
bool WriteIcons(const std::filesystem::path& folder, std::string* error);

}  // namespace assets
