// Result codes: the values the system tests for, one distinct sentence per code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ddraw/DDErrors.h"

namespace {

TEST(DDrawErrorsTest, EveryCodeHasItsOwnSentence) {
  const HRESULT codes[] = {DDERR_GENERIC,
                           DDERR_INVALIDPARAMS,
                           DDERR_OUTOFMEMORY,
                           DDERR_UNSUPPORTED,
                           DDERR_EXCEPTION,
                           DDERR_INVALIDCAPS,
                           DDERR_INVALIDMODE,
                           DDERR_INVALIDOBJECT,
                           DDERR_INVALIDPIXELFORMAT,
                           DDERR_INVALIDRECT,
                           DDERR_NOCOOPERATIVELEVELSET,
                           DDERR_NOCOLORKEY,
                           DDERR_NOEXCLUSIVEMODE,
                           DDERR_NOTFOUND,
                           DDERR_SURFACEBUSY,
                           DDERR_SURFACELOST,
                           DDERR_WASSTILLDRAWING,
                           DDERR_PRIMARYSURFACEALREADYEXISTS,
                           DDERR_NOBLTHW,
                           DDERR_NOCLIPPERATTACHED,
                           DDERR_CANTCREATEDC,
                           DDERR_NOTFLIPPABLE,
                           DDERR_NOTLOCKED,
                           DDERR_WRONGMODE};
  // A set drops duplicates, so its size equals the length of the list only when all entries
  // differ. Two codes that share a value or a sentence make one of the sizes at the end too small.
  std::set<HRESULT> values;
  std::set<std::string> sentences;
  for (HRESULT code : codes) {
    EXPECT_TRUE(FAILED(code)) << std::hex << code;
    const std::string text = DDErrorString(code);
    // This is the text for codes without a sentence of their own, so getting it here means that
    // the code is missing from the lookup.
    EXPECT_NE(text, "Unrecognized Error") << std::hex << code;
    EXPECT_EQ(text.back(), '.') << text;
    values.insert(code);
    sentences.insert(text);
  }
  EXPECT_EQ(values.size(), std::size(codes));
  EXPECT_EQ(sentences.size(), std::size(codes));
}

TEST(DDrawErrorsTest, FixedValuesSuccessAndUnknown) {
  // HRESULT is signed and failure codes are negative, hence the casts before comparing with
  // unsigned constants.
  EXPECT_EQ(static_cast<uint32_t>(DDERR_SURFACELOST), 0x887601C2u);
  EXPECT_EQ(static_cast<uint32_t>(DDERR_WASSTILLDRAWING), 0x8876021Cu);
  // These three are the general COM codes under DirectDraw names, so they lie outside the 0x8876
  // group of the two above.
  EXPECT_EQ(DDERR_INVALIDPARAMS, E_INVALIDARG);
  EXPECT_EQ(DDERR_GENERIC, E_FAIL);
  EXPECT_EQ(DDERR_UNSUPPORTED, E_NOTIMPL);
  EXPECT_STREQ(DDErrorString(DD_OK), "The request completed successfully.");
  // Neither the right upper half nor a non-negative value is enough: 0x88760001 has no sentence,
  // and 7 is not a failure code but is not DD_OK either.
  EXPECT_STREQ(DDErrorString(MakeHResult(0x88760001u)), "Unrecognized Error");
  EXPECT_STREQ(DDErrorString(7), "Unrecognized Error");
}

}  // namespace
