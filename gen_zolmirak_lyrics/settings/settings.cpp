#include "settings.h"

#include "plugin.h"

namespace {

const char SETTINGS_SECTION[] = "Zolmirak Lyrics Plugin";
const char ENABLED_KEY[] = "BEN";

// The player's own file, in the Windows directory, for a host that cannot
// say where its settings file is.
const char FALLBACK_INI_FILE[] = "winamp.ini";

} // namespace

void loadSettings() {
    LRESULT answer = SendMessageA(plugin.hwndParent, WM_WA_IPC, 0, IPC_GETINIFILE);
    // Below 65536 it cannot be an address: the host does not know the request.
    if (static_cast<ULONG_PTR>(answer) < 0x10000) {
        pluginState.iniPath = FALLBACK_INI_FILE;
    } else {
        pluginState.iniPath = reinterpret_cast<const char *>(answer);
    }
    pluginState.enabled = static_cast<int>(GetPrivateProfileIntA(
        SETTINGS_SECTION, ENABLED_KEY, pluginState.enabled, pluginState.iniPath));
}

void saveSettings() {
    char text[32];
    wsprintfA(text, "%d", pluginState.enabled);
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, text, pluginState.iniPath);
}
