#include "expected_search.h"

#include "search_config.h"

#include <windows.h>

#include <cstring>

namespace {

const char URL_PREFIX[] = "http://www.google.com/search?ie=UTF-8&oe=UTF-8";

// Each command's text after the prefix, before the song.
struct Command {
    unsigned short id;
    const char *text;
};
const Command COMMANDS[] = {
    {32781, "&btnI=I'm+Feeling+Lucky&q=site:" LYRICS_SITE_DOMAIN "+"},
    {32782, "&q=site:" LYRICS_SITE_DOMAIN "+"},
    {32783, "&q="},
};

// The longest URL: the plug-in's whole buffer on Windows, shorter under Wine
// (why, and the plug-in's own figure: MAX_URL_LENGTH_UNDER_WINE in
// search/search_commands.h).
const size_t LIMIT_ON_WINDOWS = 2047;
const size_t LIMIT_UNDER_WINE = 768;

bool unreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || std::strchr("-._~", byte) != nullptr;
}

std::string escaped(const char *bytes, int count) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        text += {'%', HEX[byte >> 4], HEX[byte & 15]};
    }
    return text;
}

// One Windows-1251 byte of the song as the URL writes it: the character's
// UTF-8 bytes, each escaped, as Windows converts it; the byte that the code
// page leaves unassigned (0x98) is left out.
std::string encodedByte(unsigned char byte) {
    if (byte == ' ') {
        return "+";
    }
    if (byte < 0x80) {
        const char one = char(byte);
        return unreserved(byte) ? std::string(1, one) : escaped(&one, 1);
    }
    if (byte == 0x98) {
        return "";
    }
    const char one = char(byte);
    wchar_t wide = 0;
    char utf8[4];
    MultiByteToWideChar(1251, 0, &one, 1, &wide, 1);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
    return escaped(utf8, length);
}

} // namespace

const unsigned short SEARCH_IDS[3] = {32781, 32782, 32783};

const char *wineVersion() {
    typedef const char *(CDECL * WineVersion)();
    WineVersion wine = reinterpret_cast<WineVersion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    return wine != nullptr ? wine() : nullptr;
}

bool runningUnderWine() {
    return wineVersion() != nullptr;
}

size_t shellUrlLimit() {
    return runningUnderWine() ? LIMIT_UNDER_WINE : LIMIT_ON_WINDOWS;
}

// The song follows the title's first hyphen (the whole title without one),
// and is cut after its last whole character that fits.
std::string expectedUrl(unsigned short id, const char *title) {
    for (const Command &command : COMMANDS) {
        if (command.id != id) {
            continue;
        }
        std::string url = std::string(URL_PREFIX) + command.text;
        const char *hyphen = std::strchr(title, '-');
        for (const char *byte = hyphen != nullptr ? hyphen + 1 : title; *byte != '\0'; ++byte) {
            const std::string character = encodedByte(static_cast<unsigned char>(*byte));
            if (url.size() + character.size() > shellUrlLimit()) {
                break;
            }
            url += character;
        }
        return url;
    }
    return "";
}
