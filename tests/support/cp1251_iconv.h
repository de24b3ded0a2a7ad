// glibc's own Windows-1251 converter, as an independent reference.
#ifndef ZOLMIRAK_TESTS_CP1251_ICONV_H
#define ZOLMIRAK_TESTS_CP1251_ICONV_H

#include <optional>
#include <string>

// The UTF-8 form of Windows-1251 bytes, or nothing if iconv rejects them.
std::optional<std::string> iconvUtf8FromCp1251(const std::string &bytes);

// The code point of a UTF-8 string that holds exactly one character.
unsigned decodeSingleUtf8(const std::string &utf8);

#endif
