// A player may quit and free the plug-in inside any message that passed
// through the hook, and a shell may run a message loop inside the search's
// call of it: nothing of the module may run in freed memory afterwards.
#include "plugin_fixture.h"

#include "modal_driver.h"
#include "own_process.h"
#include "search_commands.h"

namespace {

// Messages on which players stop their plug-ins, and the host's answers to
// the search's requests, inside which a player may stop them as well.
struct QuitMoment {
    const char *name;
    UINT message; // sent to the main window
    WPARAM wParam;
    LPARAM lParam;
    LPARAM request; // 0: quit at the message itself; else inside the answer to this request
};

const QuitMoment quitMoments[] = {
    {"WM_CLOSE", WM_CLOSE, 0, 0, 0},
    {"WM_DESTROY", WM_DESTROY, 0, 0, 0},
    {"WM_ENDSESSION", WM_ENDSESSION, TRUE, 0, 0},
    {"the player's Exit command", WM_COMMAND, 40001, 0, 0},
    {"the title request of a left press", WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN,
     IPC_GETPLAYLISTTITLE},
    {"the position request of a command", WM_COMMAND, ID_ALL_GOOGLE, 0, IPC_GETLISTPOS},
};

// A message that another thread sends the main window, once quit has begun.
struct OtherThreadsMessage {
    HWND window;
    HANDLE sending;
};

DWORD WINAPI sendActionMessage(void *data) {
    OtherThreadsMessage *message = static_cast<OtherThreadsMessage *>(data);
    SetEvent(message->sending);
    SendMessageA(message->window, HOST_ACTION_MESSAGE, 0, 0);
    return 0;
}

// Until the other thread's message waits in this thread's queue, or 5 s;
// a loaded machine may take a while to get that thread there.
void waitForSentMessage() {
    for (int tries = 0; tries < 500; ++tries) {
        if (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) {
            return;
        }
        Sleep(10);
    }
}

} // namespace

// The hook's frame is below the host's handler: returning into a freed
// module there crashes the player at exit. A search that the host quits
// inside of opens nothing.
TEST_F(Unload, quit_and_unload_inside_a_main_window_message_leave_the_host_running) {
    runEachRowInItsOwnProcess(std::size(quitMoments) * 2, [&](size_t row) {
        const QuitMoment &moment = quitMoments[row / 2];
        const bool unicode = row % 2 == 1;
        SCOPED_TRACE(std::string(moment.name) + (unicode ? ", Unicode" : ", ANSI"));
        destroyHostWindow(host);
        ASSERT_TRUE(createHostWindow(host, unicode));
        const WNDPROC own = unicode ? hostWindowProcW : hostWindowProc;
        setStoredEnabled("1");
        start();
        if (moment.request == 0) {
            host.actionMessage = moment.message;
            host.action = [&] { quitAndUnload(); };
        } else {
            host.insideRequest = [&](LPARAM code) {
                if (code == moment.request) {
                    quitAndUnload();
                }
            };
        }
        SendMessageA(host.window, moment.message, moment.wParam, moment.lParam);
        EXPECT_EQ(countMessages(host, moment.message), 1u);
        EXPECT_EQ(windowProcedureOf(host.window), own) << "quit did not put the procedure back";
        EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under the hook's frame";
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_FALSE(iconShown());
        EXPECT_EQ(host.openedUrls, std::vector<std::string>{}) << "a search opened after quit";
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// Init asks the host for its settings file, and a host may quit and free
// the plug-in in its answer: init's frame is still on the stack.
TEST_F(Unload, quit_and_unload_inside_inits_request_leave_the_host_running) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        host.insideRequest = [&](LPARAM code) {
            if (code == IPC_GETINIFILE) {
                quitAndUnload();
            }
        };
        ASSERT_TRUE(loadPlugin(host, pluginDllPath()));
        EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under init's frame";
        EXPECT_EQ(windowProcedureOf(host.window), hostWindowProc) << "subclassed after quit";
        EXPECT_FALSE(iconShown()) << "an icon shown after quit";
        EXPECT_EQ(storedEnabled(iniPath), "1") << "a quit before the setting was read wrote it";
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(host.openedUrls, std::vector<std::string>{});
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// A browser reached through DDE, or a shell extension through COM, runs a
// message loop inside ShellExecuteA, where the user's next clicks arrive.
TEST_F(Unload, icon_events_and_commands_inside_the_shells_call_open_nothing_more) {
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
    runAlongside([&] { menuOpened = closesIfItOpens(MENU_WINDOW_CLASS, nullptr, 1500); },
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

TEST_F(Unload, quit_and_unload_inside_the_shells_call_leave_the_host_running) {
    // It pins the module: a process of its own.
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        ASSERT_TRUE(catchShellCalls(host));
        host.action = [&] { quitAndUnload(); };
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
    });
}

// While the shell removes the icon, quit waits on another process, and
// messages that other threads send the main window are dispatched then, as
// when another program takes the foreground and deactivates the player's
// window. A player may quit and free the plug-in again inside one of them.
TEST_F(Unload, quit_and_unload_inside_quits_own_shell_call_leave_the_host_running) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        ASSERT_TRUE(iconShown());
        host.action = [&] { quitAndUnload(); };
        // Queued before quit starts, the other thread's message waits for
        // the first call of quit's that lets sent messages in.
        OtherThreadsMessage sender = {host.window, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        HANDLE thread = CreateThread(nullptr, 0, sendActionMessage, &sender, 0, nullptr);
        WaitForSingleObject(sender.sending, 5000);
        waitForSentMessage();
        host.plugin->quit();
        quitCalled = true;
        const bool letIn = countMessages(host, HOST_ACTION_MESSAGE) == 1;
        if (host.plugin != nullptr) {
            unloadPlugin(host);
        }
        pumpMessages();
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        CloseHandle(sender.sending);
        if (!letIn) {
            // The shell answered without waiting: nothing reached the host
            // inside quit, so there is nothing to show here.
            GTEST_SKIP() << "quit's shell call let no sent message in here";
        }
        EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under quit's frame";
        EXPECT_EQ(windowProcedureOf(host.window), hostWindowProc);
        EXPECT_FALSE(iconShown());
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}
