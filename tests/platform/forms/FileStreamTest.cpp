// Binary file streams: create, write, seek, read, and the errors for files that cannot be made
// or opened.
#include <gtest/gtest.h>

#include "platform/forms/Classes.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Writes small files through TFileStream, reads them back and checks the errors for files that
// can't be made or opened. A stream closes its file when it is destroyed, so each writer ends in
// its own block before the same file is opened again.
class FileStreamTest : public test_support::HeadlessTest {};

TEST_F(FileStreamTest, WritesSeeksAndReadsBack) {
  {
    TFileStream stream("data.bin", fmCreate);
    const int32_t values[3] = {1, -2, 0x12345678};
    stream.WriteBuffer(values, sizeof values);
    EXPECT_EQ(stream.Position(), 12);
    // Offset 4 is the start of the second 4-byte value, -2.
    stream.SetPosition(4);
    int32_t second = 0;
    stream.ReadBuffer(&second, 4);
    EXPECT_EQ(second, -2);
    EXPECT_EQ(stream.Size(), 12);
  }
  // The name differs in case from the one written, and must still find the file.
  TFileStream reader("DATA.BIN", fmOpenRead);
  uint8_t bytes[12];
  reader.ReadBuffer(bytes, 12);
  EXPECT_EQ(bytes[8], 0x78) << "little-endian on disk";
  // At the end Read returns a count of 0, while ReadBuffer throws when it can't deliver all the
  // bytes.
  EXPECT_EQ(reader.Read(bytes, 4), 0) << "at the end";
  EXPECT_THROW(reader.ReadBuffer(bytes, 1), EReadError);
  EXPECT_EQ(reader.Write(bytes, 1), 0) << "opened for reading only";
}

TEST_F(FileStreamTest, CreateEmptiesAnExistingFile) {
  { TFileStream("f.bin", fmCreate).WriteBuffer("abcdef", 6); }
  { TFileStream("f.bin", fmCreate).WriteBuffer("xy", 2); }
  TFileStream reader("f.bin", fmOpenRead);
  // A size of 6 would mean that the first file's tail had survived.
  EXPECT_EQ(reader.Size(), 2);
}

TEST_F(FileStreamTest, FailuresNameTheFile) {
  try {
    TFileStream("no/such/folder/x.bin", fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_STREQ(e.what(), "Cannot create file no/such/folder/x.bin");
  }
  try {
    TFileStream("absent.bin", fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file absent.bin");
  }
}

}  // namespace
