/* The heap stb_vorbis allocates from (StbVorbis.c): one per decoder, made current around every
   call into it, so that what the decoder forgets to free is freed with the decoder. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most one decoder may hold at once. The largest setups real encoders write (48 kHz stereo
   at the top quality) take under half a MiB, decoding buffers included; a few bytes of a broken
   or hostile file can ask for codebooks of millions of entries, hundreds of MiB each and seconds
   to sort, which are refused beyond this instead. */
#define KORVANE_VORBIS_HEAP_LIMIT ((size_t)32 << 20)

struct KorvaneVorbisBlock;
struct KorvaneVorbisHeap {
  struct KorvaneVorbisBlock* first;
  size_t used; /* bytes asked for by the blocks on the list */
};

/* The heap of the decoder being called; set it before every call into stb_vorbis. */
extern struct KorvaneVorbisHeap* korvane_vorbis_heap;
/* Frees every block left on the heap. */
void korvane_vorbis_release(struct KorvaneVorbisHeap* heap);

#ifdef __cplusplus
}
#endif
