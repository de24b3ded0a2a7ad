#include "settings.h"

#include "plugin.h"

namespace {

const char SETTINGS_SECTION[] = "Zolmirak Lyrics Plugin";
const char ENABLED_KEY[] = "BEN";

// The player's own file, in the Windows directory, for a host that cannot
// say where its settings file is.
const char FALLBACK_INI_FILE[] = "winamp.ini";

} // namespace

// The host may quit inside its answer, and free the path it gave: a quit
// before init has finished leaves the setting unread.
void loadSettings() {
    LRESULT answer = SendMessageA(pluginState.mainWindow, WM_WA_IPC, 0, IPC_GETINIFILE);
    if (pluginState.stage != STAGE_STARTING) {
        return;
    }
    const char *hostPath = hostTextOf(answer);
    pluginState.iniPath = hostPath != nullptr ? hostPath : FALLBACK_INI_FILE;
    pluginState.enabled = static_cast<int>(GetPrivateProfileIntA(
        SETTINGS_SECTION, ENABLED_KEY, pluginState.enabled, pluginState.iniPath));
}

void saveSettings() {
    char text[32];
    wsprintfA(text, "%d", pluginState.enabled);
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, text, pluginState.iniPath);
}
