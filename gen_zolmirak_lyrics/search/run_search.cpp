#include "run_search.h"

#include "plugin.h"
#include "query_text.h"
#include "search_commands.h"

#include <shellapi.h>

void runSearch(HWND hwnd, unsigned short commandId) {
    LRESULT index = SendMessageA(hwnd, WM_WA_IPC, 0, IPC_GETLISTPOS);
    const char *title = hostTextOf(SendMessageA(hwnd, WM_WA_IPC, index, IPC_GETPLAYLISTTITLE));
    // No title (an empty playlist, say, or an answer that is no address)
    // reads as an empty one: the site searches then show the lyrics site's
    // own results.
    const char *query = queryTextOf(title != nullptr ? title : "");
    if (pluginState.enabled == 0) {
        return;
    }
    SearchUrl url;
    if (!buildSearchUrl(commandId, query, url, pluginState.maxUrlLength)) {
        return;
    }
    ShellExecuteA(nullptr, nullptr, url, nullptr, nullptr, SW_SHOWNORMAL);
}

// Wine is known by the export its ntdll adds to Windows' own.
void detectMaxUrlLength() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    pluginState.maxUrlLength = wine ? MAX_URL_LENGTH_UNDER_WINE : MAX_URL_LENGTH;
}
