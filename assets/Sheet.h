// A contact sheet of written pictures, for looking at them: each file as the game reads it,
// over black space and over grey, and each turning picture at eight headings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/Strip.h"

namespace assets {

// Reads the strips' files back from folder and writes the sheet as a PNG, every pixel scale
// times larger. False with the reason in *error.
bool WriteContactSheet(const std::vector<Strip>& strips, const std::filesystem::path& folder,
                       const std::filesystem::path& png, int scale, std::string* error);

}  // namespace assets
