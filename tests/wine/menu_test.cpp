#include "message_pump.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "query_text.h"
#include "search_commands.h"

namespace {

struct MenuItem {
    UINT id;
    std::string label;
    bool operator==(const MenuItem &other) const {
        return id == other.id && label == other.label;
    }
};

// Reads the open pop-up menu's items, then presses Down `downs` times and
// Enter, or Esc when downs is 0.
struct MenuDriver {
    int downs = 0;
    std::vector<MenuItem> items;
    bool found = false;

    void operator()() {
        HWND window = waitForMenuLoop();
        found = window != nullptr;
        if (found) {
            HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char label[64] = "";
                GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
                items.push_back({GetMenuItemID(menu, i), label});
            }
        }
        if (downs == 0) {
            pressKey(window, VK_ESCAPE);
            return;
        }
        for (int i = 0; i < downs; ++i) {
            pressKey(window, VK_DOWN);
        }
        pressKey(window, VK_RETURN);
    }
};

} // namespace

TEST_F(TrayMenu, right_press_offers_the_three_searches_and_opens_the_chosen_one) {
    host.script.title = CYRILLIC_TITLE;
    setStoredEnabled("1");
    start();
    const std::vector<MenuItem> expectedItems = {
        {ID_OFFICIAL_SITE, "Official site"},
        {ID_OFFICIAL_SITE_ON_GOOGLE, "Official site on Google"},
        {ID_ALL_GOOGLE, "All Google"},
    };
    // A shell of version 4 or later sends WM_CONTEXTMENU for the context-menu
    // key; without NIM_SETVERSION it sends a right press instead, so the
    // hook's branch for it is only proved with the message sent here.
    const UINT events[] = {WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_CONTEXTMENU};
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        size_t mark = host.openedUrls.size();
        MenuDriver driver;
        driver.downs = item + 1;
        runAlongside(std::ref(driver), [&] { trayEvent(events[item]); });
        ASSERT_TRUE(driver.found) << "no pop-up menu";
        EXPECT_EQ(driver.items, expectedItems);
        pumpMessages(); // the choice arrives as a posted WM_COMMAND
        EXPECT_EQ(openedSince(mark),
                  std::vector<std::string>{expectedUrl(SEARCH_IDS[item], CYRILLIC_TITLE)});
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(countMessages(host, WM_COMMAND), size_t(item + 1));
    }
}

TEST_F(TrayMenu, a_dismissed_menu_opens_nothing) {
    setStoredEnabled("1");
    start();
    size_t mark = host.openedUrls.size();
    MenuDriver driver;
    runAlongside(std::ref(driver), [&] { trayEvent(WM_RBUTTONDOWN); });
    ASSERT_TRUE(driver.found) << "no pop-up menu";
    pumpMessages();
    EXPECT_EQ(countMessages(host, WM_COMMAND), 0u);
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
    EXPECT_EQ(countVisibleWindows(MENU_WINDOW_CLASS, nullptr), 0) << "the menu is still open";
    // What TrackPopupMenu's documentation asks for, so the next menu stays.
    EXPECT_GE(countMessages(host, WM_NULL), 1u);
}

// While the menu is open, more icon events arrive inside its loop.
TEST_F(TrayMenu, icon_events_inside_the_open_menu_open_nothing_more) {
    setStoredEnabled("1");
    start();
    size_t mark = host.openedUrls.size();
    bool menuOpened = false;
    int menusShown = 0;
    // Posted behind the events, the host's action message reaches it once
    // the menu's loop has dispatched them all, and a second menu opened by
    // one of them would be on the screen by then.
    HANDLE eventsDispatched = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    host.action = [&] { SetEvent(eventsDispatched); };
    runAlongside(
        [&] {
            menuOpened = waitForWindow(MENU_WINDOW_CLASS, nullptr) != nullptr;
            for (UINT event : {WM_RBUTTONDOWN, WM_CONTEXTMENU, WM_LBUTTONDOWN}) {
                PostMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, event);
            }
            PostMessageA(host.window, HOST_ACTION_MESSAGE, 0, 0);
            WaitForSingleObject(eventsDispatched, 20000);
            menusShown = countVisibleWindows(MENU_WINDOW_CLASS, nullptr);
            for (int i = 0; i < menusShown; ++i) {
                HWND menu = waitForWindow(MENU_WINDOW_CLASS, nullptr, 0);
                pressKey(menu, VK_ESCAPE);
                waitUntilClosed(menu);
            }
        },
        [&] { trayEvent(WM_RBUTTONDOWN); });
    pumpMessages();
    host.action = nullptr;
    CloseHandle(eventsDispatched);
    ASSERT_TRUE(menuOpened);
    EXPECT_EQ(countMessages(host, HOST_ACTION_MESSAGE), 1u)
        << "the menu's loop never dispatched the events";
    EXPECT_EQ(menusShown, 1) << "a second menu opened on top of the first";
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 4u) << "not every icon event reached the host";
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
}

// A player that closes while the menu is open (at logoff, or on another
// program's WM_CLOSE) calls quit and frees the module inside the menu's loop.
TEST_F(TrayMenu, quit_and_unload_inside_the_menu_leave_the_host_running) {
    // It pins the module: a process of its own.
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        host.action = [&] { quitAndUnload(); };
        size_t mark = host.openedUrls.size();
        bool menuOpened = false;
        bool menuClosedByQuit = false;
        runAlongside(
            [&] {
                HWND menu = waitForWindow(MENU_WINDOW_CLASS, nullptr);
                menuOpened = menu != nullptr;
                PostMessageA(host.window, HOST_ACTION_MESSAGE, 0, 0);
                menuClosedByQuit = waitForNoWindow(MENU_WINDOW_CLASS, nullptr, 5000);
                if (!menuClosedByQuit) {
                    pressKey(menu, VK_RETURN); // a choice that quit should have made impossible
                }
            },
            [&] { trayEvent(WM_RBUTTONDOWN); });
        pumpMessages();
        ASSERT_TRUE(menuOpened);
        EXPECT_TRUE(menuClosedByQuit) << "quit left the menu open";
        EXPECT_EQ(countMessages(host, HOST_ACTION_MESSAGE), 1u);
        EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u)
            << "the event that opened the menu was lost";
        EXPECT_EQ(countMessages(host, WM_COMMAND), 0u);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(host.window, GWL_WNDPROC)),
                  hostWindowProc);
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// On Windows the taskbar is in front at every click on the icon, so the
// menu's SetForegroundWindow activates the player's window, which gets these
// before the call returns; a player may quit and free the plug-in at any.
TEST_F(TrayMenu, quit_and_unload_while_the_menu_brings_the_player_forward_show_no_menu) {
    struct ActivationMessage {
        const char *name;
        UINT message;
    };
    const ActivationMessage messages[] = {{"WM_NCACTIVATE", WM_NCACTIVATE},
                                          {"WM_ACTIVATE", WM_ACTIVATE},
                                          {"WM_SETFOCUS", WM_SETFOCUS}};
    runEachRowInItsOwnProcess(std::size(messages), [&](size_t row) {
        SCOPED_TRACE(messages[row].name);
        setStoredEnabled("1");
        start();
        HWND front = CreateWindowA("STATIC", "In front of the player", WS_POPUP | WS_VISIBLE, 400,
                                   40, 200, 80, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(front);
        if (GetForegroundWindow() != front) {
            DestroyWindow(front);
            GTEST_SKIP() << "this Windows keeps the test's own window from the foreground";
        }
        host.actionMessage = messages[row].message;
        host.action = [&] { quitAndUnload(); };
        bool menuOpened = false;
        runAlongside([&] { menuOpened = closesIfItOpens(MENU_WINDOW_CLASS, nullptr, 1500); },
                     [&] { trayEvent(WM_RBUTTONDOWN); });
        pumpMessages();
        DestroyWindow(front);
        ASSERT_EQ(host.plugin, nullptr) << "the player got no " << messages[row].name;
        EXPECT_FALSE(menuOpened) << "a menu opened after quit";
        EXPECT_EQ(countMessages(host, WM_COMMAND), 0u);
        expectHostLeftWorking("the menu");
    });
}
