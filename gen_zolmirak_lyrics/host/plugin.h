// The module's two static objects: the record the host sees and the
// plug-in's own state.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

struct PluginState {
    int enabled; // non-zero while the plug-in is switched on
    HICON trayIcon;
    const char *iniPath; // the host's, or a constant
    WNDPROC prevWndProc; // the main window's procedure before the hook
};

extern winampGeneralPurposePlugin plugin;
extern PluginState pluginState;

#endif
