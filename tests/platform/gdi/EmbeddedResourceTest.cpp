// The build's embedding step: a file compiled into the test program is found by LoadImage as a
// resource, with no file of that name anywhere near.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Resources.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class EmbeddedResourceTest : public test_support::HeadlessTest {};

TEST_F(EmbeddedResourceTest, CompiledInPictureLoadsAsAResource) {
  ASSERT_FALSE(std::filesystem::exists("EmbeddedPicture.bmp"));
  const gdi::Resource resource = gdi::FindResource("embeddedpicture.BMP");
  ASSERT_NE(resource.data, nullptr);
  EXPECT_EQ(resource.data[0], 'B');
  EXPECT_EQ(resource.data[1], 'M');

  HANDLE image = LoadImage(GetModuleHandle(nullptr), "EmbeddedPicture.bmp", IMAGE_BITMAP, 0, 0,
                           LR_CREATEDIBSECTION);
  ASSERT_NE(image, nullptr);
  BITMAP info;
  ASSERT_GT(GetObject(static_cast<HBITMAP>(image), sizeof info, &info), 0);
  EXPECT_GT(info.bmWidth, 0);
  EXPECT_EQ(info.bmBitsPixel, 24);
  DeleteObject(static_cast<HBITMAP>(image));
}

}  // namespace
