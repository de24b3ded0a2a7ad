#!/usr/bin/env python3
"""The faults that earlier reviews found, each with what must find it when
it is put back into a copy of the plug-in's sources: the explorer's bounded
run, reporting the promise the fault breaks, or a test of the plug-in's,
failing.
    put_back_hole.py HOLE SOURCE_DIR OUT_DIR   the copy, with HOLE put back
    put_back_hole.py --list                    one line per proof, for CMake:
                                               HOLE|explorer|PROMISE|SEED or
                                               HOLE|test|SUITE.TEST|
Each change must find its text exactly once, so that a change of the
sources that leaves a hole unreproduced stops the build."""
import re
import shutil
import sys
from collections import namedtuple

Hole = namedtuple("Hole", "proofs changes")


# The explorer's bounded run must fail with this broken promise in its
# report; a hang, a crash or another promise does not count. It starts at
# the seed of the first sequence that found the fault, so that it takes
# seconds, and goes on from there as far as the suite's bounded run would.
def explorer(promise, seed=1):
    return ("explorer", promise, seed)


# This test of the plug-in's must fail.
def test(name):
    return ("test", name, "")


# The changes that take an answer's readable bytes to be the expression
# readable, without asking the memory.
def without_readable_check(readable):
    return [
        ("host/host_text.cpp",
         "ULONG_PTR readableBytesFrom(",
         "[[maybe_unused]] ULONG_PTR readableBytesFrom("),
        ("host/host_text.cpp",
         "        readable = readableBytesFrom(address);\n",
         f"        readable = {readable};\n"),
    ]


HOLES = {
    # The menu shows although the host quit at a message of SetForegroundWindow's.
    "menu-after-quit": Hole(
        [explorer("a menu is open after quit", seed=17)],
        [
            ("host/tray_icon.cpp",
             "    SetForegroundWindow(hwnd);\n"
             "    if (pluginState.stage != STAGE_RUNNING) {\n"
             "        DestroyMenu(menu);\n"
             "        return;\n"
             "    }\n",
             "    SetForegroundWindow(hwnd);\n"),
        ]),
    # A second init takes the window the record names now.
    "init-for-another-window": Hole(
        [explorer("another window than the player's main window", seed=11)],
        [
            ("host/plugin.cpp",
             "    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {\n"
             "        return;\n",
             "    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {\n"
             "        pluginState.mainWindow = plugin.hwndParent;\n"
             "        return;\n"),
        ]),
    # A hook kept from an earlier run is used again whatever became of it.
    "kept-hook-reused": Hole(
        [explorer("a command did not start its search", seed=121)],
        [
            ("host/main_window_hook.cpp",
             "    if (pluginState.hookedWindow != nullptr && !IsWindow(pluginState.hookedWindow)) {\n",
             "    if (pluginState.hookedWindow != nullptr && false) {\n"),
        ]),
    # A kept hook that is no longer the window's procedure is subclassed
    # over, though it may still be in the chain below another subclass.
    "hook-subclassed-again": Hole(
        [explorer("the host's process died", seed=46)],
        [
            ("host/main_window_hook.cpp",
             "    if (pluginState.hookedWindow != nullptr && !IsWindow(pluginState.hookedWindow)) {\n",
             "    if (pluginState.hookedWindow != nullptr &&\n"
             "        (!IsWindow(pluginState.hookedWindow) || windowProcedure() != mainWindowHook)) {\n"),
        ]),
    # A title answer below 65536 is read as an address.
    "title-answer-read": Hole(
        [explorer("a fault 0xC0000005")],
        without_readable_check("~ULONG_PTR(0)")),
    # Any answer at or above 65536 is read as an address.
    "high-answer-read": Hole(
        [explorer("a fault 0xC0000005", seed=4)],
        without_readable_check("address < 0x10000 ? 0 : ~ULONG_PTR(0)")),
    # The host's pointer to its settings file is kept until quit (where it
    # can be read).
    "ini-path-kept": Hole(
        [explorer("settings file holds", seed=23)],
        [
            ("host/plugin_state.h",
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
        ]),
    # A second copy of the DLL serves the window that the first one serves.
    "second-copy-serves": Hole(
        [explorer("asked for the title though it is handling another event", seed=12)],
        [
            ("host/main_window_claim.cpp",
             "        return false;\n    }\n    SetPropA",
             "        return true;\n    }\n    SetPropA"),
        ]),
    # A control's notification with a search command's id searches.
    "control-notification-searches": Hole(
        [explorer("asked for the title when no press or command of its own came")],
        [
            ("host/main_window_hook.cpp",
             "        if (lParam != 0) {\n"
             "            return true;\n"
             "        }\n",
             ""),
        ]),
    # An init inside quit's own calls starts the plug-in again, and quit
    # then takes its hook down.
    "init-inside-quit": Hole(
        [explorer("still loaded after FreeLibrary", seed=21)],
        [
            ("host/plugin.cpp",
             "    pluginState.stage = STAGE_STOPPING;\n",
             "    pluginState.stage = STAGE_STOPPED;\n"),
        ]),
    # The icon and the dialog are loaded from the record's hDllInstance.
    "record-module-used": Hole(
        [explorer("an icon call with no image")],
        [
            ("host/module_lifetime.cpp",
             "#include \"plugin_state.h\"\n",
             "#include \"plugin.h\"\n#include \"plugin_state.h\"\n"),
            ("host/module_lifetime.cpp",
             "    return reinterpret_cast<HINSTANCE>(&__ImageBase);\n",
             "    return plugin.hDllInstance;\n"),
        ]),
    # Init's frame is not counted, and a quit inside it does nothing.
    "quit-inside-init": Hole(
        [explorer("a fault 0xC0000005", seed=31)],
        [
            ("host/plugin.cpp",
             "    ++pluginState.activeFrames;\n    const unsigned quits",
             "    const unsigned quits"),
            ("host/plugin.cpp",
             "    --pluginState.activeFrames;\n    giveBackOwnReference();\n",
             "    giveBackOwnReference();\n"),
            ("host/plugin.cpp",
             "    if (pluginState.stage == STAGE_STARTING) {\n"
             "        pluginState.enabled = 0;\n"
             "        pluginState.stage = STAGE_STOPPED;\n"
             "        releaseMainWindow(pluginState.mainWindow);\n"
             "        return;\n",
             "    if (pluginState.stage == STAGE_STARTING) {\n"
             "        return;\n"),
        ]),
    # The hook holds no reference to its module, and a host that frees it
    # without quit has it unloaded under the hook.
    "freed-without-quit": Hole(
        [explorer("unloaded while a window's chain still leads to its hook", seed=10),
         test("Unload.freed_without_quit_the_module_stays_while_its_hook_or_timer_may_run")],
        [
            ("host/main_window_hook.cpp",
             "    pluginState.prevWndProc = previous;\n    takeOwnReference();\n",
             "    pluginState.prevWndProc = previous;\n"),
        ]),
    # A message is passed on to the host's procedure after its window's
    # WM_NCDESTROY, when the host destroyed it inside the search or the menu.
    "passed-on-after-window-end": Hole(
        [explorer("reached the host's procedure after its window's WM_NCDESTROY", seed=30),
         test("Unload.a_main_window_destroyed_inside_a_search_or_the_menu_gets_nothing_after_its_end")],
        [
            ("host/main_window_hook.cpp",
             "    return IsWindow(hwnd) != FALSE;\n",
             "    return true;\n"),
        ]),
    # The hooked window is not forgotten at its end, and a new window with
    # its handle is taken for it.
    "ended-window-kept": Hole(
        [test("Lifecycle.a_new_window_with_a_destroyed_ones_handle_is_served_after_quit")],
        [
            ("host/main_window_hook.cpp",
             "    if (hwnd == pluginState.hookedWindow) {\n        letGoOfEndedWindow();\n",
             "    if (hwnd == nullptr) {\n        letGoOfEndedWindow();\n"),
        ]),
    # The first hyphen is looked for only in what fits the title's copy.
    "hyphen-within-the-copy": Hole(
        [explorer("instead of", seed=54),
         test("SearchCommands.the_song_follows_the_first_hyphen_however_far_into_the_title_it_is")],
        [
            ("search/run_search.cpp",
             "hostTextFrom(answer, '-', LONGEST_TITLE)",
             "hostTextFrom(answer, '-', LONGEST_TITLE * 0)"),
        ]),
    # An icon that the shell refused is never tried again.
    "refused-icon-left": Hole(
        [explorer("no icon on window", seed=121),
         test("MainWindow.a_refused_icon_is_tried_again_a_few_times_until_quit")],
        [
            ("host/tray_icon.cpp",
             "    if (!pluginState.iconRetrying && pluginState.stage == STAGE_RUNNING &&\n",
             "    if (!pluginState.iconRetrying && pluginState.stage == STAGE_STOPPING &&\n"),
        ]),
    # Under Wine the URL leaves room only for a short browser command.
    "url-cap-for-short-commands": Hole(
        [test("SearchCommands.a_browser_with_a_long_command_gets_the_longest_url_under_wine")],
        [
            ("search/search_commands.h",
             "constexpr size_t MAX_URL_LENGTH_UNDER_WINE = 768;",
             "constexpr size_t MAX_URL_LENGTH_UNDER_WINE = 900;"),
        ]),
    # A settings path of 259 characters counts as cut.
    "longest-path-cut": Hole(
        [test("Settings.a_settings_path_of_up_to_259_characters_is_used_as_given")],
        [
            ("host/host_text.cpp",
             "    for (size_t copied = 0; copied < size; ++copied) {\n",
             "    for (size_t copied = 0; copied + 1 < size; ++copied) {\n"),
        ]),
    # The icon is added without its callback message: it shows, and a press
    # on it sends nothing.
    "icon-without-callback": Hole(
        [explorer("an icon call with uFlags 6"),
         test("MainWindow.a_left_press_where_the_shell_shows_the_icon_opens_the_search"),
         test("MainWindow.every_icon_call_names_the_window_id_message_image_and_tip")],
        [
            ("host/tray_icon.cpp",
             "    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;\n",
             "    data.uFlags = NIF_ICON | NIF_TIP;\n"),
        ]),
    # The hook forgets its window at WM_DESTROY: a quit and free at a child's
    # WM_DESTROY then leaves the hook in the chain of a module that goes,
    # and the host's procedure never gets its WM_NCDESTROY.
    "forgotten-at-destroy": Hole(
        [explorer("a fault 0xC0000005")],
        [
            ("host/main_window_hook.cpp",
             "    if (message == WM_NCDESTROY) {\n        forgetEndedWindow(hwnd);\n",
             "    if (message == WM_DESTROY) {\n        forgetEndedWindow(hwnd);\n"),
        ]),
    # The refused icon is tried again by a thread timer: a player's loop that
    # reads only its main window's messages never delivers it, and it goes on
    # after the window has ended, adding an icon for a dead handle.
    "retry-by-thread-timer": Hole(
        [explorer("an icon was added for a window that has ended", seed=8),
         test("MainWindow.a_refused_icon_comes_in_a_loop_that_reads_only_the_main_windows_messages"),
         test("MainWindow.a_refused_icon_is_not_tried_again_for_a_window_that_has_ended"),
         test("Unload.a_quit_from_another_thread_while_a_retry_waits_leaves_the_module_free_to_go")],
        [
            ("host/tray_icon.cpp",
             "void retryIconLater() {\n",
             "UINT_PTR threadTimer;\n"
             "void CALLBACK threadTick(HWND, UINT, UINT_PTR, DWORD) {\n"
             "    onIconRetryTimer();\n"
             "}\n"
             "\n"
             "void retryIconLater() {\n"),
            ("host/tray_icon.cpp",
             "        SetTimer(window, iconRetryTimerId(), ICON_RETRY_INTERVAL, nullptr) != 0) {\n",
             "        (threadTimer = SetTimer(nullptr, 0, ICON_RETRY_INTERVAL, threadTick)) != 0) {\n"),
            ("host/tray_icon.cpp",
             "(KillTimer(window, iconRetryTimerId()) || !IsWindow(window))",
             "(KillTimer(nullptr, threadTimer) || window == nullptr)"),
            ("host/tray_icon.cpp",
             "    if (pluginState.enabled == 0 || mainWindowGone()) {\n",
             "    if (pluginState.enabled == 0) {\n"),
            ("host/main_window_hook.cpp",
             "    pluginState.hookedWindow = nullptr;\n"
             "    pluginState.iconRetrying = false;\n",
             "    pluginState.hookedWindow = nullptr;\n"),
        ]),
    # An init for a new main window, after a FreeLibrary without quit, finds
    # the plug-in running for the old one, which has ended, and serves
    # nothing.
    "reload-serves-nothing": Hole(
        [explorer("winamp.ini holds", seed=11),
         test("Lifecycle.init_and_quit_in_any_order_keep_the_host_and_the_setting_sound")],
        [
            ("host/plugin.cpp",
             "    if (pluginState.stage == STAGE_RUNNING && mainWindowGone()) {\n"
             "        stopPlugin();\n"
             "    }\n",
             ""),
        ]),
}


def listing():
    lines = []
    for hole, (proofs, _) in HOLES.items():
        for kind, what, seed in proofs:
            # Read by CMake as it stands, as a list and in a regular expression.
            assert re.fullmatch(r"[A-Za-z0-9 ',._-]+", what), what
            lines.append("%s|%s|%s|%s\n" % (hole, kind, what, seed))
    return "".join(lines)


def main():
    usage = __doc__ + "\nHOLE is one of: " + ", ".join(HOLES) + "\n"
    if sys.argv[1:] in (["-h"], ["--help"]):
        sys.stdout.write(usage)
        return 0
    if sys.argv[1:] == ["--list"]:
        sys.stdout.write(listing())
        return 0
    if len(sys.argv) != 4:
        sys.stderr.write("put_back_hole.py: it takes a hole and two folders, or --list\n" + usage)
        return 2
    if sys.argv[1] not in HOLES:
        sys.stderr.write("put_back_hole.py: no such hole: %s\n%s" % (sys.argv[1], usage))
        return 2
    hole, source, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(source, out)
    for name, old, new in HOLES[hole].changes:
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
