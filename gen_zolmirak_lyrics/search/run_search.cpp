#include "run_search.h"

#include "host_text.h"
#include "plugin_state.h"
#include "query_text.h"
#include "search_commands.h"
#include "winamp_sdk.h"

#include <shellapi.h>

namespace {

// Far longer than any title a player shows, and short enough to look
// through at every search.
const size_t LONGEST_TITLE = 0x10000;

static_assert(sizeof pluginState.title == URL_BUFFER_SIZE, "the title's copy is the URL's size");

} // namespace

// The title is read only where it is readable: an answer may be no address
// at all, or text that runs into a page that cannot be read. A title that
// cannot be read (an empty playlist, say) counts as an empty one: the site
// searches then show the lyrics site's own results. The first hyphen may
// lie past what the URL can hold, behind a long artist's name, so it is
// looked for in the whole title; the copy, as far as the URL could use it,
// starts there.
void runSearch(HWND hwnd, unsigned short commandId) {
    LRESULT index = SendMessageA(hwnd, WM_WA_IPC, 0, IPC_GETLISTPOS);
    LRESULT answer = SendMessageA(hwnd, WM_WA_IPC, index, IPC_GETPLAYLISTTITLE);
    copyHostText(hostTextFrom(answer, '-', LONGEST_TITLE), pluginState.title,
                 sizeof pluginState.title);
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
