#include "run_search.h"

#include "host_text.h"
#include "plugin.h"
#include "query_text.h"
#include "search_commands.h"

#include <shellapi.h>

// The title is copied, as far as the URL could use it, from where the host
// answered: an answer may be no address at all, or text that runs into a
// page that cannot be read. A title that cannot be read (an empty playlist,
// say) counts as an empty one: the site searches then show the lyrics
// site's own results. A hyphen past what is copied is not looked for.
void runSearch(HWND hwnd, unsigned short commandId) {
    LRESULT index = SendMessageA(hwnd, WM_WA_IPC, 0, IPC_GETLISTPOS);
    LRESULT answer = SendMessageA(hwnd, WM_WA_IPC, index, IPC_GETPLAYLISTTITLE);
    copyHostText(answer, pluginState.title, sizeof pluginState.title);
    const char *query = queryTextOf(pluginState.title);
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
