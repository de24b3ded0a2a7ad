// The module's entry point, its one export and the host's init and quit.
#include "plugin.h"

#include "config_dialog.h"
#include "main_window_hook.h"
#include "run_search.h"
#include "settings.h"
#include "tray_icon.h"

namespace {

int pluginInit() {
    loadSettings();
    detectMaxUrlLength();
    watchForNewTaskbar();
    installMainWindowHook();
    refreshTrayIcon();
    return 0;
}

// Quit can come from inside the menu's or the dialog's modal loop, when a
// message dispatched there makes the player shut down; the player may then
// unload the module before that loop returns into it. So the loop is ended
// and the module stays loaded until the process ends.
void leaveModalLoops() {
    if (pluginState.menuOpen || pluginState.configDialog != nullptr) {
        closeTrayMenu();
        closeConfigDialog();
        keepModuleLoaded();
    }
}

void pluginQuit() {
    saveSettings();
    pluginState.enabled = 0;
    pluginState.stopped = true;
    leaveModalLoops();
    refreshTrayIcon();
    removeMainWindowHook();
}

} // namespace

winampGeneralPurposePlugin plugin = {
    GPPHDR_VER, "Zolmirak Lyrics Plugin v0.1", pluginInit, pluginConfig, pluginQuit, nullptr,
    nullptr,
};

PluginState pluginState;

void keepModuleLoaded() {
    HMODULE self;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&plugin), &self);
}

// All start-up work waits for init: the host has not yet filled the record.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" winampGeneralPurposePlugin *winampGetGeneralPurposePlugin() {
    return &plugin;
}
