#include "query_text.h"

#include "cp1251.h"

namespace {

// The longest encoding of one byte: three escapes of the UTF-8 form.
constexpr unsigned MAX_ESCAPE_LENGTH = 9;

// The ready-made encoding of one byte.
struct QueryEscape {
    char text[MAX_ESCAPE_LENGTH];
    unsigned char length;
};

struct QueryEscapeTable {
    QueryEscape entries[256];
};

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

constexpr bool isUnreserved(unsigned byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

constexpr void appendPercentEscape(QueryEscape &escape, unsigned byte) {
    escape.text[escape.length++] = '%';
    escape.text[escape.length++] = HEX_DIGITS[byte >> 4];
    escape.text[escape.length++] = HEX_DIGITS[byte & 0x0F];
}

constexpr QueryEscape escapeOf(unsigned byte) {
    QueryEscape escape{};
    if (byte < 0x80) {
        if (isUnreserved(byte)) {
            escape.text[escape.length++] = static_cast<char>(byte);
        } else if (byte == ' ') {
            escape.text[escape.length++] = '+';
        } else {
            appendPercentEscape(escape, byte);
        }
        return escape;
    }
    // Every assigned upper-half byte maps above U+007F, so its UTF-8 form
    // takes two or three bytes. The unassigned byte (0) is left out.
    unsigned codePoint = cp1251ToUnicode[byte];
    if (codePoint == 0) {
        return escape;
    }
    if (codePoint < 0x800) {
        appendPercentEscape(escape, 0xC0 | (codePoint >> 6));
    } else {
        appendPercentEscape(escape, 0xE0 | (codePoint >> 12));
        appendPercentEscape(escape, 0x80 | ((codePoint >> 6) & 0x3F));
    }
    appendPercentEscape(escape, 0x80 | (codePoint & 0x3F));
    return escape;
}

// Filled on first use rather than at compile time: 2.5 KB of zeros take no
// room in the module, where the ready table would. Every caller is on the
// host's one user-interface thread (or a test's), so no lock is needed.
QueryEscapeTable queryEscapes;
bool queryEscapesReady;

void fillQueryEscapes() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        queryEscapes.entries[byte] = escapeOf(byte);
    }
    queryEscapesReady = true;
}

} // namespace

const char *queryTextOf(const char *title) {
    for (const char *p = title; *p != '\0'; ++p) {
        if (*p == '-') {
            return p + 1;
        }
    }
    return title;
}

bool encodeQueryText(const char *text, char *out, size_t outSize) {
    if (!queryEscapesReady) {
        fillQueryEscapes();
    }
    char *end = out + outSize - 1; // the last byte is kept for the terminator
    char *p = out;
    while (*p != '\0') {
        ++p;
    }
    // Only characters that fit whole. A plain copy of each: as the DLL is
    // built, a loop that copies whole padded entries is slower.
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text); *t != 0; ++t) {
        const QueryEscape &escape = queryEscapes.entries[*t];
        if (escape.length > static_cast<size_t>(end - p)) {
            *p = '\0';
            return false;
        }
        for (unsigned i = 0; i < escape.length; ++i) {
            p[i] = escape.text[i];
        }
        p += escape.length;
    }
    *p = '\0';
    return true;
}
