// Rows of raw pixels in every layout: straight and gathered row reads give what single-pixel
// reads give, and row writes and fills store what single-pixel writes store, nothing more.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

using gdi_test::Layout;

// 13 pixels a row: rows of 1- and 4-bit pixels end inside a byte.
constexpr int kWidth = 13;
constexpr int kHeight = 3;

struct PixelRun {
  int x, count;
};
// Starting at a byte's first pixel or inside it, ending inside a byte or at the row's end.
constexpr PixelRun kRuns[] = {{0, kWidth}, {1, 7}, {3, 1}, {5, kWidth - 5}};

TEST(PixelRows, RowReadsGiveWhatPixelReadsGive) {
  for (const Layout& layout : gdi_test::kAllLayouts) {
    for (const bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(layout.name) + (topDown ? " top-down" : " bottom-up"));
      auto bitmap = gdi_test::MakeDib(layout, kWidth, kHeight, topDown);
      const gdi::PixelBuffer view = bitmap->View();
      gdi_test::FillPattern(view, 9);
      for (const PixelRun& run : kRuns) {
        std::vector<uint32_t> want, got(static_cast<size_t>(run.count));
        for (int i = 0; i < run.count; ++i) want.push_back(gdi::ReadRaw(view, run.x + i, 1));
        gdi::ReadRawRow(view, run.x, 1, run.count, got.data());
        EXPECT_EQ(got, want) << "from " << run.x;
      }
      // Backwards, repeated and skipping, as stretches gather them.
      const std::vector<int> columns = {12, 11, 11, 0, 7, 7, 7, 2, 9, 1, 4};
      std::vector<uint32_t> want, got(columns.size());
      for (const int column : columns) want.push_back(gdi::ReadRaw(view, column, 2));
      gdi::ReadRawColumns(view, 2, columns.data(), static_cast<int>(columns.size()), got.data());
      EXPECT_EQ(got, want);
    }
  }
}

TEST(PixelRows, RowWritesStoreWhatPixelWritesStore) {
  for (const Layout& layout : gdi_test::kAllLayouts) {
    for (const PixelRun& run : kRuns) {
      SCOPED_TRACE(std::string(layout.name) + " from " + std::to_string(run.x));
      auto rowWritten = gdi_test::MakeDib(layout, kWidth, kHeight);
      auto rowFilled = gdi_test::MakeDib(layout, kWidth, kHeight);
      auto pixelsWritten = gdi_test::MakeDib(layout, kWidth, kHeight);
      auto pixelsFilled = gdi_test::MakeDib(layout, kWidth, kHeight);
      auto untouched = gdi_test::MakeDib(layout, kWidth, kHeight);
      for (auto* bitmap : {&rowWritten, &rowFilled, &pixelsWritten, &pixelsFilled, &untouched}) {
        gdi_test::FillPattern((*bitmap)->View(), 4);
      }
      // Every pixel of the run takes a value other than its own; the fill changes the first.
      const uint32_t mask = gdi_test::RawMask(untouched->View());
      std::vector<uint32_t> values;
      for (int i = 0; i < run.count; ++i) {
        values.push_back((gdi::ReadRaw(untouched->View(), run.x + i, 1) + 1) & mask);
      }
      const uint32_t fill = (gdi::ReadRaw(untouched->View(), run.x, 1) + 1) & mask;

      gdi::WriteRawRow(rowWritten->View(), run.x, 1, run.count, values.data());
      gdi::FillRawRow(rowFilled->View(), run.x, 1, run.count, fill);
      for (int i = 0; i < run.count; ++i) {
        gdi::WriteRaw(pixelsWritten->View(), run.x + i, 1, values[static_cast<size_t>(i)]);
        gdi::WriteRaw(pixelsFilled->View(), run.x + i, 1, fill);
      }
      EXPECT_EQ(rowWritten->bits, pixelsWritten->bits);
      EXPECT_EQ(rowFilled->bits, pixelsFilled->bits);
      EXPECT_NE(rowWritten->bits, untouched->bits);
      EXPECT_NE(rowFilled->bits, untouched->bits);
    }
  }
}

}  // namespace
