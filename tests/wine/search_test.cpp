#include "plugin_fixture.h"

#include "query_text.h"
#include "search_commands.h"
#include "url_log.h"

#include <cstring>

TEST(Environment, runs_with_an_ansi_code_page_other_than_1251) {
    if (!inTheSuitesOwnWindows() && GetACP() == 1251) {
        GTEST_SKIP() << "this Windows reads ANSI text as 1251 itself";
    }
    // Under 1251 a plug-in that wrongly read titles in the system's code page would give the same
    // URLs, and the title tests could not tell.
    EXPECT_NE(GetACP(), 1251u) << "titles must be read as Windows-1251 whatever the code page";
}

// The one test that goes the real way, through the shell to the browser:
// under Wine, winebrowser and the suite's stand-in for xdg-open. Elsewhere
// it would open the user's browser, so it runs only where the stand-in is.
TEST_F(SearchCommands, left_press_opens_the_official_site_search_for_a_cyrillic_title) {
    if (std::strcmp(LYRICS_SITE_DOMAIN, "zolmirak.ru") != 0) {
        GTEST_SKIP() << "the expected URL is written for the default lyrics site";
    }
    if (GetEnvironmentVariableA("ZOLMIRAK_URL_LOG", nullptr, 0) == 0) {
        GTEST_SKIP() << "left out here, so that no browser opens: it needs the suite's "
                        "stand-in for the browser";
    }
    host.script.title = CYRILLIC_TITLE;
    setStoredEnabled("1");
    // Must be set before start, which decides whether ShellExecuteA is replaced.
    throughTheRealShell = true;
    start();
    size_t mark = readUrlLog().size();
    trayEvent(WM_LBUTTONDOWN);
    // The URL is logged by another process, so it has to be waited for.
    EXPECT_EQ(waitForUrls(mark, 1), std::vector<std::string>{CYRILLIC_TITLE_OFFICIAL_SITE_URL});
    // One press asks for the title exactly once, at the current list position.
    EXPECT_EQ(host.titleRequests, std::vector<WPARAM>{WPARAM(host.script.listPos)});
}

// Under Wine the URL leaves room for the longest browser command that
// Wine's shell reads (why: MAX_URL_LENGTH_UNDER_WINE). A browser registered
// under a long folder, as a per-user install has it (here Wine's own, by a
// path of 186 characters), still gets the longest URL, cut at whole
// characters.
TEST_F(SearchCommands, a_browser_with_a_long_command_gets_the_longest_url_under_wine) {
    if (!runningUnderWine() || !inTheSuitesOwnWindows() ||
        GetEnvironmentVariableA("ZOLMIRAK_URL_LOG", nullptr, 0) == 0) {
        GTEST_SKIP() << "changes the prefix's browser, and needs the suite's stand-in for it";
    }
    // The prefix's browser as it was, whatever ends the test.
    struct RegisteredBrowser {
        const char *key = "http\\shell\\open\\command";
        char command[512] = "";
        ~RegisteredBrowser() {
            RegSetValueA(HKEY_CLASSES_ROOT, key, REG_SZ, command, DWORD(std::strlen(command)));
        }
    } before;
    LONG size = sizeof before.command;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, before.key, before.command, &size), ERROR_SUCCESS);
    const std::string rest = "winebrowser.exe\" \"%1\"";
    std::string command = "\"C:\\windows\\system32\\";
    while (command.size() + rest.size() < 185) {
        command += ".\\";
    }
    command += command.size() + rest.size() == 185 ? "winebrowser.exe\"  \"%1\"" : rest;
    ASSERT_EQ(command.size(), 186u) << command;
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, before.key, REG_SZ, command.c_str(), DWORD(command.size())),
        ERROR_SUCCESS);
    host.script.title = "Artist - " + std::string(2000, '\xC0');
    setStoredEnabled("1");
    throughTheRealShell = true;
    start();
    size_t mark = readUrlLog().size();
    trayEvent(WM_LBUTTONDOWN);
    const std::vector<std::string> urls = waitForUrls(mark, 1, 15000);
    const std::string expected = expectedUrl(ID_OFFICIAL_SITE, host.script.title.c_str());
    ASSERT_GT(expected.size(), shellUrlLimit() - 6) << "not cut to the limit";
    EXPECT_EQ(urls, std::vector<std::string>{expected});
}

TEST_F(SearchCommands, other_icon_events_open_nothing_and_still_reach_the_host) {
    setStoredEnabled("1");
    start();
    size_t mark = host.openedUrls.size();
    // WM_LBUTTONDOWN is left out because it is the event that searches.
    const UINT events[] = {WM_MOUSEMOVE, WM_LBUTTONUP,     WM_LBUTTONDBLCLK,
                           WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN};
    for (UINT event : events) {
        trayEvent(event);
    }
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), std::size(events));
}

TEST_F(SearchCommands, passes_every_message_on_and_returns_the_hosts_result) {
    start();
    // Shows that the plug-in's procedure is in front of the host's; without that the checks below
    // would prove nothing about passing messages on.
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongA(host.window, GWL_WNDPROC)), hostWindowProc);
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    trayEvent(WM_LBUTTONDOWN);
    command(40001);
    EXPECT_EQ(countMessages(host, HOST_ECHO_MESSAGE), 1u);
    EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u);
    EXPECT_EQ(countMessages(host, WM_COMMAND), 1u);
}

TEST_F(SearchCommands, a_command_of_the_hosts_own_reaches_the_host_and_opens_nothing) {
    setStoredEnabled("1");
    start();
    size_t mark = host.openedUrls.size();
    for (WORD id : {WORD(40001), WORD(32780), WORD(32784)}) {
        command(id);
    }
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
    ASSERT_EQ(countMessages(host, WM_COMMAND), 3u);
    // Three requests of each kind for three foreign ids: the plug-in asks for position and title
    // on any WM_COMMAND, before the id matters.
    EXPECT_EQ(countRequests(host, IPC_GETLISTPOS), 3u);
    EXPECT_EQ(countRequests(host, IPC_GETPLAYLISTTITLE), 3u);
}

// A command comes from a menu (0 in wParam's high word) or an accelerator
// (1), with lParam 0 either way.
TEST_F(SearchCommands, opens_each_command_by_its_id_while_enabled) {
    struct Row {
        WORD id;
        WORD source;
    };
    const Row rows[] = {{32781, 0}, {32782, 0}, {32783, 0}, {32781, 1}, {32782, 1}, {32783, 1}};
    host.script.title = CYRILLIC_TITLE;
    setStoredEnabled("1");
    start();
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.id) +
                     (row.source == 0 ? " from a menu" : " as an accelerator"));
        size_t mark = host.openedUrls.size();
        SendMessageA(host.window, WM_COMMAND, MAKEWPARAM(row.id, row.source), 0);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{expectedUrl(row.id, CYRILLIC_TITLE)});
    }
}

TEST_F(SearchCommands, disabled_opens_nothing_for_any_id_yet_the_host_gets_both_requests) {
    start();
    size_t mark = host.openedUrls.size();
    for (unsigned short id : SEARCH_IDS) {
        command(id);
    }
    command(32780);
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
    EXPECT_EQ(countRequests(host, IPC_GETLISTPOS), 5u);
    EXPECT_EQ(countRequests(host, IPC_GETPLAYLISTTITLE), 5u);
}

// An empty playlist has no title; a host that does not know the request
// answers a small number, which is no address to read.
TEST_F(SearchCommands, a_missing_title_opens_the_site_search_without_a_song) {
    setStoredEnabled("1");
    start();
    const std::string withoutSong = expectedUrl(ID_OFFICIAL_SITE, "");
    for (LRESULT answer : {0x0, 0x1, 0xFFFF}) {
        SCOPED_TRACE(answer);
        host.script.titleAnswer = answer;
        size_t mark = host.openedUrls.size();
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{withoutSong});
    }
    host.script.titleAnswer.reset();
    size_t mark = host.openedUrls.size();
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(openedSince(mark),
              std::vector<std::string>{expectedUrl(ID_OFFICIAL_SITE, host.script.title.c_str())})
        << "a press after them does not search";
}

// Under Wine the plug-in cuts every URL shorter than on Windows (why:
// MAX_URL_LENGTH_UNDER_WINE). Each command, for titles of 2,000 bytes that
// grow six times (Cyrillic) and three times (per cent signs).
TEST_F(SearchCommands, a_long_title_opens_a_url_cut_to_what_this_shell_takes) {
    const size_t limit = shellUrlLimit();
    setStoredEnabled("1");
    start();
    for (char fill : {'\xC0', '%'}) {
        host.script.title = "Artist - " + std::string(2000 - 9, fill);
        for (unsigned short id : SEARCH_IDS) {
            SCOPED_TRACE(id);
            size_t mark = host.openedUrls.size();
            command(id);
            std::string expected = expectedUrl(id, host.script.title.c_str());
            ASSERT_LE(expected.size(), limit);
            ASSERT_GT(expected.size(), limit - 6) << "not the longest that fits";
            EXPECT_EQ(openedSince(mark), std::vector<std::string>{expected});
        }
    }
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
}

// A long artist's name can put the first hyphen past what a URL holds: it
// is looked for in the whole title, as far as a title can reach (64 KiB).
// Past that, or without one, the title is searched whole, cut to fit.
TEST_F(SearchCommands, the_song_follows_the_first_hyphen_however_far_into_the_title_it_is) {
    struct Row {
        size_t artist; // letters before the hyphen
        bool found;    // the song is what is searched
    };
    const Row rows[] = {{2045, true},  {2046, true},  {2047, true},   {3000, true},
                        {60000, true}, {65534, true}, {65536, false}, {70000, false}};
    setStoredEnabled("1");
    start();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.artist);
        host.script.title = std::string(row.artist, 'a') + " - Song - Live";
        const std::string expected =
            row.found ? expectedUrl(ID_ALL_GOOGLE, host.script.title.c_str())
                      : expectedUrl(ID_ALL_GOOGLE, std::string(row.artist, 'a').c_str());
        ASSERT_EQ(expected.find("Song") != std::string::npos, row.found);
        size_t mark = host.openedUrls.size();
        command(ID_ALL_GOOGLE);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{expected});
    }
}
