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
         "    if (pluginState.stage != STAGE_STOPPED) {\n"
         "        return 0;\n",
         "    if (pluginState.stage != STAGE_STOPPED) {\n"
         "        pluginState.mainWindow = plugin.hwndParent;\n"
         "        return 0;\n"),
    ],
    # A hook kept from an earlier run is used again whatever became of it.
    "kept-hook-reused": [
        ("host/main_window_hook.cpp",
         "    if (!IsWindow(pluginState.hookedWindow) || !hookStillCalled()) {\n",
         "    if (pluginState.prevWndProc == nullptr && !hookStillCalled()) {\n"),
    ],
    # A title answer below 65536 is read as an address.
    "title-answer-read": [
        ("search/run_search.cpp",
         "hostTextOf(SendMessageA(hwnd, WM_WA_IPC, index, IPC_GETPLAYLISTTITLE))",
         "reinterpret_cast<const char *>(\n"
         "        SendMessageA(hwnd, WM_WA_IPC, index, IPC_GETPLAYLISTTITLE))"),
    ],
    # Init's frame is not counted, and a quit inside it does nothing.
    "quit-inside-init": [
        ("host/plugin.cpp",
         "    ++pluginState.activeFrames;\n    pluginState.mainWindow",
         "    pluginState.mainWindow"),
        ("host/plugin.cpp",
         "    --pluginState.activeFrames;\n    return 0;\n",
         "    return 0;\n"),
        ("host/plugin.cpp",
         "    if (pluginState.stage == STAGE_STARTING) {\n"
         "        pluginState.enabled = 0;\n"
         "        pluginState.stage = STAGE_STOPPED;\n"
         "        return;\n",
         "    if (pluginState.stage == STAGE_STARTING) {\n"
         "        return;\n"),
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
