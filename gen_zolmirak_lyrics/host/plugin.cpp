// The module's entry point, its one export and the host's init and quit.
#include "plugin.h"

#include "config_dialog.h"
#include "main_window_claim.h"
#include "main_window_hook.h"
#include "module_lifetime.h"
#include "plugin_state.h"
#include "run_search.h"
#include "settings.h"
#include "tray_icon.h"

namespace {

// Only a running plug-in has anything to save: a second quit would store
// the flag it already cleared, and a quit before init has no INI path yet,
// nor one during init, which has not read the setting. While the shell
// removes the icon, messages that other threads send are dispatched, and
// the host may call init or quit inside one: both find the plug-in stopping.
void stopPlugin() {
    if (pluginState.stage == STAGE_STARTING) {
        pluginState.enabled = 0;
        pluginState.stage = STAGE_STOPPED;
        releaseMainWindow(pluginState.mainWindow);
        return;
    }
    if (pluginState.stage != STAGE_RUNNING) {
        return;
    }
    pluginState.stage = STAGE_STOPPING;
    saveSettings();
    // Cleared, the flag also stops a search that the host quits inside of,
    // in its answer to the title requests, before it reaches the shell.
    pluginState.enabled = 0;
    closeTrayMenu();
    closeConfigDialog();
    refreshTrayIcon();
    removeMainWindowHook();
    releaseMainWindow(pluginState.mainWindow);
    pluginState.stage = STAGE_STOPPED;
}

// A host that reloads its plug-ins, or has faults of its own, may call init
// again: while running that would subclass the window a second time and
// the hook would call itself, and a second window would take the first
// one's icon and hook with it; while quit takes things down, it would leave
// a plug-in running whose hook quit is about to remove. After quit it starts
// afresh. A quit while init waits for the host's answer stops it there,
// before the hook and the icon.
void startPlugin() {
    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {
        return;
    }
    pluginState.stage = STAGE_STARTING;
    pluginState.mainWindow = plugin.hwndParent;
    pluginState.mainWindowEnded = false;
    loadSettings();
    if (pluginState.stage == STAGE_STARTING) {
        forgetHookOutsideChain();
        detectMaxUrlLength();
        watchForNewTaskbar();
        installMainWindowHook();
        pluginState.stage = STAGE_RUNNING;
        refreshTrayIcon();
    }
}

// A host that freed the module without quit (which keeps it loaded, running)
// and loads it again for a new main window: once the window of the old run
// has ended, nothing serves it any more, and the old run stops, its setting
// saved, to start on the new one. While that window lives, the plug-in goes
// on serving it. Init's frame is on the stack while the shell or the host
// answers, and the host may quit inside: then it does not start.
int pluginInit() {
    ++pluginState.activeFrames;
    const unsigned quits = pluginState.quitCalls;
    if (pluginState.stage == STAGE_RUNNING && mainWindowGone()) {
        stopPlugin();
    }
    if (pluginState.quitCalls == quits) {
        startPlugin();
    }
    --pluginState.activeFrames;
    giveBackOwnReference();
    return 0;
}

// Quit's own frame counts too: while the shell removes the icon, messages
// that other threads send the main window are dispatched (another program
// taking the foreground deactivates it), and a host may quit and free the
// module again inside one of them. That quit, which has nothing left to
// stop, still keeps the module while a frame of it is on the stack.
void pluginQuit() {
    ++pluginState.quitCalls;
    ++pluginState.activeFrames;
    stopPlugin();
    --pluginState.activeFrames;
    pinWhileNeeded();
    giveBackOwnReference();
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
