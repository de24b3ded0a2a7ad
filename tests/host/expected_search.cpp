#include "expected_search.h"

#include "query_text.h"
#include "search_commands.h"

#include <windows.h>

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
    return runningUnderWine() ? MAX_URL_LENGTH_UNDER_WINE : MAX_URL_LENGTH;
}

std::string expectedUrl(unsigned short id, const char *title) {
    SearchUrl url;
    if (!buildSearchUrl(id, queryTextOf(title), url, shellUrlLimit())) {
        return "";
    }
    return url;
}
