// Checks on encoded query text shared by the tests and the fuzzer.
#ifndef ZOLMIRAK_TESTS_URL_FORM_H
#define ZOLMIRAK_TESTS_URL_FORM_H

#include <string>

inline bool isUnreservedChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

inline bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// True when text holds only unreserved characters, '+' and complete
// upper-case %XX escapes.
inline bool isWellFormedQuery(const std::string &text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isUnreservedChar(c) || c == '+') {
            continue;
        }
        if (c != '%' || i + 2 >= text.size() || !isUpperHexDigit(text[i + 1]) ||
            !isUpperHexDigit(text[i + 2])) {
            return false;
        }
        i += 2;
    }
    return true;
}

inline int hexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Undoes the query encoding: %XX to its byte, '+' to a blank.
inline std::string percentDecode(const std::string &text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            bytes += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

#endif
