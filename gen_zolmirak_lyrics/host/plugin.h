// The module's two static objects: the record the host sees and the
// plug-in's own state.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

// Where the plug-in stands between the host's init and quit. A quit that
// comes while init waits for the host's answer stops it there.
enum PluginStage { STAGE_STOPPED, STAGE_STARTING, STAGE_RUNNING };

// Each field answers one question that some decision of the plug-in asks.
struct PluginState {
    int enabled;           // Is the plug-in switched on? Cleared at quit, once saved.
    HICON trayIcon;        // The icon's image, once loaded.
    const char *iniPath;   // Where the setting is kept: the host's path, or a constant.
    PluginStage stage;     // Started, and running? Only a running plug-in acts.
    HWND mainWindow;       // The window init started on: the icon's, the dialog's owner.
    HWND hookedWindow;     // The window whose chain holds the hook, while prevWndProc is set.
    WNDPROC prevWndProc;   // What the hook passes messages to; null while it is in no chain.
    bool unicodeWindow;    // Is the hooked window a Unicode one, to be called as such?
    UINT hookProbeMessage; // Sent through a kept hook's window, to learn if it still gets there.
    bool hookProbeSeen;    // Did the probe reach the hook?
    int activeFrames;      // How many calls into the module are on the stack? Quit pins it then.
    bool handlingEvent;    // Is an icon event or command being handled further up the stack?
    bool menuOpen;         // Is the icon's menu in its modal loop, for quit to end?
    HWND configDialog;     // The open dialog, for quit to end and config to bring forward.
    UINT taskbarCreatedMessage; // The shell's broadcast when its taskbar is new.
    size_t maxUrlLength;        // The longest search URL this system's shell takes.
};

extern winampGeneralPurposePlugin plugin;
extern PluginState pluginState;

#endif
