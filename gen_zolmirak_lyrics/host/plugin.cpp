// The module's entry point, its one export and the host's init and quit.
#include "plugin.h"

#include "config_dialog.h"
#include "main_window_hook.h"
#include "settings.h"
#include "tray_icon.h"

namespace {

int pluginInit() {
    loadSettings();
    installMainWindowHook();
    refreshTrayIcon();
    return 0;
}

void pluginQuit() {
    saveSettings();
    pluginState.enabled = 0;
    refreshTrayIcon();
    removeMainWindowHook();
}

} // namespace

winampGeneralPurposePlugin plugin = {
    GPPHDR_VER, "Zolmirak Lyrics Plugin v0.1", pluginInit, pluginConfig, pluginQuit, nullptr,
    nullptr,
};

PluginState pluginState;

// All start-up work waits for init: the host has not yet filled the record.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" winampGeneralPurposePlugin *winampGetGeneralPurposePlugin() {
    return &plugin;
}
