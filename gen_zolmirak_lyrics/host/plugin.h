// The module's two static objects: the record the host sees and the
// plug-in's own state.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

// Each field answers one question that some decision of the plug-in asks.
struct PluginState {
    int enabled;         // Is the plug-in switched on? Cleared at quit, once saved.
    HICON trayIcon;      // The icon's image, once loaded.
    const char *iniPath; // Where the setting is kept: the host's path, or a constant.
    WNDPROC prevWndProc; // What the hook passes messages to; null while it is in no chain.
    bool unicodeWindow;  // Is the main window a Unicode one, to be called as such?
    bool running;        // Between init and quit? Only then does the hook act.
    int activeFrames;    // How many calls into the module are on the stack? Quit pins it then.
    bool handlingEvent;  // Is an icon event or command being handled further up the stack?
    bool menuOpen;       // Is the icon's menu in its modal loop, for quit to end?
    HWND configDialog;   // The open dialog, for quit to end and config to bring forward.
    UINT taskbarCreatedMessage; // The shell's broadcast when its taskbar is new.
    size_t maxUrlLength;        // The longest search URL this system's shell takes.
};

extern winampGeneralPurposePlugin plugin;
extern PluginState pluginState;

#endif
