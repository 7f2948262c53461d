// Loading bitmaps by name: from the embedded resources, or from a file when asked, optionally
// scaled to a requested size in the bitmap's own layout.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/PictureCodec.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Resources.h"
#include "platform/win/FileNames.h"

namespace {

std::unique_ptr<gdi::BitmapObject> ReadFile(const std::string& name) {
  const std::string path = win::ResolveFileName(name);
  std::error_code error;
  // Only regular files: a folder, a device or a pipe is no bitmap (and might never end).
  if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
    return nullptr;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::vector<uint8_t> bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return nullptr;
  }
  if (file.bad()) return nullptr;
  return gdi::ReadPicture(bytes.data(), bytes.size(), nullptr);
}

}  // namespace

HANDLE LoadImage(HINSTANCE /*instance*/, const char* name, UINT type, int cx, int cy, UINT flags) {
  if (name == nullptr || type != IMAGE_BITMAP || cx < 0 || cy < 0) return nullptr;
  std::unique_ptr<gdi::BitmapObject> bitmap;
  if ((flags & LR_LOADFROMFILE) != 0) {
    bitmap = ReadFile(name);
  } else {
    // Resources only, as the original: the caller retries with LR_LOADFROMFILE itself.
    const gdi::Resource resource = gdi::FindResource(name);
    if (resource.data != nullptr) bitmap = gdi::ReadPicture(resource.data, resource.size, nullptr);
  }
  if (bitmap == nullptr) return nullptr;

  const int width = cx == 0 ? bitmap->width : cx;
  const int height = cy == 0 ? bitmap->height : cy;
  if (width != bitmap->width || height != bitmap->height) {
    auto scaled = gdi::MakeBitmap(width, height, bitmap->topDown, gdi::LayoutOf(*bitmap));
    if (scaled == nullptr) return nullptr;
    gdi::StretchPixels(scaled->View(), 0, 0, width, height, bitmap->View(), 0, 0, bitmap->width,
                       bitmap->height);
    bitmap = std::move(scaled);
  }
  return static_cast<HANDLE>(bitmap.release());
}
