#!/usr/bin/env python3
"""Copies the plug-in's sources with one of the faults that earlier reviews
found put back, for the explorer to show that it finds each of them:
    put_back_hole.py HOLE SOURCE_DIR OUT_DIR
Each change must find its text exactly once, so that a change of the
sources that leaves a hole unreproduced stops the build."""
import shutil
import sys

HOLES = {
    # The menu shows although the host quit at a message of SetForegroundWindow's.
    "menu-after-quit": [
        ("host/tray_icon.cpp",
         "    SetForegroundWindow(hwnd);\n"
         "    if (pluginState.stage != STAGE_RUNNING) {\n"
         "        DestroyMenu(menu);\n"
         "        return;\n"
         "    }\n",
         "    SetForegroundWindow(hwnd);\n"),
    ],
    # A second init takes the window the record names now.
    "init-for-another-window": [
        ("host/plugin.cpp",
         "    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {\n"
         "        return;\n",
         "    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {\n"
         "        pluginState.mainWindow = plugin.hwndParent;\n"
         "        return;\n"),
    ],
    # A hook kept from an earlier run is used again whatever became of it.
    "kept-hook-reused": [
        ("host/main_window_hook.cpp",
         "    if (pluginState.hookedWindow != nullptr && !IsWindow(pluginState.hookedWindow)) {\n",
         "    if (pluginState.hookedWindow != nullptr && false) {\n"),
    ],
    # A kept hook that is no longer the window's procedure is subclassed
    # over, though it may still be in the chain below another subclass.
    "hook-subclassed-again": [
        ("host/main_window_hook.cpp",
         "    if (pluginState.hookedWindow != nullptr && !IsWindow(pluginState.hookedWindow)) {\n",
         "    if (pluginState.hookedWindow != nullptr &&\n"
         "        (!IsWindow(pluginState.hookedWindow) || windowProcedure() != mainWindowHook)) {\n"),
    ],
    # A title answer below 65536 is read as an address.
    "title-answer-read": [
        ("host/host_text.cpp",
         "ULONG_PTR readableBytesFrom(",
         "[[maybe_unused]] ULONG_PTR readableBytesFrom("),
        ("host/host_text.cpp",
         "        readable = readableBytesFrom(address);\n",
         "        readable = ~ULONG_PTR(0);\n"),
    ],
    # Any answer at or above 65536 is read as an address.
    "high-answer-read": [
        ("host/host_text.cpp",
         "ULONG_PTR readableBytesFrom(",
         "[[maybe_unused]] ULONG_PTR readableBytesFrom("),
        ("host/host_text.cpp",
         "        readable = readableBytesFrom(address);\n",
         "        readable = address < 0x10000 ? 0 : ~ULONG_PTR(0);\n"),
    ],
    # The host's pointer to its settings file is kept until quit (where it
    # can be read).
    "ini-path-kept": [
        ("host/plugin.h",
         "    char iniPath[MAX_PATH];",
         "    const char *iniPath;"),
        ("settings/settings.cpp",
         "    if (copyHostText(answer, pluginState.iniPath, sizeof pluginState.iniPath) != HOST_TEXT_WHOLE) {\n"
         "        memcpy(pluginState.iniPath, FALLBACK_INI_FILE, sizeof FALLBACK_INI_FILE);\n"
         "    }\n",
         "    static char readable[MAX_PATH];\n"
         "    pluginState.iniPath = copyHostText(answer, readable, sizeof readable) == HOST_TEXT_WHOLE\n"
         "                              ? reinterpret_cast<const char *>(answer)\n"
         "                              : FALLBACK_INI_FILE;\n"),
    ],
    # A second copy of the DLL serves the window that the first one serves.
    "second-copy-serves": [
        ("host/plugin.cpp",
         "        return false;\n    }\n    SetPropA",
         "        return true;\n    }\n    SetPropA"),
    ],
    # A control's notification with a search command's id searches.
    "control-notification-searches": [
        ("host/main_window_hook.cpp",
         "        if (lParam != 0) {\n"
         "            return true;\n"
         "        }\n",
         ""),
    ],
    # An init inside quit's own calls starts the plug-in again, and quit
    # then takes its hook down.
    "init-inside-quit": [
        ("host/plugin.cpp",
         "    pluginState.stage = STAGE_STOPPING;\n",
         "    pluginState.stage = STAGE_STOPPED;\n"),
    ],
    # The icon and the dialog are loaded from the record's hDllInstance.
    "record-module-used": [
        ("host/plugin.cpp",
         "    return reinterpret_cast<HINSTANCE>(&__ImageBase);\n",
         "    return plugin.hDllInstance;\n"),
    ],
    # Init's frame is not counted, and a quit inside it does nothing.
    "quit-inside-init": [
        ("host/plugin.cpp",
         "    ++pluginState.activeFrames;\n    const unsigned quits",
         "    const unsigned quits"),
        ("host/plugin.cpp",
         "    --pluginState.activeFrames;\n    giveBackOwnModule();\n",
         "    giveBackOwnModule();\n"),
        ("host/plugin.cpp",
         "    if (pluginState.stage == STAGE_STARTING) {\n"
         "        pluginState.enabled = 0;\n"
         "        pluginState.stage = STAGE_STOPPED;\n"
         "        releaseMainWindow();\n"
         "        return;\n",
         "    if (pluginState.stage == STAGE_STARTING) {\n"
         "        return;\n"),
    ],
    # The hook holds no reference to its module, and a host that frees it
    # without quit has it unloaded under the hook.
    "freed-without-quit": [
        ("host/main_window_hook.cpp",
         "    pluginState.prevWndProc = previous;\n    holdOwnModule();\n",
         "    pluginState.prevWndProc = previous;\n"),
    ],
    # A message is passed on to the host's procedure after its window's
    # WM_NCDESTROY, when the host destroyed it inside the search or the menu.
    "passed-on-after-window-end": [
        ("host/main_window_hook.cpp",
         "    return IsWindow(hwnd) != FALSE;\n",
         "    return true;\n"),
    ],
    # The hooked window is not forgotten at its end, and a new window with
    # its handle is taken for it.
    "ended-window-kept": [
        ("host/main_window_hook.cpp",
         "    if (hwnd == pluginState.hookedWindow) {\n        pluginState.hookedWindow = nullptr;\n",
         "    if (hwnd == nullptr) {\n        pluginState.hookedWindow = nullptr;\n"),
    ],
    # The first hyphen is looked for only in what fits the title's copy.
    "hyphen-within-the-copy": [
        ("search/run_search.cpp",
         "hostTextFrom(answer, '-', LONGEST_TITLE)",
         "hostTextFrom(answer, '-', LONGEST_TITLE * 0)"),
    ],
    # An icon that the shell refused is never tried again.
    "refused-icon-left": [
        ("host/tray_icon.cpp",
         "    if (!pluginState.iconRetrying && pluginState.stage == STAGE_RUNNING &&\n",
         "    if (!pluginState.iconRetrying && pluginState.stage == STAGE_STOPPING &&\n"),
    ],
    # Under Wine the URL leaves room only for a short browser command.
    "url-cap-for-short-commands": [
        ("search/search_commands.h",
         "constexpr size_t MAX_URL_LENGTH_UNDER_WINE = 768;",
         "constexpr size_t MAX_URL_LENGTH_UNDER_WINE = 900;"),
    ],
    # A settings path of 259 characters counts as cut.
    "longest-path-cut": [
        ("host/host_text.cpp",
         "    for (size_t copied = 0; copied < size; ++copied) {\n",
         "    for (size_t copied = 0; copied + 1 < size; ++copied) {\n"),
    ],
}


def main():
    usage = __doc__ + "\nHOLE is one of: " + ", ".join(HOLES) + "\n"
    if sys.argv[1:] in (["-h"], ["--help"]):
        sys.stdout.write(usage)
        return 0
    if len(sys.argv) != 4:
        sys.stderr.write("put_back_hole.py: it takes a hole and two folders\n" + usage)
        return 2
    if sys.argv[1] not in HOLES:
        sys.stderr.write("put_back_hole.py: no such hole: %s\n%s" % (sys.argv[1], usage))
        return 2
    hole, source, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(source, out)
    for name, old, new in HOLES[hole]:
        path = out + "/" + name
        with open(path) as f:
            text = f.read()
        if text.count(old) != 1:
            sys.stderr.write("%s: the text of hole %s is not in %s once\n" % (sys.argv[0], hole, name))
            return 1
        with open(path, "w") as f:
            f.write(text.replace(old, new))
    return 0


if __name__ == "__main__":
    sys.exit(main())
