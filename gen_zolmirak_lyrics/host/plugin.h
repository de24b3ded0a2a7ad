// The module's two static objects: the record the host sees and the
// plug-in's own state.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

struct PluginState {
    int enabled; // non-zero while the plug-in is switched on
    HICON trayIcon;
    const char *iniPath;        // the host's, or a constant
    WNDPROC prevWndProc;        // the main window's procedure before the hook
    bool unicodeWindow;         // the main window is a Unicode one, and is kept so
    bool stopped;               // quit has run: the hook only passes messages on
    bool menuOpen;              // the icon's menu is in its modal loop
    HWND configDialog;          // the open configuration dialog, if any
    UINT taskbarCreatedMessage; // the shell's broadcast when its taskbar is new
    size_t maxUrlLength;        // the longest search URL this system's shell takes
};

extern winampGeneralPurposePlugin plugin;
extern PluginState pluginState;

// Pins the module for the rest of the process, for when code of it may
// still run after the host frees it.
void keepModuleLoaded();

#endif
