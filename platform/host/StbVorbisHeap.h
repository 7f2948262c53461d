/* The heap stb_vorbis allocates from (StbVorbis.c): one per decoder, made current around every
   call into it, so that what the decoder forgets to free is freed with the decoder. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct KorvaneVorbisBlock;
struct KorvaneVorbisHeap {
  struct KorvaneVorbisBlock* first;
};

/* The heap of the decoder being called; set it before every call into stb_vorbis. */
extern struct KorvaneVorbisHeap* korvane_vorbis_heap;
/* Frees every block left on the heap. */
void korvane_vorbis_release(struct KorvaneVorbisHeap* heap);

#ifdef __cplusplus
}
#endif
