// Windows-1251, the code page of all text in the system. Text stays in single bytes
// everywhere; it is decoded only where it leaves for a rasteriser or the host.
#pragma once

#include <string>
#include <string_view>

namespace win {

// The Unicode code point of a Windows-1251 byte; 0 for the one unassigned code (0x98).
char32_t Cp1251ToUnicode(unsigned char code);
std::string Cp1251ToUtf8(std::string_view text);
// The Windows-1251 bytes of UTF-8 text, so texts can be written readably in source files. A code
// point the code page lacks, or a malformed sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view text);

}  // namespace win
