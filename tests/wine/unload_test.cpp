// A player may quit and free the plug-in inside any message that passed
// through the hook, and a shell may run a message loop inside the search's
// call of it: nothing of the module may run in freed memory afterwards.
#include "message_pump.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "search_commands.h"
#include "shell_catch.h"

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

DWORD WINAPI quitOnThisThread(void *plugin) {
    static_cast<winampGeneralPurposePlugin *>(plugin)->quit();
    return 0;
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
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_EQ(host.openedUrls, std::vector<std::string>{}) << "a search opened after quit";
        expectHostLeftWorking("the hook", own);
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
        expectHostLeftWorking("the search");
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
        // A shell that takes its time lets sent messages in while quit
        // waits for its answer; one that answers first may not, and this
        // test's shell takes its time.
        ASSERT_TRUE(catchTrayCalls(host));
        host.insideTrayCall = [](DWORD operation) {
            MSG pending;
            if (operation == NIM_DELETE) {
                PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
        };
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
        EXPECT_TRUE(letIn) << "the other thread's message did not come inside quit's shell call";
        EXPECT_EQ(storedEnabled(iniPath), "1");
        expectHostLeftWorking("quit");
    });
}

// A player that frees the plug-in without quit (a fault of its own, or a
// shutdown that skips its plug-ins) leaves the hook in its window's chain,
// or the icon's retry timer running: the module stays, and the window works.
// Loaded again, quit and freed, it goes.
TEST_F(Unload, freed_without_quit_the_module_stays_while_its_hook_or_timer_may_run) {
    struct Row {
        const char *name;
        int refusedAdds; // the shell's, so that the icon's retry timer runs
    };
    const Row rows[] = {{"with the hook in the chain", 0},
                        {"and the icon's retry timer running", 99}};
    runEachRowInItsOwnProcess(std::size(rows), [&](size_t i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name);
        setStoredEnabled("1");
        ASSERT_NO_FATAL_FAILURE(startRefusingAdds(row.refusedAdds));
        const HMODULE module = host.module;
        unloadPlugin(host);
        ASSERT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed with its hook or timer on";
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
        if (row.refusedAdds == 0) {
            EXPECT_TRUE(iconShown());
            trayEvent(WM_LBUTTONDOWN);
            EXPECT_EQ(host.openedUrls.size(), 1u) << "the plug-in stopped at FreeLibrary";
        }
        if (row.refusedAdds != 0) {
            EXPECT_TRUE(pumpMessagesUntil([&] { return countTrayCalls(host, NIM_ADD) >= 2; }, 5000))
                << "the timer did not try the icon again";
        }
        // The player loads it again and ends as players do.
        ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
        EXPECT_EQ(host.module, module);
        host.plugin->quit();
        quitCalled = true;
        unloadPlugin(host);
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr) << "quit did not give its reference back";
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// A quit from another thread than the window's while a refused icon waits
// for its retry: where that thread may not stop the window's timer, the
// timer's next tick, on the window's own thread, stops it and takes the
// hook out. Either way the module is not pinned for it: once the player has
// quit and freed it (with an init or quit more, which gives back its own
// reference), it goes.
TEST_F(Unload, a_quit_from_another_thread_while_a_retry_waits_leaves_the_module_free_to_go) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        ASSERT_NO_FATAL_FAILURE(startRefusingAdds(99));
        HANDLE thread = CreateThread(nullptr, 0, quitOnThisThread, host.plugin, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // The quit sends this thread's window nothing, and this thread
        // dispatches nothing meanwhile: a message of another program's that
        // reached the hook now would have quit keep the module, rightly, for
        // the frame of the hook's on this thread's stack.
        const DWORD waited = WaitForSingleObject(thread, 10000);
        EXPECT_EQ(waited, WAIT_OBJECT_0) << "the other thread's quit did not end";
        CloseHandle(thread);
        quitCalled = true;
        EXPECT_TRUE(pumpMessagesUntil(
            [&] { return windowProcedureOf(host.window) == hostWindowProc; }, 3000))
            << "the hook stayed in the window's chain";
        const size_t adds = countTrayCalls(host, NIM_ADD);
        // A retry would come a second after the last.
        pumpMessagesUntil([] { return false; }, 1500);
        EXPECT_EQ(countTrayCalls(host, NIM_ADD), adds) << "tried again after quit";
        EXPECT_FALSE(iconShown());
        EXPECT_EQ(storedEnabled(iniPath), "1");
        unloadPlugin(host);
        if (GetModuleHandleA(MODULE_NAME) != nullptr) {
            ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
            host.plugin->quit();
            unloadPlugin(host);
        }
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr) << "pinned for the rest of the process";
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// A player that closes, or a log-off, may destroy the main window inside
// the plug-in's calls that dispatch messages: the shell's, the requests'
// answers, the menu's loop. A player frees its window's data at
// WM_NCDESTROY: nothing may reach its procedure for that window afterwards.
TEST_F(Unload, a_main_window_destroyed_inside_a_search_or_the_menu_gets_nothing_after_its_end) {
    enum Where { IN_SHELL, IN_TITLE_REQUEST, IN_POSITION_REQUEST, IN_MENU };
    struct Row {
        const char *name;
        Where where;
    };
    const Row rows[] = {{"inside the shell's call", IN_SHELL},
                        {"inside the title request", IN_TITLE_REQUEST},
                        {"inside a command's position request", IN_POSITION_REQUEST},
                        {"while the menu is open", IN_MENU}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (host.window == nullptr) {
            ASSERT_TRUE(createHostWindow(host));
        }
        host.messages.clear();
        host.afterEnd.clear();
        setStoredEnabled("1");
        start();
        auto destroy = [&] {
            DestroyWindow(host.window);
            host.window = nullptr;
        };
        host.insideShell = row.where == IN_SHELL ? std::function<void()>(destroy) : nullptr;
        host.insideRequest = [&](LPARAM code) {
            if ((row.where == IN_TITLE_REQUEST && code == IPC_GETPLAYLISTTITLE) ||
                (row.where == IN_POSITION_REQUEST && code == IPC_GETLISTPOS)) {
                destroy();
            }
        };
        host.action = destroy;
        HWND window = host.window;
        if (row.where == IN_MENU) {
            bool menuOpened = false;
            runAlongside(
                [&] {
                    menuOpened = waitForMenuLoop() != nullptr;
                    PostMessageA(window, HOST_ACTION_MESSAGE, 0, 0);
                    waitForNoWindow(MENU_WINDOW_CLASS, nullptr, 5000);
                },
                [&] { SendMessageA(window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN); });
            EXPECT_TRUE(menuOpened);
        } else if (row.where == IN_POSITION_REQUEST) {
            SendMessageA(window, WM_COMMAND, ID_ALL_GOOGLE, 0);
        } else {
            SendMessageA(window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
        }
        pumpMessages();
        host.insideShell = nullptr;
        host.insideRequest = nullptr;
        host.action = nullptr;
        ASSERT_EQ(host.window, nullptr) << "the host never destroyed its window";
        EXPECT_EQ(countMessages(host, WM_NCDESTROY), 1u);
        EXPECT_TRUE(host.afterEnd.empty())
            << "message " << host.afterEnd.front().message << " reached the host's procedure "
            << "after WM_NCDESTROY, of " << host.afterEnd.size();
        // The window's end let the hook go: quit and FreeLibrary unload.
        quit();
        unloadPlugin(host);
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr);
    }
}
