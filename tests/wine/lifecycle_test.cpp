// The host's calls of init, quit and config in any order: what players that
// reload their plug-ins, or have faults of their own, do.
#include "later_subclass.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "search_commands.h"
#include "shell_catch.h"
#include "tray_probe.h"

namespace {

enum Step {
    INIT,
    QUIT,
    CONFIG,             // the dialog may open only while the plug-in runs
    SUBCLASS_ON_TOP,    // another plug-in subclasses the main window after this one
    TAKE_SUBCLASS_DOWN, // and takes its subclass down again, whatever came after it
    INIT_ELSEWHERE,     // the record names another window, and init comes again
    STORE_ENABLED,      // BEN=1 written into the settings file meanwhile
    DESTROY_WINDOW,     // the host destroys its main window before it stops its plug-ins
    RELOAD,             // the host frees the plug-in and loads it again for a new main window
                        // (the old one stays, unless destroyed before)
};

struct CallOrder {
    const char *name;
    const char *storedBefore;
    std::vector<Step> steps;
    bool running;            // afterwards: icon shown and a left press searches
    const char *storedAfter; // after one more quit
    bool freed;              // the module unloads after that quit
    // The hook was cut out of the chain, and init cannot tell that from a
    // hook below a subclass that passes on only what it knows: it does not
    // subclass the window again, and so hears nothing from it.
    bool deaf = false;
};

const CallOrder callOrders[] = {
    {"init twice", "1", {INIT, INIT}, true, "1", true},
    {"quit twice", "1", {INIT, QUIT, QUIT}, false, "1", true},
    {"quit before init", "1", {QUIT}, false, "1", true},
    {"config after quit", "1", {INIT, QUIT, CONFIG}, false, "1", true},
    {"init after quit reads the setting again",
     "0",
     {INIT, QUIT, STORE_ENABLED, INIT},
     true,
     "1",
     true},
    {"init after quit below another subclass",
     "1",
     {INIT, SUBCLASS_ON_TOP, QUIT, INIT},
     true,
     "1",
     false},
    {"quit after the main window is gone, then a reload for a new one",
     "1",
     {INIT, DESTROY_WINDOW, QUIT, RELOAD},
     true,
     "1",
     true},
    {"init again for another window", "1", {INIT, INIT_ELSEWHERE}, true, "1", true},
    {"a hook kept below another subclass, its window destroyed, then a reload for a new one",
     "1",
     {INIT, SUBCLASS_ON_TOP, QUIT, DESTROY_WINDOW, RELOAD},
     true,
     "1",
     false},
    // A player that frees the plug-in without quit: the module holds itself,
    // and an init for a new main window starts on it once the old one has
    // ended, its setting saved; while the old one lives, the plug-in serves
    // that one.
    {"freed without quit, its window destroyed, then a reload for a new one",
     "1",
     {INIT, DESTROY_WINDOW, RELOAD},
     true,
     "1",
     true},
    {"freed without quit, its window alive, then a reload for a new one",
     "1",
     {INIT, RELOAD},
     false,
     "1",
     true},
    {"init again after a subclass below the hook took itself down",
     "1",
     {SUBCLASS_ON_TOP, INIT, TAKE_SUBCLASS_DOWN, QUIT, INIT},
     true,
     "1",
     false,
     true},
};

// What a row's steps have done so far.
struct Flow {
    bool running = false;
    bool subclassed = false;  // is another subclass on the window?
    bool pinned = false;      // by a hook left in a window's chain
    bool holdsItself = false; // since an init that no quit followed
    HWND another = nullptr;   // a window of the host's besides its main one
};

void initElsewhere(TestHost &host, Flow &flow) {
    flow.another = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const WNDPROC own = windowProcedureOf(flow.another);
    host.plugin->hwndParent = flow.another;
    EXPECT_EQ(host.plugin->init(), 0);
    EXPECT_FALSE(trayIconShown(flow.another, TRAY_ICON_UID)) << "the icon moved";
    EXPECT_EQ(windowProcedureOf(flow.another), own) << "the other window was subclassed";
}

void reload(TestHost &host, Flow &flow) {
    unloadPlugin(host);
    EXPECT_EQ(GetModuleHandleA(MODULE_NAME) == nullptr, !flow.pinned && !flow.holdsItself)
        << "kept loaded with nothing of it on the stack or in a window's chain";
    flow.subclassed = false;
    if (host.window != nullptr) {
        flow.another = host.window;
    }
    ASSERT_TRUE(createHostWindow(host));
    ASSERT_TRUE(loadPlugin(host, pluginDllPath()));
    ASSERT_TRUE(catchShellCalls(host));
    flow.running = true;
}

void takeStep(Step step, TestHost &host, const std::string &iniPath, Flow &flow) {
    switch (step) {
    case INIT:
        EXPECT_EQ(host.plugin->init(), 0);
        flow.running = true;
        flow.holdsItself = true;
        break;
    case QUIT:
        host.plugin->quit();
        flow.pinned = flow.pinned || (flow.running && flow.subclassed);
        flow.running = false;
        flow.holdsItself = false;
        break;
    case CONFIG:
        EXPECT_EQ(configOpensDialog(host), flow.running);
        break;
    case SUBCLASS_ON_TOP:
        subclassOnTop(host.window);
        flow.subclassed = true;
        break;
    case TAKE_SUBCLASS_DOWN:
        takeSubclassDown(host.window);
        break;
    case INIT_ELSEWHERE:
        initElsewhere(host, flow);
        break;
    case STORE_ENABLED:
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "1", iniPath.c_str());
        break;
    case DESTROY_WINDOW:
        destroyHostWindow(host);
        break;
    case RELOAD:
        reload(host, flow);
        break;
    }
}

// Only the suite's own Windows may have its win.ini changed.
const char SYSTEM_INI[] = "win.ini";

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

TEST_F(Lifecycle, init_and_quit_in_any_order_keep_the_host_and_the_setting_sound) {
    runEachRowInItsOwnProcess(std::size(callOrders), [&](size_t row) {
        const CallOrder &order = callOrders[row];
        SCOPED_TRACE(order.name);
        if (inTheSuitesOwnWindows()) {
            WritePrivateProfileStringA(SETTINGS_SECTION, nullptr, nullptr, SYSTEM_INI);
        }
        const std::string systemIniBefore = storedEnabled(SYSTEM_INI);
        setStoredEnabled(order.storedBefore);
        ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
        ASSERT_TRUE(catchShellCalls(host));
        Flow flow;
        for (Step step : order.steps) {
            takeStep(step, host, iniPath, flow);
            if (HasFatalFailure()) {
                return;
            }
        }

        EXPECT_EQ(iconShown(), order.running);
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
        EXPECT_EQ(countMessages(host, HOST_ECHO_MESSAGE), 1u) << "not passed on exactly once";
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(host.openedUrls.size(), order.running && !order.deaf ? 1u : 0u);
        EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u);

        quit();
        EXPECT_EQ(storedEnabled(iniPath), order.storedAfter);
        EXPECT_EQ(storedEnabled(SYSTEM_INI), systemIniBefore) << "wrote into the system's win.ini";
        EXPECT_FALSE(iconShown());
        unloadPlugin(host);
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME) == nullptr, order.freed);
        if (flow.another != nullptr) {
            DestroyWindow(flow.another);
        }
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
