/*
 * Converts text with the system's iconv and turns one UTF-8 character back into its code point, to
 * give tests values to compare with.
 */
#include "cp1251_iconv.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

std::optional<std::string> iconvUtf8FromCp1251(const std::string &bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("glibc has no CP1251 converter");
    }
    std::vector<char> in(bytes.begin(), bytes.end());
    // Four bytes for each input byte is more than UTF-8 needs here; the extra one keeps the buffer
    // non-empty for empty input.
    std::vector<char> out(bytes.size() * 4 + 1);
    char *inPtr = in.data();
    size_t inLeft = in.size();
    char *outPtr = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out.data(), outPtr);
}

unsigned decodeSingleUtf8(const std::string &utf8) {
    const unsigned char *b = reinterpret_cast<const unsigned char *>(utf8.data());
    // The length alone picks the layout, so the bytes must already be valid UTF-8: D0 91 gives
    // 0x10 << 6 | 0x11 = 0x411.
    switch (utf8.size()) {
    case 1:
        return b[0];
    case 2:
        return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
    case 3:
        return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    default:
        throw std::runtime_error("not a single character of the Basic Multilingual Plane");
    }
}
