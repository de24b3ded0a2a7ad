#include "search_url_oracle.h"

#include "search_commands.h"

#include "cp1251_iconv.h"
#include "query_text.h"
#include "url_form.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The song part, found without the plug-in's code: after the first hyphen.
std::string songPartOf(const std::string &title) {
    size_t hyphen = title.find('-');
    return hyphen == std::string::npos ? title : title.substr(hyphen + 1);
}

// glibc's UTF-8 for the song part, byte by byte from a table that its
// converter fills once. It rejects 0x98, which the plug-in skips.
std::string utf8Of(const std::string &cp1251) {
    static std::string utf8OfByte[256];
    static bool filled = false;
    if (!filled) {
        for (int byte = 1; byte < 256; ++byte) {
            if (byte != 0x98) {
                std::optional<std::string> utf8 = iconvUtf8FromCp1251(std::string(1, char(byte)));
                if (!utf8) {
                    std::abort();
                }
                utf8OfByte[byte] = *utf8;
            }
        }
        filled = true;
    }
    std::string utf8;
    for (char c : cp1251) {
        utf8 += utf8OfByte[static_cast<unsigned char>(c)];
    }
    return utf8;
}

// Characters that the UTF-8 character starting at utf8[i] takes in a query
// string, and how many bytes it spans.
size_t encodedWidth(const std::string &utf8, size_t i, size_t &bytes) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead >= 0x80) {
        return 3 * bytes;
    }
    return isUnreservedChar(static_cast<char>(lead)) || lead == ' ' ? 1 : 3;
}

// The longest prefix of utf8 that ends between characters and whose
// encoding takes at most room characters.
std::string longestFittingPrefix(const std::string &utf8, size_t room) {
    size_t used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t bytes;
        size_t width = encodedWidth(utf8, i, bytes);
        if (used + width > room) {
            break;
        }
        used += width;
        i += bytes;
    }
    return utf8.substr(0, i);
}

} // namespace

void checkSearchUrl(unsigned short commandId, const std::string &title, size_t limit) {
    SearchUrl *url = static_cast<SearchUrl *>(std::malloc(sizeof(SearchUrl)));
    bool known = buildSearchUrl(commandId, queryTextOf(title.c_str()), *url, limit);

    const SearchCommand *command = nullptr;
    for (const SearchCommand &c : searchCommands) {
        if (c.id == commandId) {
            command = &c;
        }
    }
    if (known != (command != nullptr)) {
        std::abort();
    }
    if (known) {
        std::string result(*url, strnlen(*url, URL_BUFFER_SIZE));
        std::string head = std::string(SEARCH_URL_PREFIX) + command->urlText;
        if (result.size() > limit || result.compare(0, head.size(), head) != 0) {
            std::abort();
        }
        std::string tail = result.substr(head.size());
        std::string expected = longestFittingPrefix(utf8Of(songPartOf(title)), limit - head.size());
        if (!isWellFormedQuery(tail) || percentDecode(tail) != expected) {
            std::abort();
        }
    }
    std::free(url);
}
