// How the plug-in treats the player's main window and the shell beyond the
// search itself: a new taskbar, and a main window of either character set.
#include "message_pump.h"
#include "plugin_fixture.h"
#include "search_commands.h"
#include "shell_catch.h"
#include "tray_probe.h"
#include "windows_text.h"

#include <shellapi.h>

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
        ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
        ASSERT_TRUE(catchShellCalls(host));
        ASSERT_TRUE(catchTrayCalls(host));
        host.refusedAdds = row.refused;
        host.plugin->init();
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
