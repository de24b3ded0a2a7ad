// A player may quit and free the plug-in inside any message that passed
// through the hook, and a shell may run a message loop inside the search's
// call of it: nothing of the module may run in freed memory afterwards.
#include "plugin_fixture.h"

#include "modal_driver.h"
#include "own_process.h"
#include "search_commands.h"

namespace {

// Messages on which players stop their plug-ins.
struct QuitMessage {
    const char *name;
    UINT message;
    WPARAM wParam;
};

const QuitMessage quitMessages[] = {
    {"WM_CLOSE", WM_CLOSE, 0},
    {"WM_DESTROY", WM_DESTROY, 0},
    {"WM_ENDSESSION", WM_ENDSESSION, TRUE},
    {"the player's Exit command", WM_COMMAND, 40001},
};

} // namespace

// The hook's frame is below the host's handler: returning into a freed
// module there crashes the player at exit.
TEST_F(PluginTest, quit_and_unload_inside_a_main_window_message_leave_the_host_running) {
    runEachRowInItsOwnProcess(std::size(quitMessages) * 2, [&](size_t row) {
        const QuitMessage &quitMessage = quitMessages[row / 2];
        const bool unicode = row % 2 == 1;
        SCOPED_TRACE(std::string(quitMessage.name) + (unicode ? ", Unicode" : ", ANSI"));
        destroyHostWindow(host);
        ASSERT_TRUE(createHostWindow(host, unicode));
        const WNDPROC own = unicode ? hostWindowProcW : hostWindowProc;
        setStoredEnabled("1");
        start();
        host.actionMessage = quitMessage.message;
        host.action = [&] {
            quit();
            unloadPlugin(host);
        };
        SendMessageA(host.window, quitMessage.message, quitMessage.wParam, 0);
        EXPECT_EQ(countMessages(host, quitMessage.message), 1u);
        EXPECT_EQ(windowProcedureOf(host.window), own) << "quit did not put the procedure back";
        EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under the hook's frame";
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_FALSE(iconShown());
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// A browser reached through DDE, or a shell extension through COM, runs a
// message loop inside ShellExecuteA, where the user's next clicks arrive.
TEST_F(PluginTest, icon_events_and_commands_inside_the_shells_call_open_nothing_more) {
    setStoredEnabled("1");
    start();
    ASSERT_TRUE(catchShellCalls(host));
    host.insideShell = [&] {
        host.insideShell = nullptr; // a nested search would come here again
        PostMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
        PostMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN);
        PostMessageA(host.window, WM_COMMAND, ID_ALL_GOOGLE, 0);
        pumpMessages();
    };
    bool menuOpened = false;
    runAlongside([&] { menuOpened = closesIfItOpens("#32768", nullptr, 1500); },
                 [&] { trayEvent(WM_LBUTTONDOWN); });
    pumpMessages();
    EXPECT_EQ(host.openedUrls,
              std::vector<std::string>{expectedUrl(ID_OFFICIAL_SITE, host.script.title.c_str())});
    EXPECT_FALSE(menuOpened) << "a menu opened inside the shell's call";
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 3u);
    EXPECT_EQ(countMessages(host, WM_COMMAND), 1u);
    EXPECT_EQ(countRequests(host, IPC_GETPLAYLISTTITLE), 1u);

    // Once the shell has returned, the next press searches again.
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(host.openedUrls.size(), 2u);
}

TEST_F(PluginTest, quit_and_unload_inside_the_shells_call_leave_the_host_running) {
    setStoredEnabled("1");
    start();
    ASSERT_TRUE(catchShellCalls(host));
    host.action = [&] {
        quit();
        unloadPlugin(host);
    };
    host.insideShell = [&] {
        PostMessageA(host.window, HOST_ACTION_MESSAGE, 0, 0);
        pumpMessages();
    };
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(host.openedUrls.size(), 1u);
    EXPECT_EQ(countMessages(host, HOST_ACTION_MESSAGE), 1u);
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u);
    EXPECT_EQ(windowProcedureOf(host.window), hostWindowProc);
    EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under the search's frame";
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
}
