// The module's two static objects: the record the host sees and the
// plug-in's own state.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

// Where the plug-in stands between the host's calls: init starts it from
// either end state, and quit stops it only while it runs.
enum Lifecycle { NOT_STARTED, RUNNING, STOPPED };

struct PluginState {
    int enabled; // non-zero while the plug-in is switched on
    HICON trayIcon;
    const char *iniPath; // the host's, or a constant
    WNDPROC prevWndProc; // the main window's procedure below the hook; null off the window
    bool unicodeWindow;  // the main window is a Unicode one, and is kept so
    Lifecycle lifecycle; // the hook acts only while RUNNING, and only passes messages on else
    int activeFrames;    // calls into the module still on this thread's stack
    bool handlingEvent;  // an icon event or command is being handled further up the stack
    bool menuOpen;       // the icon's menu is in its modal loop
    HWND configDialog;   // the open configuration dialog, if any
    UINT taskbarCreatedMessage; // the shell's broadcast when its taskbar is new
    size_t maxUrlLength;        // the longest search URL this system's shell takes
};

extern winampGeneralPurposePlugin plugin;
extern PluginState pluginState;

#endif
