#include "settings.h"

#include "host_text.h"
#include "plugin_state.h"
#include "winamp_sdk.h"

#include <cstring>

namespace {

// The player's own file, in the Windows directory, for a host that cannot
// say where its settings file is.
const char FALLBACK_INI_FILE[] = "winamp.ini";

} // namespace

// The host may quit inside its answer, and free the path it gave: a quit
// before init has finished leaves the setting unread. The path is copied,
// since a host may answer every request from one buffer, which the title's
// answer overwrites before quit saves. A path that cannot be read, or that
// is longer than the profile functions take, names no file of the host's.
void loadSettings() {
    LRESULT answer = SendMessageA(pluginState.mainWindow, WM_WA_IPC, 0, IPC_GETINIFILE);
    if (pluginState.stage != STAGE_STARTING) {
        return;
    }
    if (copyHostText(answer, pluginState.iniPath, sizeof pluginState.iniPath) != HOST_TEXT_WHOLE) {
        memcpy(pluginState.iniPath, FALLBACK_INI_FILE, sizeof FALLBACK_INI_FILE);
    }
    pluginState.enabled = static_cast<int>(GetPrivateProfileIntA(
        SETTINGS_SECTION, ENABLED_KEY, pluginState.enabled, pluginState.iniPath));
}

void saveSettings() {
    char text[32];
    wsprintfA(text, "%d", pluginState.enabled);
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, text, pluginState.iniPath);
}
