// Pictures saved RLE-compressed, as paint programs offer for 4 and 8 bits: an RLE8 strip makes
// the sprite its uncompressed twin makes (key, mask, rotation, drawing), and an RLE4 picture
// is the twin's 4-bit bitmap.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

#include "platform/gdi/BmpCodec.h"
#include "tests/engine/SpriteFixture.h"
#include "tests/engine/SurfacePixels.h"

namespace engine_test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream file(name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<uint8_t>& file, size_t at, size_t value) {
  for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The RLE form of an uncompressed bottom-up 8- or 4-bit BMP file, written the way an encoder
// would: runs, absolute runs, deltas over index 0, an end of line where the rest of a row is
// index 0 and an end of bitmap where the rest of the picture is.
std::vector<uint8_t> RleTwin(const std::vector<uint8_t>& plain) {
  auto bitmap = gdi::ReadBmp(plain.data(), plain.size(), nullptr);
  if (bitmap == nullptr || bitmap->topDown || (bitmap->bitCount != 8 && bitmap->bitCount != 4)) {
    ADD_FAILURE() << "not a bottom-up 8- or 4-bit file";
    return {};
  }
  const bool nibbles = bitmap->bitCount == 4;
  const gdi::PixelBuffer view = bitmap->View();
  // Rows in the file's order: row 0 is the bottom one.
  auto at = [&](int x, int row) { return gdi::ReadRaw(view, x, view.height - 1 - row); };
  auto pair = [&](uint32_t a, uint32_t b) { return nibbles ? (a << 4) | b : a; };
  std::vector<uint8_t> stream;
  auto emit = [&](std::initializer_list<uint32_t> bytes) {
    for (const uint32_t b : bytes) stream.push_back(static_cast<uint8_t>(b));
  };
  int lastRow = -1;  // the last row holding a pixel other than index 0
  for (int row = 0; row < view.height; ++row) {
    for (int x = 0; x < view.width; ++x) {
      if (at(x, row) != 0) lastRow = row;
    }
  }
  for (int row = 0; row <= lastRow; ++row) {
    for (int x = 0; x < view.width;) {
      const uint32_t v = at(x, row);
      int same = 1;
      while (x + same < view.width && same < 255 && at(x + same, row) == v) ++same;
      if (v == 0 && x + same == view.width) break;  // the end of line leaves them 0
      if (v == 0) {
        emit({0, 2, static_cast<uint32_t>(same), 0});
      } else if (same >= 2) {
        emit({static_cast<uint32_t>(same), pair(v, v)});
      } else {
        // Pixels each unlike the next, up to a run or an index 0: absolute from 3 on.
        int n = 1;
        while (x + n < view.width && n < 255 && at(x + n, row) != 0 &&
               (x + n + 1 == view.width || at(x + n + 1, row) != at(x + n, row))) {
          ++n;
        }
        if (n < 3) {
          emit({1, pair(v, 0)});
          same = 1;
        } else {
          emit({0, static_cast<uint32_t>(n)});
          const size_t start = stream.size();
          for (int i = 0; i < n; i += nibbles ? 2 : 1) {
            emit({pair(at(x + i, row), nibbles && i + 1 < n ? at(x + i + 1, row) : 0)});
          }
          if ((stream.size() - start) % 2 != 0) emit({0});
          same = n;
        }
      }
      x += same;
    }
    emit({0, 0});
  }
  emit({0, 1});

  const size_t offset = plain[10] | (plain[11] << 8) | (plain[12] << 16);
  std::vector<uint8_t> file(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(offset));
  file.insert(file.end(), stream.begin(), stream.end());
  Put32(file, 2, file.size());
  Put32(file, 30, nibbles ? BI_RLE4 : BI_RLE8);
  Put32(file, 34, stream.size());
  return file;
}

// Two 32 x 24 frames and a column past them: blobs shaded in steps on odd rows and pixel by
// pixel on even ones, with speckles, on a grey key that also fills the top rows, so the encoder
// uses every code it has.
TColor Blobs(int x, int y) {
  const int fx = x % 32 - 16, fy = y - 14;
  if (x == 64 || fx * fx + fy * fy > 90) return RGB(96, 96, 96);
  if ((x * 7 + y * 3) % 11 == 0) return RGB(255, static_cast<BYTE>(x * 3), static_cast<BYTE>(y));
  const int red = y % 2 == 0 ? x % 8 * 30 : x / 4 * 12;
  return RGB(static_cast<BYTE>(red), static_cast<BYTE>(y / 6 * 50), 200);
}

TEST_F(SpriteTest, AnRle8StripMakesTheSpriteOfItsUncompressedTwin) {
  WriteStrip("plain.bmp", 65, 24, pf8bit, Blobs);
  const std::vector<uint8_t> plain = ReadBytes("plain.bmp");
  const std::vector<uint8_t> rle = RleTwin(plain);
  ASSERT_FALSE(rle.empty());
  ASSERT_LT(rle.size(), plain.size());
  WriteBytes("rle.bmp", rle);
  TBitmap loaded;
  loaded.LoadFromFile("rle.bmp");
  EXPECT_EQ(loaded.PixelFormat(), pf8bit);

  TVornSprite twin("plain.bmp", engine_, 2, true, 5);
  TVornSprite sprite("rle.bmp", engine_, 2, true, 5);
  EXPECT_EQ(sprite.FColorKey, twin.FColorKey);
  EXPECT_EQ(sprite.FColorKey, RGB(96, 96, 96));
  IDirectDrawSurface7* back = engine_->FDisplay->FBackBuffer.Get();
  for (const int angle : {0, 37, 90, 200}) {
    SCOPED_TRACE(angle);
    twin.Rotate(angle);
    sprite.Rotate(angle);
    ClearBack();
    twin.Draw(10, 20, 1);
    twin.Draw(60, 20, 2);
    const TPixels expected = ReadSurface(back);
    ClearBack();
    sprite.Draw(10, 20, 1);
    sprite.Draw(60, 20, 2);
    const TPixels drawn = ReadSurface(back);
    ASSERT_EQ(drawn.values.size(), expected.values.size());
    int painted = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 110; ++x) {
        ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << "(" << x << ", " << y << ")";
        if (drawn.At(x, y) != 0x00123456u) ++painted;
      }
    }
    EXPECT_EQ(drawn.values, expected.values);
    EXPECT_GT(painted, 300) << "both sprites drew their blobs";
    EXPECT_LT(painted, 2 * 32 * 24) << "and left the keyed pixels alone";
    for (int y = 1; y <= 24; ++y) {
      for (int x = 1; x <= 32; ++x) ASSERT_EQ(sprite.MaskAt(x, y), twin.MaskAt(x, y));
    }
  }
}

TEST_F(SpriteTest, AnRle4PictureIsTheFourBitBitmapOfItsTwin) {
  // Index 0 (black, the first colour) around; a stretch of pixels each unlike the next, odd or
  // even in length; a gap; then runs.
  WriteStrip("plain.bmp", 21, 9, pf4bit, [](int x, int y) {
    if (x < 3 + y % 2 || y < 2 || (x >= 10 && x < 13)) return RGB(0, 0, 0);
    if (x < 10) return RGB(0, static_cast<BYTE>(60 * (x % 4) + 60), 0);
    return x < 17 ? RGB(255, 0, 0) : RGB(0, 0, 255);
  });
  WriteBytes("rle.bmp", RleTwin(ReadBytes("plain.bmp")));
  TBitmap twin, rle;
  twin.LoadFromFile("plain.bmp");
  rle.LoadFromFile("rle.bmp");
  EXPECT_EQ(rle.PixelFormat(), pf4bit);
  ASSERT_EQ(rle.Width(), 21);
  ASSERT_EQ(rle.Height(), 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 21; ++x) {
      ASSERT_EQ(rle.Canvas()->Pixels(x, y), twin.Canvas()->Pixels(x, y)) << x << ", " << y;
    }
  }
  // Sprites take no 4-bit strips, however they are stored.
  try {
    TVornSprite("rle.bmp", engine_, 1, true, 5);
    ADD_FAILURE() << "a 4-bit strip was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported Pixel Format: The request completed successfully.");
  }
}

}  // namespace
}  // namespace engine_test
