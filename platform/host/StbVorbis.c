/* stb_vorbis (Debian's libstb-dev), compiled here as its one implementation: the same decoder
   natively and in the browser. Only decoding from memory is used. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
