// Storing finished pictures as BMP files in their layouts, through the platform's bitmaps.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/Strip.h"
#include "platform/gdi/GdiObjects.h"

namespace assets {

// The strip as a bitmap in its layout: an 8-bit palette with the key as entry 0, 16 bits with
// 5-6-5 masks, or plain 24 or 32 bits. Rows bottom-up, as BMP files usually keep them.
std::unique_ptr<gdi::BitmapObject> ToBitmap(const Strip& strip);

// Writes every strip as folder/<name>, making the folder when it is missing. False with the
// reason in *error at the first failure.
bool WriteStrips(const std::vector<Strip>& strips, const std::filesystem::path& folder,
                 std::string* error);

}  // namespace assets
