/* stb_vorbis (Debian's libstb-dev), compiled here as its one implementation: the same decoder
   natively and in the browser. Only decoding from memory is used.

   Its memory comes from a heap of ours: on some refusals of a broken file stb_vorbis forgets
   temporary blocks, so every block is kept on the list of the decoder it was made for, and
   whatever is left when that decoder is closed (or failed to open) is freed then; and blocks
   start cleared, since it may free pointers it never set. A decoder's heap refuses what would
   take it past KORVANE_VORBIS_HEAP_LIMIT. */
#include <stdlib.h>
#include <string.h>

#include "platform/host/StbVorbisHeap.h"

struct KorvaneVorbisBlock {
  struct KorvaneVorbisBlock* prev;
  struct KorvaneVorbisBlock* next;
  struct KorvaneVorbisHeap* heap;
  size_t size; /* as asked for; also keeps the memory 16-byte aligned after four 8-byte fields */
};

struct KorvaneVorbisHeap* korvane_vorbis_heap = NULL;

static void* korvane_vorbis_malloc(size_t size) {
  struct KorvaneVorbisBlock* block;
  /* stb_vorbis takes a refused block as "out of memory" and gives up on the file. */
  if (korvane_vorbis_heap == NULL || size > KORVANE_VORBIS_HEAP_LIMIT - korvane_vorbis_heap->used) {
    return NULL;
  }
  /* Cleared: on a refusal part-way through the comments stb_vorbis frees every entry of their
     list, also those it never filled. */
  block = (struct KorvaneVorbisBlock*)calloc(1, sizeof *block + size);
  if (block == NULL) return NULL;
  block->heap = korvane_vorbis_heap;
  block->size = size;
  korvane_vorbis_heap->used += size;
  block->prev = NULL;
  block->next = korvane_vorbis_heap->first;
  if (block->next != NULL) block->next->prev = block;
  korvane_vorbis_heap->first = block;
  return block + 1;
}

static void korvane_vorbis_free(void* memory) {
  struct KorvaneVorbisBlock* block;
  if (memory == NULL) return;
  block = (struct KorvaneVorbisBlock*)memory - 1;
  if (block->prev != NULL) {
    block->prev->next = block->next;
  } else {
    block->heap->first = block->next;
  }
  if (block->next != NULL) block->next->prev = block->prev;
  block->heap->used -= block->size;
  free(block);
}

void korvane_vorbis_release(struct KorvaneVorbisHeap* heap) {
  while (heap->first != NULL) {
    struct KorvaneVorbisBlock* block = heap->first;
    heap->first = block->next;
    free(block);
  }
  heap->used = 0;
}

#define malloc(size) korvane_vorbis_malloc(size)
#define free(memory) korvane_vorbis_free(memory)
#define realloc(memory, size) NULL /* only in the whole-file helpers, which are not used */

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
/* Samples become integers by a plain conversion, not by its float-bits trick, which overflows a
   signed int on purpose. */
#define STB_VORBIS_NO_FAST_SCALED_FLOAT
#include <stb/stb_vorbis.h>
