// The host's calls of init, quit and config in any order: what players that
// reload their plug-ins, or have faults of their own, do.
#include "fixed_sequences.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "sequence_run.h"
#include "shell_catch.h"

namespace {

// Windows and menus take their handles from one table, and a menu is made
// far quicker than a window. A handle's place in the table is its low word,
// and each new object there has the next number, 1 to 0xFFFE, in the high
// word (so Wine makes them); a freed place is the next one taken. Menus
// take the old window's place until one more would have its handle, and
// the next window made does. Where something else frees a place meanwhile,
// menus are held until they have the old one again. Returns how many menus
// it made.
size_t makeMenusUpTo(HWND old) {
    const DWORD oldValue = DWORD(reinterpret_cast<DWORD_PTR>(old));
    const DWORD before = HIWORD(oldValue) == 1 ? 0xFFFE : HIWORD(oldValue) - 1;
    size_t made = 0;
    std::vector<HMENU> held;
    while (made < 100000 && held.size() < 1000) {
        HMENU menu = CreatePopupMenu();
        if (menu == nullptr) {
            ADD_FAILURE() << "menu " << made + 1 << " could not be made";
            break;
        }
        ++made;
        const DWORD value = DWORD(reinterpret_cast<DWORD_PTR>(menu));
        if (LOWORD(value) != LOWORD(oldValue)) {
            held.push_back(menu);
            continue;
        }
        for (HMENU other : held) {
            DestroyMenu(other);
        }
        held.clear();
        DestroyMenu(menu);
        if (HIWORD(value) == before) {
            break;
        }
    }
    for (HMENU other : held) {
        DestroyMenu(other);
    }
    return made;
}

} // namespace

// Each of the explorer's fixed sequences, in a process of its own, with
// what the plug-in promises checked after every step against its model.
TEST_F(Lifecycle, init_and_quit_in_any_order_keep_the_host_and_the_setting_sound) {
    const std::vector<FixedSequence> &sequences = fixedSequences();
    runEachRowInItsOwnProcess(sequences.size(), [&](size_t row) {
        const FixedSequence &fixed = sequences[row];
        std::string failure;
        EXPECT_TRUE(runSequence(fixed.sequence, {}, pluginDllPath(), iniPath, &failure))
            << fixed.name << ": " << failure;
    });
}

// Windows gives a destroyed window's handle to a new window in time (after
// 65,533 windows in a 64-bit Wine prefix). The plug-in forgets its window at
// that window's end, so a quit whose record names the new window lets the
// module go, and an init for it serves it.
TEST_F(Lifecycle, a_new_window_with_a_destroyed_ones_handle_is_served_after_quit) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        // Hidden and without an icon, so that the desktop's taskbar and the
        // tray make nothing of the window's end: they take their handles
        // from the same table.
        destroyHostWindow(host);
        ASSERT_TRUE(createHostWindow(host, false, SW_HIDE));
        setStoredEnabled("0");
        start();
        const HWND old = host.window;
        DestroyWindow(old);
        host.window = nullptr;
        const ULONGLONG began = GetTickCount64();
        const size_t made = makeMenusUpTo(old);
        ASSERT_TRUE(createHostWindow(host, false, SW_HIDE));
        const double seconds = (GetTickCount64() - began) / 1000.0;
        if (host.window != old) {
            GTEST_SKIP() << "this Windows gave a new window another handle, after " << made
                         << " menus in " << seconds << " s";
        }
        std::printf("the handle came back after %zu menus, in %.1f s\n", made, seconds);
        host.plugin->hwndParent = host.window;
        quit();
        unloadPlugin(host);
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr) << "kept loaded for a window it forgot";
        setStoredEnabled("1");
        ASSERT_TRUE(loadPlugin(host, pluginDllPath()));
        ASSERT_TRUE(catchShellCalls(host));
        EXPECT_TRUE(iconShown());
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(host.openedUrls.size(), 1u) << "the new window is not served";
    });
}
