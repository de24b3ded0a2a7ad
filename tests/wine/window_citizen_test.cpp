// How the plug-in treats the player's main window and the shell beyond the
// search itself: a new taskbar, and a main window of either character set.
#include "icon_calls.h"
#include "message_pump.h"
#include "plugin_fixture.h"
#include "search_commands.h"
#include "shell_catch.h"
#include "tray_probe.h"
#include "windows_text.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A title with a letter beyond ASCII from each script that this ANSI code
// page has, in its bytes: text that an ANSI window keeps as it is, whatever
// the code page (a byte of 1252 may be half a character of 932).
std::string titleInThisCodePage() {
    std::string title = "Player";
    for (const wchar_t *letter : {L"\u00e9", L"\u0410", L"\u65e5"}) {
        const std::string bytes = inAnsiCodePage(letter);
        if (!bytes.empty()) {
            title += ' ' + bytes;
        }
    }
    return title;
}

} // namespace

// Explorer, restarted, broadcasts TaskbarCreated and shows only the icons
// that are added again.
TEST_F(MainWindow, a_new_taskbar_gets_the_icon_back_only_while_enabled) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);
    for (const char *stored : {"1", "0"}) {
        SCOPED_TRACE(stored);
        setStoredEnabled(stored);
        host.messages.clear();
        start();
        removeTrayIcon(host.window, TRAY_ICON_UID);
        ASSERT_FALSE(iconShown());
        SendMessageA(host.window, taskbarCreated, 0, 0);
        EXPECT_EQ(iconShown(), stored[0] == '1');
        EXPECT_EQ(countMessages(host, taskbarCreated), 1u) << "not passed on exactly once";
        quit();
        unloadPlugin(host);
    }
}

// A shell refuses an icon while its taskbar is not ready, or when it does
// not answer in time: the plug-in tries again, a few times, a second apart,
// and no more once it has quit. Every try deletes first, so one icon at most.
TEST_F(MainWindow, a_refused_icon_is_tried_again_a_few_times_until_quit) {
    struct Row {
        const char *name;
        int refused;
        bool quitAtOnce;
        bool shown; // in the end
        size_t adds;
    };
    const Row rows[] = {{"refused twice", 2, false, true, 3},
                        {"refused every time", 99, false, false, 6},
                        {"refused, then quit", 99, true, false, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setStoredEnabled("1");
        host.trayCalls.clear();
        ASSERT_NO_FATAL_FAILURE(startRefusingAdds(row.refused));
        EXPECT_FALSE(iconShown());
        if (row.quitAtOnce) {
            quit();
        }
        pumpMessagesUntil([&] { return countTrayCalls(host, NIM_ADD) >= row.adds; }, 10000);
        // What it tries no more: a try comes a second after the last.
        pumpMessagesUntil([] { return false; }, 1500);
        EXPECT_EQ(countTrayCalls(host, NIM_ADD), row.adds);
        EXPECT_EQ(iconShown(), row.shown);
        EXPECT_EQ(countTrayCalls(host, NIM_DELETE), countTrayCalls(host, NIM_ADD) + row.quitAtOnce)
            << "a try that did not delete first";
        if (!row.quitAtOnce) {
            quit();
        }
        EXPECT_FALSE(iconShown());
        unloadPlugin(host);
        EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr) << "its retry timer kept it loaded";
        host.refusedAdds = 0;
    }
}

class MainWindowKind : public PluginTest, public ::testing::WithParamInterface<bool> {};

// Subclassed with the wrong kind of call, a Unicode window has its text
// translated through the ANSI code page, and the player's title loses
// every character outside it.
TEST_P(MainWindowKind, keeps_its_kind_and_text_and_gets_its_procedure_back) {
    const bool unicode = GetParam();
    destroyHostWindow(host);
    ASSERT_TRUE(createHostWindow(host, unicode));
    const WNDPROC own = unicode ? hostWindowProcW : hostWindowProc;
    ASSERT_EQ(windowProcedureOf(host.window), own);
    setStoredEnabled("1");
    start();
    EXPECT_EQ(IsWindowUnicode(host.window) != FALSE, unicode);
    EXPECT_NE(windowProcedureOf(host.window), own) << "not subclassed";

    if (unicode) {
        const wchar_t title[] = L"\u0417\u043e\u043b \u65e5\u672c \u00e9";
        SetWindowTextW(host.window, title);
        wchar_t back[64] = L"";
        GetWindowTextW(host.window, back, 64);
        EXPECT_STREQ(back, title);
    } else {
        const std::string title = titleInThisCodePage();
        SetWindowTextA(host.window, title.c_str());
        char back[64] = "";
        GetWindowTextA(host.window, back, sizeof back);
        EXPECT_EQ(std::string(back), title);
        EXPECT_GT(title.size(), std::strlen("Player"))
            << "no letter beyond ASCII in this code page";
    }

    size_t mark = host.openedUrls.size();
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    EXPECT_EQ(SendMessageW(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(openedSince(mark),
              std::vector<std::string>{expectedUrl(ID_OFFICIAL_SITE, host.script.title.c_str())});
    EXPECT_EQ(countMessages(host, HOST_ECHO_MESSAGE), 2u);
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u);
    EXPECT_EQ(countMessages(host, WM_SETTEXT), 1u);

    quit();
    EXPECT_EQ(windowProcedureOf(host.window), own) << "quit did not put the procedure back";
    EXPECT_EQ(IsWindowUnicode(host.window) != FALSE, unicode);
}

INSTANTIATE_TEST_SUITE_P(AnsiAndUnicode, MainWindowKind, ::testing::Values(false, true));

// Each call for the icon must name the player's window and the icon's id,
// and an add must also give the shell the message to call back with, an
// image and the tip: an icon without its message shows, and a press on it
// sends nothing. The adds at init, by the retry of a refused one and for a
// new taskbar, and the deletes between and at quit.
TEST_F(MainWindow, every_icon_call_names_the_window_id_message_image_and_tip) {
    setStoredEnabled("1");
    ASSERT_NO_FATAL_FAILURE(startRefusingAdds(1));
    EXPECT_TRUE(pumpMessagesUntil([&] { return countTrayCalls(host, NIM_ADD) >= 2; }, 5000))
        << "the refused icon was not tried again";
    SendMessageA(host.window, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    quit();
    EXPECT_EQ(countTrayCalls(host, NIM_ADD), 3u);
    EXPECT_GE(countTrayCalls(host, NIM_DELETE), 4u);
    for (size_t i = 0; i < host.trayCalls.size(); ++i) {
        EXPECT_EQ(iconCallFault(host.trayCalls[i], host.window), "")
            << "call " << i + 1 << " of " << host.trayCalls.size() << ", operation "
            << host.trayCalls[i].operation;
    }
}

// What the user does: a left press on the icon where the shell shows it,
// which proves the icon's callback message and flags as well as the hook.
TEST_F(MainWindow, a_left_press_where_the_shell_shows_the_icon_opens_the_search) {
    setStoredEnabled("1");
    start();
    ASSERT_TRUE(iconShown());
    size_t movesSeen = 0;
    const auto heardMove = [&] {
        const size_t moves = std::count_if(host.messages.begin(), host.messages.end(),
                                           [](const RecordedMessage &message) {
                                               return message.message == ICON_CALLBACK_MESSAGE &&
                                                      LOWORD(message.lParam) == WM_MOUSEMOVE;
                                           });
        const bool heard = moves > movesSeen;
        movesSeen = moves;
        return heard;
    };
    IconPlace place;
    const std::string notFound = findIconInTaskbar(host.window, ICON_ID, heardMove, &place);
    if (!notFound.empty()) {
        // The suite's own Wine desktop has a taskbar, and the icon must be on it.
        ASSERT_FALSE(runningUnderWine() && inTheSuitesOwnWindows()) << notFound;
        GTEST_SKIP() << notFound;
    }
    const size_t mark = host.openedUrls.size();
    pressIcon(place);
    EXPECT_TRUE(pumpMessagesUntil([&] { return host.openedUrls.size() > mark; }, 5000))
        << "the press on the icon opened nothing";
    EXPECT_EQ(openedSince(mark),
              std::vector<std::string>{expectedUrl(ID_OFFICIAL_SITE, host.script.title.c_str())});
    quit();
}

namespace {

size_t countTimerTicks(const TestHost &host, WPARAM id, bool equal) {
    return std::count_if(host.messages.begin(), host.messages.end(), [&](const RecordedMessage &m) {
        return m.message == WM_TIMER && (m.wParam == id) == equal;
    });
}

} // namespace

// A refused icon is tried again by a timer that any loop serving the main
// window delivers, also one that reads only that window's messages; the
// player's own timer keeps ticking and never meets the plug-in's, and the
// icon comes once.
TEST_F(MainWindow, a_refused_icon_comes_in_a_loop_that_reads_only_the_main_windows_messages) {
    const UINT_PTR playersTimer = 1;
    ASSERT_NE(SetTimer(host.window, playersTimer, 100, nullptr), 0u);
    setStoredEnabled("1");
    ASSERT_NO_FATAL_FAILURE(startRefusingAdds(1));
    // A player's loop that reads only its main window's messages.
    EXPECT_TRUE(pumpMessagesUntil([&] { return iconShown(); }, 5000, host.window))
        << "the refused icon never came";
    // A second add would come a second after the first.
    pumpMessagesUntil([] { return false; }, 1500, host.window);
    EXPECT_EQ(countTrayCalls(host, NIM_ADD), 2u);
    EXPECT_GT(countTimerTicks(host, playersTimer, true), 5u) << "the player's timer stopped";
    EXPECT_EQ(countTimerTicks(host, playersTimer, false), 0u)
        << "the player got a timer that is not its own";
    quit();
    KillTimer(host.window, playersTimer);
}

// A main window that the player destroys while a refused icon waits for its
// retry gets no icon afterwards: its events would go to a dead handle, or
// to whatever window gets that handle next.
TEST_F(MainWindow, a_refused_icon_is_not_tried_again_for_a_window_that_has_ended) {
    setStoredEnabled("1");
    ASSERT_NO_FATAL_FAILURE(startRefusingAdds(1));
    ASSERT_EQ(countTrayCalls(host, NIM_ADD), 1u);
    const HWND ended = host.window;
    destroyHostWindow(host);
    // A retry comes a second after the refusal.
    pumpMessagesUntil([] { return false; }, 2500);
    EXPECT_EQ(countTrayCalls(host, NIM_ADD), 1u) << "an icon was added for a window that has ended";
    EXPECT_FALSE(trayIconShown(ended, ICON_ID));
    quit();
    unloadPlugin(host);
    EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr) << "kept loaded for a window that has ended";
}
