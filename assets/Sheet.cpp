// The contact sheet: files read back with the platform's BMP reader, keyed by their top-left
// colour as the game keys them, laid out in rows.
#include "assets/Sheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>

#include "platform/gdi/BmpCodec.h"
#include "platform/host/HeadlessHost.h"

namespace assets {
namespace {

// Reads each strip's file back from disk, swaps its key colour for a backdrop and packs the
// results into rows of one PNG. WriteContactSheet drives the work: Load gives a bitmap, Keyed
// copies it into an Image, and Turned makes rotated copies of a turning strip's first frame. Sheet
// fixes an image's place as soon as it is put and keeps its own copy, so the order of the calls is
// the order on the page. Write comes last, because the output's size follows from what was placed
// before it.
constexpr uint32_t kSpace = 0x000000;
constexpr uint32_t kGrey = 0x505060;
constexpr int kGap = 8;
constexpr int kRowWidth = 1400;

// Pixels as 0x00RRGGBB with a flag for the key.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  std::vector<bool> key;
};

// On failure the path goes in front of the text error holds after the read, so the message names
// the file.
std::unique_ptr<gdi::BitmapObject> Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto bitmap = gdi::ReadBmp(bytes.data(), bytes.size(), error);
  if (!bitmap && error) *error = path.string() + ": " + *error;
  return bitmap;
}

// The key is taken from the corner of the whole bitmap, not of the frame, so it stays the same for
// a frame that starts at left > 0.
Image Keyed(gdi::BitmapObject& bitmap, int left, int width) {
  const gdi::PixelBuffer view = bitmap.View();
  const COLORREF key = gdi::GetColor(view, 0, 0);
  Image image{width, bitmap.height, {}, {}};
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const COLORREF c = gdi::GetColor(view, x, y);
      // A COLORREF has red in its low byte, so red and blue change places: 0x0A0403 becomes
      // 0x03040A.
      image.rgb.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
      image.key.push_back(c == key);
    }
  }
  return image;
}

// The frame turned as the game turns it: every pixel sent forward about the centre pixel and
// copied once more to its left, into a frame of the key.
Image Turned(const Image& frame, int degrees) {
  Image out{frame.width, frame.height, std::vector<uint32_t>(frame.rgb.size(), 0),
            std::vector<bool>(frame.key.size(), true)};
  const double a = degrees * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  const int cx = frame.width / 2, cy = frame.height / 2;
  for (int x = frame.width - 1; x >= 0; --x) {
    for (int y = frame.height - 1; y >= 0; --y) {
      const int dx = x - cx, dy = y - cy;
      const int u = cx + static_cast<int>(std::nearbyint(dx * c - dy * s));
      const int v = cy + static_cast<int>(std::nearbyint(dx * s + dy * c));
      if (u < 0 || v < 0 || u >= frame.width || v >= frame.height) continue;
      const size_t from = static_cast<size_t>(y * frame.width + x);
      // Rounding can leave holes between neighbouring targets, and the extra copy at u - 1 fills
      // many of them. Later pixels overwrite earlier ones, so the loop order matters: with x
      // running down, a turn of 0 degrees replaces each extra copy by the proper pixel.
      for (int w : {u, u - 1}) {
        if (w < 0) continue;
        const size_t to = static_cast<size_t>(v * frame.width + w);
        out.rgb[to] = frame.rgb[from];
        out.key[to] = frame.key[from];
      }
    }
  }
  return out;
}

class Sheet {
 public:
  void Put(const Image& image, uint32_t backdrop) {
    // An image wider than a row is still placed, alone at x_ = 0. Images 300 wide land at 0, 308,
    // 616 and 924; a fifth would end at 1532, so it starts a new row.
    if (x_ > 0 && x_ + image.width > kRowWidth) NewRow();
    items_.push_back({image, backdrop, x_, y_});
    x_ += image.width + kGap;
    rowHeight_ = std::max(rowHeight_, image.height);
    width_ = std::max(width_, x_);
  }
  void NewRow() {
    // Does nothing on an empty row, so repeated calls leave no blank band.
    if (x_ == 0) return;
    y_ += rowHeight_ + kGap;
    x_ = 0;
    rowHeight_ = 0;
  }
  bool Write(const std::filesystem::path& png, int scale) const {
    const int height = y_ + rowHeight_ + kGap;
    const int w = width_ * scale, h = height * scale;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0x202028);
    for (const Item& item : items_) {
      for (int y = 0; y < item.image.height * scale; ++y) {
        for (int x = 0; x < item.image.width * scale; ++x) {
          // Places are kept unscaled and multiplied here. At scale 3, output columns 0 to 2 of an
          // image all read its source column 0.
          const size_t from = static_cast<size_t>((y / scale) * item.image.width + x / scale);
          const size_t to = static_cast<size_t>((item.y * scale + y) * w + item.x * scale + x);
          pixels[to] = item.image.key[from] ? item.backdrop : item.image.rgb[from];
        }
      }
    }
    return host::WritePng(png.string(), pixels.data(), w, h, w);
  }

 private:
  struct Item {
    Image image;
    uint32_t backdrop;
    int x, y;
  };
  std::vector<Item> items_;
  int x_ = 0, y_ = 0, rowHeight_ = 0, width_ = 0;
};

}  // namespace

bool WriteContactSheet(const std::vector<Strip>& strips, const std::filesystem::path& folder,
                       const std::filesystem::path& png, int scale, std::string* error) {
  Sheet sheet;
  for (const Strip& strip : strips) {
    const auto bitmap = Load(folder / strip.name, error);
    if (!bitmap) return false;
    const Image whole = Keyed(*bitmap, 0, bitmap->width);
    sheet.Put(whole, kSpace);
    sheet.Put(whole, kGrey);
    if (strip.turns) {
      // A turning strip needs frames of at least 1, since it divides the width.
      const int frameWidth = bitmap->width / strip.frames;
      const Image first = Keyed(*bitmap, 0, frameWidth);
      for (int degrees = 30; degrees < 360; degrees += 45)
        sheet.Put(Turned(first, degrees), kSpace);
    }
    if (strip.turns || bitmap->width > 200) sheet.NewRow();
  }
  // A scale below 1 counts as 1, as Write sizes its buffer by it.
  if (!sheet.Write(png, std::max(scale, 1))) {
    if (error) *error = "cannot write " + png.string();
    return false;
  }
  return true;
}

}  // namespace assets
