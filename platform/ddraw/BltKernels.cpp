// Pixel kernels: general paths first, then the 32-bit fast paths (SSE2 where available).
#include "platform/ddraw/BltKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_HAVE_AVX2_PATH 1
#endif

namespace ddraw::detail {

namespace {

// Gives 0 below 8 bits per pixel, which is why CopyRect and StretchCopy test bitCount before they
// work in whole bytes.
int BytesPerPixel(const gdi::PixelBuffer& b) {
  return b.bitCount / 8;
}

// Both ends belong to the range, so low == high describes a single colour.
bool InRange(uint32_t value, const KeyRange& key) {
  return value >= key.low && value <= key.high;
}

// A rectangle whose rows follow each other without gaps: whole rows of a buffer whose stride is
// exactly its row size. Such a rectangle is one run of memory.
bool Contiguous(const gdi::PixelBuffer& b, const RECT& r) {
  // At 32 bits and width 100 the stride must be exactly 400. Padded rows fail the test, and so do
  // rows stored bottom up with a negative stride.
  return r.left == 0 && r.right == b.width &&
         b.stride == static_cast<ptrdiff_t>(b.width) * BytesPerPixel(b);
}

[[maybe_unused]] bool HaveAvx2() {
#ifdef KORVANE_HAVE_AVX2_PATH
  // The processor is asked once, on the first call, and the answer is kept for later ones.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

#ifdef KORVANE_HAVE_AVX2_PATH
// The attribute allows AVX2 instructions in this function alone, so callers must have asked
// HaveAvx2() first. The loops take 32 words, then 8, then single ones: n = 45 goes as 32 + 8 + 5.
// The stores are unaligned, so p needs no more than its own 4-byte alignment.
__attribute__((target("avx2"))) void FillWordsAvx2(uint32_t* p, size_t n, uint32_t value) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 8), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 16), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 24), v);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
  for (; i < n; ++i) p[i] = value;
}
#endif

void FillWords(uint32_t* p, size_t n, uint32_t value) {
  const uint32_t low = value & 0xFFu;
  // True when all four bytes are equal, the one case memset can write. 0x7F7F7F7F has low 0x7F and
  // passes; 0x00FF00FF has low 0xFF, whose product is 0xFFFFFFFF, and goes on to the word fills.
  if (value == low * 0x01010101u) {
    std::memset(p, static_cast<int>(low), n * 4);
    return;
  }
#ifdef KORVANE_HAVE_AVX2_PATH
  if (HaveAvx2()) {
    FillWordsAvx2(p, n, value);
    return;
  }
#endif
  std::fill_n(p, n, value);
}

// --- Run copies -------------------------------------------------------------------------------
// A sprite's rows are short (a few hundred bytes): a memcpy call a run, and the reloads of every
// loop variable it forces, cost as much as the copy. These copies are inlined into the span loops
// instead. They use GCC vector types rather than intrinsics so the same code compiles to 16-byte
// moves in the baseline loop and to 32-byte ones inside the AVX2 loop.

template <size_t W>
struct Bytes {
  typedef uint8_t Vector __attribute__((vector_size(W)));
};

// Vectors move through references: returning one by value would change the baseline ABI.
template <size_t W>
[[gnu::always_inline]] inline void Move(uint8_t* d, const uint8_t* s) {
  // A memcpy of constant size stands for one unaligned load or store and keeps clear of the
  // alignment and aliasing rules a pointer cast would break.
  typename Bytes<W>::Vector v;
  std::memcpy(&v, s, W);
  std::memcpy(d, &v, W);
}

template <size_t W>
[[gnu::always_inline]] inline void Load(typename Bytes<W>::Vector& v, const uint8_t* p) {
  std::memcpy(&v, p, W);
}

template <size_t W>
[[gnu::always_inline]] inline void Store(uint8_t* p, const typename Bytes<W>::Vector& v) {
  std::memcpy(p, &v, W);
}

// Fewer than 16 bytes: two overlapping moves of the largest size that fits.
template <typename T>
[[gnu::always_inline]] inline void CopyEnds(uint8_t* d, const uint8_t* s, size_t n) {
  // Needs sizeof(T) <= n <= 2 * sizeof(T); a longer run would leave a gap in the middle. With
  // 8-byte T and n = 11, head holds bytes 0 to 7 and tail bytes 3 to 10, so bytes 3 to 7 are
  // written twice with the same values.
  T head;
  T tail;
  std::memcpy(&head, s, sizeof(T));
  std::memcpy(&tail, s + n - sizeof(T), sizeof(T));
  std::memcpy(d, &head, sizeof(T));
  std::memcpy(d + n - sizeof(T), &tail, sizeof(T));
}

// Takes n below 16. Each branch covers up to twice its move size less one: 8 to 15, 4 to 7, 2 to
// 3, then a single byte. For n == 0 nothing is touched.
[[gnu::always_inline]] inline void CopyShort(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 8) {
    CopyEnds<uint64_t>(d, s, n);
  } else if (n >= 4) {
    CopyEnds<uint32_t>(d, s, n);
  } else if (n >= 2) {
    CopyEnds<uint16_t>(d, s, n);
  } else if (n == 1) {
    *d = *s;
  }
}

template <size_t W>
[[gnu::always_inline]] inline void CopyRun(uint8_t* d, const uint8_t* s, size_t n) {
  using Vector = typename Bytes<W>::Vector;
  // A whole vector would run past the end of so short a run, on the read as well as on the write.
  if (n < W) {
    if constexpr (W > 16) {
      // With 32-byte vectors, runs of 16 to 31 bytes still need a step of their own, since
      // CopyShort stops at 15. For n = 20 the two halves cover bytes 0 to 15 and 4 to 19.
      if (n >= 16) {
        typename Bytes<16>::Vector head;
        typename Bytes<16>::Vector tail;
        Load<16>(head, s);
        Load<16>(tail, s + n - 16);
        Store<16>(d, head);
        Store<16>(d + n - 16, tail);
        return;
      }
    }
    CopyShort(d, s, n);
    return;
  }
  // The first and last vectors are stored unaligned and overlap the middle, which is stored at
  // addresses aligned to W: an unaligned store across a cache line costs two.
  Vector head;
  Vector tail;
  Load<W>(head, s);
  Load<W>(tail, s + n - W);
  // Up to 2 * W bytes head and tail meet or overlap and no middle is needed: with W = 16 and n =
  // 30 they cover 0 to 15 and 14 to 29. In a longer run the middle is read while it is being
  // written, so the destination must not begin inside the source run.
  if (n > 2 * W) {
    // The first offset at which d + i is aligned to W, from 1 to W. With W = 16 and an address
    // ending 5 past a boundary, i is 11; on a boundary it is 16. Either way head covers the bytes
    // before i.
    size_t i = W - (reinterpret_cast<uintptr_t>(d) & (W - 1));
    for (; i + 4 * W <= n; i += 4 * W) {
      Vector a;
      Vector b;
      Vector c;
      Vector e;
      Load<W>(a, s + i);
      Load<W>(b, s + i + W);
      Load<W>(c, s + i + 2 * W);
      Load<W>(e, s + i + 3 * W);
      Store<W>(d + i, a);
      Store<W>(d + i + W, b);
      Store<W>(d + i + 2 * W, c);
      Store<W>(d + i + 3 * W, e);
    }
    // Fewer than W bytes are left after this loop, and tail covers them.
    for (; i + W <= n; i += W) Move<W>(d + i, s + i);
  }
  Store<W>(d, head);
  Store<W>(d + n - W, tail);
}

// The span loop with its run copy inlined. Everything it reads is first copied to locals: the
// stores go through byte pointers, which may alias the table and the buffers' fields.
template <size_t W>
[[gnu::always_inline]] inline void CopySpansInline(const gdi::PixelBuffer& dst, int x, int y,
                                                   const gdi::PixelBuffer& src, const RECT& srcRect,
                                                   const SpanTable& table) {
  // One pixel size serves both buffers, so src and dst must share a pixel format. Nothing is
  // clipped against dst: the caller passes a rectangle that fits at (x, y).
  const size_t bpp = static_cast<size_t>(BytesPerPixel(src));
  const int left = srcRect.left;
  const int right = srcRect.right;
  const int rows = srcRect.bottom - srcRect.top;
  const ptrdiff_t srcStride = src.stride;
  const ptrdiff_t dstStride = dst.stride;
  const uint8_t* s = src.Row(srcRect.top);
  uint8_t* d = dst.Row(y) + bpp * static_cast<size_t>(x);  // where column left lands
  // Without keyed pixels each row of the rectangle is a single run and the span lists need not be
  // read.
  if (table.allOpaque) {
    const size_t bytes = bpp * static_cast<size_t>(right - left);
    s += bpp * static_cast<size_t>(left);
    for (int r = 0; r < rows; ++r, s += srcStride, d += dstStride) CopyRun<W>(d, s, bytes);
    return;
  }
  // Now indexed by row within the rectangle. The table has one entry more than the buffer has
  // rows, so rowStart[r + 1] also exists for the last row.
  const uint32_t* rowStart = table.rowStart.data() + srcRect.top;
  const SpanTable::Span* spans = table.spans.data();
  for (int r = 0; r < rows; ++r, s += srcStride, d += dstStride) {
    const uint32_t last = rowStart[r + 1];
    for (uint32_t i = rowStart[r]; i < last; ++i) {
      const SpanTable::Span span = spans[i];
      // The spans of a row run from left to right, so the first one past the right edge ends the
      // row.
      if (span.begin >= right) break;
      const int begin = std::max(span.begin, left);
      const int end = std::min(span.end, right);
      // The span lies wholly left of the rectangle; a later one may still reach into it.
      if (begin >= end) continue;
      // Here s points at column 0 of the source row, while d already points at where column left
      // lands, hence the different offsets. With left = 10, right = 50 and a span 5 to 20, ten
      // pixels go from source column 10 to offset 0.
      CopyRun<W>(d + bpp * static_cast<size_t>(begin - left), s + bpp * static_cast<size_t>(begin),
                 bpp * static_cast<size_t>(end - begin));
    }
  }
}

#ifdef KORVANE_HAVE_AVX2_PATH
__attribute__((target("avx2"))) void CopySpansAvx2(const gdi::PixelBuffer& dst, int x, int y,
                                                   const gdi::PixelBuffer& src, const RECT& srcRect,
                                                   const SpanTable& table) {
  CopySpansInline<32>(dst, x, y, src, srcRect, table);
}

__attribute__((target("avx2"))) void CopyBytesAvx2(uint8_t* d, const uint8_t* s, size_t n) {
  CopyRun<32>(d, s, n);
}

#endif

// --- Packed runs ------------------------------------------------------------------------------
// 3-byte pixels are the low three bytes of the 32-bit raw value, in memory order (the surfaces'
// pixels are little-endian); every read may take up to 32 bytes past the pixel it starts at, which
// the packed bytes' slack holds.
constexpr size_t kPackedSlack = 32;

[[gnu::always_inline]] inline void ExpandScalar(uint8_t* d, const uint8_t* s, size_t n,
                                                uint32_t pad) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, s + 3 * i, 4);
    v = (v & 0x00FFFFFFu) | pad;
    std::memcpy(d + 4 * i, &v, 4);
  }
}

struct ScalarExpand {
  [[gnu::always_inline]] static void Run(uint8_t* d, const uint8_t* s, size_t n, uint32_t pad) {
    ExpandScalar(d, s, n, pad);
  }
};

#ifdef KORVANE_HAVE_AVX2_PATH
// Eight pixels a step: their 24 bytes spread over the two lanes (dwords 0-2 and 3-5), each
// lane's 12 bytes shuffled out to four pixels and the pad put on. A run's last step overlaps the
// one before rather than going pixel by pixel.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void ExpandEightAvx2(
    uint8_t* d, const uint8_t* s, __m256i spread, __m256i shuffle, __m256i pad) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  v = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(v, spread), shuffle);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_or_si256(v, pad));
}

// A call a run: an AVX2 function cannot be inlined into the generic span loop.
struct Avx2Expand {
  [[gnu::noinline]] __attribute__((target("avx2"))) static void Run(uint8_t* d, const uint8_t* s,
                                                                    size_t n, uint32_t pad) {
    if (n < 8) {
      ExpandScalar(d, s, n, pad);
      return;
    }
    const __m256i spread = _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5);
    const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                             0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i padv = _mm256_set1_epi32(static_cast<int>(pad));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) ExpandEightAvx2(d + 4 * i, s + 3 * i, spread, shuffle, padv);
    if (i < n) ExpandEightAvx2(d + 4 * (n - 8), s + 3 * (n - 8), spread, shuffle, padv);
  }
};
#endif

// The span loop of CopySpansInline over packed runs: runs of pixels the same size as the
// destination's are copied, 3-byte ones expanded.
template <size_t W, typename Expand>
[[gnu::always_inline]] inline void CopyPackedInline(const gdi::PixelBuffer& dst, int x, int y,
                                                    const RECT& srcRect, const SpanTable& table,
                                                    const PackedRuns& runs) {
  const size_t bpp = static_cast<size_t>(BytesPerPixel(dst));
  const size_t packedBytes = static_cast<size_t>(runs.pixelBytes);
  const bool expand = packedBytes != bpp;
  const uint32_t pad = runs.pad;
  const int left = srcRect.left;
  const int right = srcRect.right;
  const int rows = srcRect.bottom - srcRect.top;
  const ptrdiff_t dstStride = dst.stride;
  uint8_t* d = dst.Row(y) + bpp * static_cast<size_t>(x);  // where column left lands
  const uint8_t* packed = runs.bytes.data();
  const uint32_t* rowStart = table.rowStart.data() + srcRect.top;
  const uint32_t* rowPixel = runs.rowPixel.data() + srcRect.top;
  const SpanTable::Span* spans = table.spans.data();
  for (int r = 0; r < rows; ++r, d += dstStride) {
    const uint8_t* p = packed + packedBytes * rowPixel[r];
    const uint32_t last = rowStart[r + 1];
    for (uint32_t i = rowStart[r]; i < last; ++i) {
      const SpanTable::Span span = spans[i];
      if (span.begin >= right) break;
      const int begin = std::max(span.begin, left);
      const int end = std::min(span.end, right);
      if (begin < end) {
        uint8_t* to = d + bpp * static_cast<size_t>(begin - left);
        const uint8_t* from = p + packedBytes * static_cast<size_t>(begin - span.begin);
        const size_t n = static_cast<size_t>(end - begin);
        if (expand) {
          Expand::Run(to, from, n, pad);
        } else {
          CopyRun<W>(to, from, bpp * n);
        }
      }
      p += packedBytes * static_cast<size_t>(span.end - span.begin);
    }
  }
}

#ifdef KORVANE_HAVE_AVX2_PATH
__attribute__((target("avx2"))) void CopyPackedAvx2(const gdi::PixelBuffer& dst, int x, int y,
                                                    const RECT& srcRect, const SpanTable& table,
                                                    const PackedRuns& runs) {
  CopyPackedInline<32, Avx2Expand>(dst, x, y, srcRect, table, runs);
}
#endif

}  // namespace

// The bits of a raw pixel that take part in key comparison. Bits outside the colour masks may hold
// anything and must not hide a match: 5-5-5 masks give 0x7FFF, so the top bit is ignored. A key
// with bits set outside this value matches no pixel in the single-key copy.
uint32_t ColourBits(const gdi::PixelBuffer& format) {
  switch (format.bitCount) {
    case 16:
      return (format.redMask | format.greenMask | format.blueMask) & 0xFFFFu;
    case 24:
      return 0x00FFFFFFu;
    case 32:
      return format.redMask | format.greenMask | format.blueMask;
    default:
      // The test for 32 and more keeps the shift defined, since a 32-bit value cannot be shifted
      // by 32. A depth of 8 gives 0xFF.
      return (format.bitCount >= 32) ? 0xFFFFFFFFu : ((1u << format.bitCount) - 1u);
  }
}

// --- Keyed copy -----------------------------------------------------------------------------

void CopyRectGeneral(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
                     const RECT& srcRect, const KeyRange* key) {
  const uint32_t bits = ColourBits(src);
  for (int sy = srcRect.top; sy < srcRect.bottom; ++sy) {
    const int dy = y + (sy - srcRect.top);
    for (int sx = srcRect.left; sx < srcRect.right; ++sx) {
      const uint32_t raw = gdi::ReadRaw(src, sx, sy);
      if (key != nullptr && InRange(raw & bits, *key)) continue;
      gdi::WriteRaw(dst, x + (sx - srcRect.left), dy, raw);
    }
  }
}

#ifdef KORVANE_HAVE_AVX2_PATH
namespace {

// The keyed copy's steps at both vector widths, eight pixels (Lanes8) or four (Lanes4), so
// that one body serves either. A lane whose pixel is the key keeps the destination.
struct Lanes8 {
  using V = __m256i;
  __attribute__((target("avx2"))) static V Splat(uint32_t value) {
    return _mm256_set1_epi32(static_cast<int>(value));
  }
  __attribute__((target("avx2"))) static V Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  __attribute__((target("avx2"))) static void Store(uint8_t* p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  __attribute__((target("avx2"))) static V Keyed(V source, V dest, V key, V bits) {
    return _mm256_blendv_epi8(source, dest, _mm256_cmpeq_epi32(_mm256_and_si256(source, bits), key));
  }
};

struct Lanes4 {
  using V = __m128i;
  __attribute__((target("avx2"))) static V Splat(uint32_t value) {
    return _mm_set1_epi32(static_cast<int>(value));
  }
  __attribute__((target("avx2"))) static V Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  __attribute__((target("avx2"))) static void Store(uint8_t* p, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
  __attribute__((target("avx2"))) static V Keyed(V source, V dest, V key, V bits) {
    return _mm_blendv_epi8(source, dest, _mm_cmpeq_epi32(_mm_and_si128(source, bits), key));
  }
};

// One group of pixels without a branch.
template <class L>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void KeyedGroup(
    uint8_t* d, const uint8_t* s, typename L::V key, typename L::V bits) {
  L::Store(d, L::Keyed(L::Load(s), L::Load(d), key, bits));
}

// A row of one to two groups: the second ends at the row's end (pixel last on) and overlaps
// the first where the width is not a whole group or two. Both groups read their destination
// before either stores, so the overlapped pixels come out the same from both and no load waits
// on a store it overlaps.
template <class L>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void KeyedGroupPair(
    uint8_t* d, const uint8_t* s, int last, typename L::V key, typename L::V bits) {
  const typename L::V first = L::Keyed(L::Load(s), L::Load(d), key, bits);
  const typename L::V second = L::Keyed(L::Load(s + 4 * last), L::Load(d + 4 * last), key, bits);
  L::Store(d, first);
  L::Store(d + 4 * last, second);
}

// A row of up to 16 pixels (a spark, a shot) as two overlapping groups, no pixel left to a
// branch on its key. A wider row goes eight at a time, then four, then one by one: a last group
// of eight overlapping the ones before would read destination pixels just stored at another
// offset, which the processor cannot forward from its store queue, a stall of a dozen cycles a
// row, dearer than the few pixels.
__attribute__((target("avx2"))) void CopyKeyed32Avx2(const gdi::PixelBuffer& dst, int x, int y,
                                                     const gdi::PixelBuffer& src,
                                                     const RECT& srcRect, uint32_t key,
                                                     uint32_t bits) {
  const int width = srcRect.right - srcRect.left;
  const Lanes8::V key8 = Lanes8::Splat(key), bits8 = Lanes8::Splat(bits);
  const Lanes4::V key4 = Lanes4::Splat(key), bits4 = Lanes4::Splat(bits);
  const ptrdiff_t srcStride = src.stride, dstStride = dst.stride;
  const uint8_t* s = src.Row(srcRect.top) + 4 * srcRect.left;
  uint8_t* d = dst.Row(y) + 4 * x;
  // Every row's destination asked for at once: a small sprite's rows then arrive together from
  // the outer caches instead of one after another.
  for (int row = srcRect.top; row < srcRect.bottom && row - srcRect.top < 32; ++row) {
    _mm_prefetch(reinterpret_cast<const char*>(d + (row - srcRect.top) * dstStride), _MM_HINT_T0);
  }
  if (width <= 16) {
    // Where the second group starts, so that it ends at the row's end.
    const int last = width - (width >= 8 ? 8 : 4);
    for (int row = srcRect.top; row < srcRect.bottom; ++row, s += srcStride, d += dstStride) {
      if (width > 8) {
        KeyedGroupPair<Lanes8>(d, s, last, key8, bits8);
      } else if (width == 8) {
        KeyedGroup<Lanes8>(d, s, key8, bits8);
      } else {
        KeyedGroupPair<Lanes4>(d, s, last, key4, bits4);
      }
    }
    return;
  }
  for (int row = srcRect.top; row < srcRect.bottom; ++row, s += srcStride, d += dstStride) {
    int i = 0;
    for (; i + 8 <= width; i += 8) KeyedGroup<Lanes8>(d + 4 * i, s + 4 * i, key8, bits8);
    if (i + 4 <= width) {
      KeyedGroup<Lanes4>(d + 4 * i, s + 4 * i, key4, bits4);
      i += 4;
    }
    for (; i < width; ++i) {
      uint32_t p;
      std::memcpy(&p, s + 4 * i, 4);
      if ((p & bits) != key) std::memcpy(d + 4 * i, &p, 4);
    }
  }
}

}  // namespace
#endif

void CopyKeyed32Fast(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
                     const RECT& srcRect, uint32_t key) {
  const int width = srcRect.right - srcRect.left;
  const uint32_t bits = ColourBits(src);
#ifdef KORVANE_HAVE_AVX2_PATH
  if (width >= 4 && HaveAvx2()) {
    CopyKeyed32Avx2(dst, x, y, src, srcRect, key, bits);
    return;
  }
#endif
  for (int sy = srcRect.top; sy < srcRect.bottom; ++sy) {
    const uint8_t* s = src.Row(sy) + 4 * srcRect.left;
    uint8_t* d = dst.Row(y + (sy - srcRect.top)) + 4 * x;
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time: keyed lanes keep the destination, the others take the source.
    const __m128i keyVec = _mm_set1_epi32(static_cast<int>(key));
    const __m128i bitsVec = _mm_set1_epi32(static_cast<int>(bits));
    for (; i + 4 <= width; i += 4) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
      const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(sv, bitsVec), keyVec);
      const int mask = _mm_movemask_epi8(keyed);
      if (mask == 0xFFFF) continue;
      __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
      if (mask == 0) {
        _mm_storeu_si128(dp, sv);
        continue;
      }
      const __m128i dv = _mm_loadu_si128(dp);
      _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, sv)));
    }
#else
    // Runs of unkeyed pixels go out in one memcpy each.
    while (i < width) {
      uint32_t p;
      std::memcpy(&p, s + 4 * i, 4);
      if ((p & bits) == key) {
        ++i;
        continue;
      }
      int end = i + 1;
      for (; end < width; ++end) {
        std::memcpy(&p, s + 4 * end, 4);
        if ((p & bits) == key) break;
      }
      std::memcpy(d + 4 * i, s + 4 * i, static_cast<size_t>(end - i) * 4);
      i = end;
    }
#endif
    for (; i < width; ++i) {
      uint32_t p;
      std::memcpy(&p, s + 4 * i, 4);
      if ((p & bits) != key) std::memcpy(d + 4 * i, &p, 4);
    }
  }
}

void CopyRect(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
              const RECT& srcRect, const KeyRange* key) {
  if (key == nullptr && src.bitCount >= 8 && x == 0 && Contiguous(src, srcRect) &&
      Contiguous(dst, RECT{0, y, dst.width, y + 1}) && dst.width == src.width) {
    // Whole rows onto whole rows: one run of memory.
    std::memmove(
        dst.Row(y), src.Row(srcRect.top),
        static_cast<size_t>(srcRect.bottom - srcRect.top) * static_cast<size_t>(src.stride));
    return;
  }
  if (key == nullptr && src.bitCount >= 8) {
    const size_t rowBytes =
        static_cast<size_t>(srcRect.right - srcRect.left) * static_cast<size_t>(BytesPerPixel(src));
    for (int sy = srcRect.top; sy < srcRect.bottom; ++sy) {
      std::memmove(dst.Row(y + (sy - srcRect.top)) + BytesPerPixel(dst) * x,
                   src.Row(sy) + BytesPerPixel(src) * srcRect.left, rowBytes);
    }
    return;
  }
  if (key != nullptr && src.bitCount == 32 && key->low == key->high) {
    CopyKeyed32Fast(dst, x, y, src, srcRect, key->low);
    return;
  }
  CopyRectGeneral(dst, x, y, src, srcRect, key);
}

// --- Span tables ----------------------------------------------------------------------------

void BuildSpans(const gdi::PixelBuffer& src, const KeyRange& key, SpanTable& table) {
  const uint32_t bits = ColourBits(src);
  table.rowStart.assign(static_cast<size_t>(src.height) + 1, 0);
  table.spans.clear();
  table.opaquePixels = 0;
  std::vector<uint32_t> row(static_cast<size_t>(std::max(src.width, 0)));
  for (int y = 0; y < src.height; ++y) {
    table.rowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(table.spans.size());
    if (src.bitCount == 32) {
      std::memcpy(row.data(), src.Row(y), row.size() * 4);  // raw values already
    } else {
      gdi::ReadRawRow(src, 0, y, src.width, row.data());
    }
    int x = 0;
    while (x < src.width) {
      while (x < src.width && InRange(row[static_cast<size_t>(x)] & bits, key)) ++x;
      if (x == src.width) break;
      const int begin = x;
      while (x < src.width && !InRange(row[static_cast<size_t>(x)] & bits, key)) ++x;
      table.spans.push_back({begin, x});
      table.opaquePixels += static_cast<uint64_t>(x - begin);
    }
  }
  table.rowStart[static_cast<size_t>(src.height)] = static_cast<uint32_t>(table.spans.size());
  table.allOpaque =
      table.opaquePixels == static_cast<uint64_t>(src.width) * static_cast<uint64_t>(src.height);
}

bool WorthCopyingBySpans(const SpanTable& table) {
  // Tests the average run length without dividing. A table without spans gives 0 >= 0 and so true,
  // and CopySpans then has nothing to copy.
  return table.opaquePixels >= kMinAverageRun * table.spans.size();
}

void CopySpans(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
               const RECT& srcRect, const SpanTable& table) {
#ifdef KORVANE_HAVE_AVX2_PATH
  // Both branches copy the same pixels and differ in vector width alone.
  if (HaveAvx2()) {
    CopySpansAvx2(dst, x, y, src, srcRect, table);
    return;
  }
#endif
  CopySpansInline<16>(dst, x, y, src, srcRect, table);
}

bool CopySpansWithVectors(int vectorBytes, const gdi::PixelBuffer& dst, int x, int y,
                          const gdi::PixelBuffer& src, const RECT& srcRect,
                          const SpanTable& table) {
  if (vectorBytes == 16) {
    CopySpansInline<16>(dst, x, y, src, srcRect, table);
    return true;
  }
#ifdef KORVANE_HAVE_AVX2_PATH
  if (vectorBytes == 32 && HaveAvx2()) {
    CopySpansAvx2(dst, x, y, src, srcRect, table);
    return true;
  }
#endif
  return false;
}

// The same choice for a single run of n bytes, which reaches CopyRun without a span table.
bool CopyBytesWithVectors(int vectorBytes, uint8_t* d, const uint8_t* s, size_t n) {
  if (vectorBytes == 16) {
    CopyRun<16>(d, s, n);
    return true;
  }
#ifdef KORVANE_HAVE_AVX2_PATH
  if (vectorBytes == 32 && HaveAvx2()) {
    CopyBytesAvx2(d, s, n);
    return true;
  }
#endif
  return false;
}

// --- Packed runs ----------------------------------------------------------------------------

bool PackRuns(const gdi::PixelBuffer& src, const SpanTable& table, PackedRuns& out) {
  const size_t bpp = static_cast<size_t>(BytesPerPixel(src));
  const size_t rows = static_cast<size_t>(std::max(src.height, 0));
  // The keyed pixels must all hold one value, and for 3-byte packing the runs one pad byte.
  bool haveKeyed = false, havePad = false, onePad = bpp == 4;
  uint32_t keyed = 0, pad = 0;
  std::vector<uint32_t> row(static_cast<size_t>(std::max(src.width, 0)));
  for (size_t y = 0; y < rows; ++y) {
    // 32-bit rows are their raw values already.
    if (bpp == 4) {
      std::memcpy(row.data(), src.Row(static_cast<int>(y)), row.size() * 4);
    } else {
      gdi::ReadRawRow(src, 0, static_cast<int>(y), src.width, row.data());
    }
    int x = 0;
    auto keyedUpTo = [&](int end) {
      for (; x < end; ++x) {
        const uint32_t v = row[static_cast<size_t>(x)];
        if (!haveKeyed) {
          keyed = v;
          haveKeyed = true;
        } else if (v != keyed) {
          return false;
        }
      }
      return true;
    };
    for (uint32_t i = table.rowStart[y]; i < table.rowStart[y + 1]; ++i) {
      const SpanTable::Span span = table.spans[i];
      if (!keyedUpTo(span.begin)) return false;
      for (x = span.begin; x < span.end && onePad; ++x) {
        const uint32_t top = row[static_cast<size_t>(x)] & 0xFF000000u;
        if (!havePad) {
          pad = top;
          havePad = true;
        } else {
          onePad = top == pad;
        }
      }
      x = span.end;
    }
    if (!keyedUpTo(src.width)) return false;
  }
  out.pixelBytes = onePad ? 3 : static_cast<int>(bpp);
  out.pad = onePad ? pad : 0;
  out.keyed = keyed;
  const size_t packedBytes = static_cast<size_t>(out.pixelBytes);
  out.bytes.assign(packedBytes * static_cast<size_t>(table.opaquePixels) + kPackedSlack, 0);
  out.bytes.shrink_to_fit();
  out.rowPixel.assign(rows + 1, 0);
  uint8_t* to = out.bytes.data();
  uint32_t pixels = 0;
  for (size_t y = 0; y < rows; ++y) {
    out.rowPixel[y] = pixels;
    const uint8_t* line = src.Row(static_cast<int>(y));
    for (uint32_t i = table.rowStart[y]; i < table.rowStart[y + 1]; ++i) {
      const SpanTable::Span span = table.spans[i];
      const size_t n = static_cast<size_t>(span.end - span.begin);
      const uint8_t* from = line + bpp * static_cast<size_t>(span.begin);
      if (packedBytes == bpp) {
        std::memcpy(to, from, n * bpp);
      } else {
        // Four bytes a pixel, each store's fourth byte overwritten by the next pixel (the
        // last one's lands in the slack).
        for (size_t k = 0; k < n; ++k) std::memcpy(to + 3 * k, from + 4 * k, 4);
      }
      to += n * packedBytes;
      pixels += static_cast<uint32_t>(n);
    }
  }
  out.rowPixel[rows] = pixels;
  return true;
}

void CopyPackedSpans(const gdi::PixelBuffer& dst, int x, int y, const RECT& srcRect,
                     const SpanTable& table, const PackedRuns& runs) {
#ifdef KORVANE_HAVE_AVX2_PATH
  if (HaveAvx2()) {
    CopyPackedAvx2(dst, x, y, srcRect, table, runs);
    return;
  }
#endif
  CopyPackedInline<16, ScalarExpand>(dst, x, y, srcRect, table, runs);
}

void UnpackRuns(const gdi::PixelBuffer& dst, const SpanTable& table, const PackedRuns& runs) {
  Fill(dst, RECT{0, 0, dst.width, dst.height}, runs.keyed);
  CopyPackedSpans(dst, 0, 0, RECT{0, 0, dst.width, dst.height}, table, runs);
}

bool CopyPackedSpansWithVectors(int vectorBytes, const gdi::PixelBuffer& dst, int x, int y,
                                const RECT& srcRect, const SpanTable& table,
                                const PackedRuns& runs) {
  if (vectorBytes == 16) {
    CopyPackedInline<16, ScalarExpand>(dst, x, y, srcRect, table, runs);
    return true;
  }
#ifdef KORVANE_HAVE_AVX2_PATH
  if (vectorBytes == 32 && HaveAvx2()) {
    CopyPackedAvx2(dst, x, y, srcRect, table, runs);
    return true;
  }
#endif
  return false;
}

// --- Fill -----------------------------------------------------------------------------------

void FillGeneral(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) gdi::WriteRaw(dst, x, y, raw);
  }
}

void Fill32Fast(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw) {
  const size_t width = static_cast<size_t>(rect.right - rect.left);
  // Surface rows are 4-byte aligned, so a row is a run of uint32_t.
  if (Contiguous(dst, rect)) {
    // One call for all rows lets the wide loops run across row ends instead of starting afresh on
    // each row.
    FillWords(reinterpret_cast<uint32_t*>(dst.Row(rect.top)),
              width * static_cast<size_t>(rect.bottom - rect.top), raw);
    return;
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    // The cast comes before rect.left is added, so the offset counts pixels and not bytes.
    FillWords(reinterpret_cast<uint32_t*>(dst.Row(y)) + rect.left, width, raw);
  }
}

void Fill(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw) {
  if (dst.bitCount == 32) {
    Fill32Fast(dst, rect, raw);
    return;
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    gdi::FillRawRow(dst, rect.left, y, rect.right - rect.left, raw);
  }
}

// --- Stretch --------------------------------------------------------------------------------

void StretchCopy(const gdi::PixelBuffer& dst, const RECT& dstRect, const RECT& clip,
                 const gdi::PixelBuffer& src, const RECT& srcRect) {
  // In 64 bits, so that the products in the scaling below cannot overflow.
  const int64_t dw = dstRect.right - dstRect.left;
  const int64_t dh = dstRect.bottom - dstRect.top;
  const int64_t sw = srcRect.right - srcRect.left;
  const int64_t sh = srcRect.bottom - srcRect.top;
  // Empty and reversed rectangles draw nothing, which also keeps dh and dw from being zero as
  // divisors.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int x0 = std::max(dstRect.left, clip.left);
  const int x1 = std::min(dstRect.right, clip.right);
  const int y0 = std::max(dstRect.top, clip.top);
  const int y1 = std::min(dstRect.bottom, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const bool same = gdi::SameLayout(dst, src);
  if (same && dw == sw && dh == sh && src.bitCount >= 8) {
    // Moves the source rectangle by as much as clipping took off: if the clip cuts 5 columns on
    // the left, the copy starts 5 source columns further in.
    const RECT part{srcRect.left + (x0 - dstRect.left), srcRect.top + (y0 - dstRect.top),
                    srcRect.left + (x1 - dstRect.left), srcRect.top + (y1 - dstRect.top)};
    CopyRect(dst, x0, y0, src, part, nullptr);
    return;
  }
  for (int y = y0; y < y1; ++y) {
    // Offsets are taken from dstRect and not from the clipped edge, so clipping does not change
    // which source row a line shows. Stretching 3 rows to 6 gives source rows 0, 0, 1, 1, 2, 2.
    // The offset stays below dh, so the result stays inside srcRect.
    const int sy = srcRect.top + static_cast<int>((y - dstRect.top) * sh / dh);
    for (int x = x0; x < x1; ++x) {
      const int sx = srcRect.left + static_cast<int>((x - dstRect.left) * sw / dw);
      const uint32_t raw = gdi::ReadRaw(src, sx, sy);
      // Equal layouts pass the raw value on unchanged; otherwise it goes through a colour value
      // into the destination's format.
      gdi::WriteRaw(dst, x, y, same ? raw : gdi::ColorToRaw(dst, gdi::RawToColor(src, raw)));
    }
  }
}

}  // namespace ddraw::detail
