// Hosts and neighbours that do not behave: answers that are no address, a
// host that answers every request from one buffer, a second copy of the
// plug-in, controls and subclasses of other code on the main window, init
// where it does not belong, and a wrong module handle in the record.
#include "later_subclass.h"
#include "message_pump.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "search_commands.h"
#include "shell_catch.h"
#include "unreadable_memory.h"
#include "windows_text.h"

#include <atomic>

namespace {

// A copy of the DLL under another name, in a folder of this process's own
// in the temporary folder (two runs of the tests at once must not share
// it), removed at the end of the test that made it.
struct PluginCopy {
    std::wstring folder;
    std::wstring path;
    bool made;
    std::string error;
    explicit PluginCopy(const wchar_t *name) {
        wchar_t temp[MAX_PATH + 1] = L"";
        GetTempPathW(MAX_PATH + 1, temp);
        folder = std::wstring(temp) + L"zolmirak-copy-" + std::to_wstring(GetCurrentProcessId());
        path = folder + L"\\" + name;
        CreateDirectoryW(folder.c_str(), nullptr);
        made = CopyFileW(pluginDllPath().c_str(), path.c_str(), FALSE) != FALSE;
        error = made ? "" : systemErrorText(GetLastError());
    }
    ~PluginCopy() {
        DeleteFileW(path.c_str());
        RemoveDirectoryW(folder.c_str());
    }
};

// A second host of the copy at path on the same main window: loaded, and
// started if told.
bool loadCopyFor(HWND window, const std::wstring &path, TestHost &second, bool init) {
    second.window = window;
    return loadPlugin(second, path, init);
}

} // namespace

// Reading any of them faults, and the player's process ends at every press.
TEST_F(HostFaults, a_title_answer_that_cannot_be_read_searches_without_a_song) {
    UnreadableMemory memory;
    setStoredEnabled("1");
    start();
    const std::string withoutSong = expectedUrl(ID_OFFICIAL_SITE, "");
    const struct {
        const char *name;
        LRESULT answer;
    } answers[] = {
        {"0xFFFFFFFF", LRESULT(0xFFFFFFFF)},
        {"0xFFFF0000", LRESULT(0xFFFF0000)},
        {"0x80000000", LRESULT(0x80000000)},
        {"reserved, not committed", memory.reserved()},
        {"committed, no access", memory.noAccess()},
        {"a guard page", memory.guard()},
        {"text without a terminator before a page that cannot be read", memory.unterminated()},
    };
    for (const auto &a : answers) {
        SCOPED_TRACE(a.name);
        host.script.titleAnswer = a.answer;
        size_t mark = host.openedUrls.size();
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{withoutSong});
    }
    EXPECT_TRUE(memory.guardStillSet()) << "the plug-in touched another's guard page";
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
}

// The same answers for the settings file's path fault inside init; a path
// longer than the profile functions take names no file of the host's either.
TEST_F(HostFaults, an_ini_answer_that_cannot_be_read_keeps_the_setting_in_winamp_ini) {
    if (!inTheSuitesOwnWindows()) {
        GTEST_SKIP() << "writes winamp.ini into the Windows directory";
    }
    UnreadableMemory memory;
    const std::string tooLong = "C:\\" + std::string(300, 'p') + ".ini";
    const std::string fallback = windowsIniPath();
    for (LRESULT answer :
         {LRESULT(0xFFFFFFFF), LRESULT(0x80000000), memory.reserved(), memory.guard(),
          memory.unterminated(), reinterpret_cast<LRESULT>(tooLong.c_str())}) {
        SCOPED_TRACE(answer);
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "7", fallback.c_str());
        host.script.iniPath.clear();
        host.script.iniAnswer = answer;
        start();
        EXPECT_TRUE(iconShown()) << "the entry in winamp.ini was not read";
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "3", fallback.c_str());
        quit();
        unloadPlugin(host);
        EXPECT_EQ(storedEnabled(fallback), "7") << "the flag was not written to winamp.ini";
    }
    EXPECT_TRUE(memory.guardStillSet()) << "the plug-in touched another's guard page";
    DeleteFileA(fallback.c_str());
}

// The title's answer overwrites the path in the host's one buffer before
// quit saves: the setting must still reach the host's file, and no other.
TEST_F(HostFaults, a_host_that_answers_from_one_buffer_keeps_the_setting_in_its_file) {
    host.script.oneBuffer = true;
    host.script.title = "Artist - Song";
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    const std::string songFile = std::string(windows) + "\\" + host.script.title;
    // Only the suite's own Windows may be told apart from what else wrote
    // there; elsewhere the Windows directory is not the user's to write.
    const bool lookForSongFile = inTheSuitesOwnWindows();
    if (lookForSongFile) {
        DeleteFileA(songFile.c_str());
    }
    setStoredEnabled("5");
    start();
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(std::string(host.sharedAnswer), host.script.title);
    setStoredEnabled("0");
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "5");
    if (lookForSongFile) {
        EXPECT_EQ(GetFileAttributesA(songFile.c_str()), INVALID_FILE_ATTRIBUTES)
            << "quit wrote a file named after the song";
        DeleteFileA(songFile.c_str());
    }
}

// An edit box of the player's with one of the commands' ids notifies its
// parent at each change of its text; only a menu or an accelerator
// searches, and the host gets every notification.
TEST_F(HostFaults, a_controls_notification_with_a_search_id_only_reaches_the_host) {
    setStoredEnabled("1");
    start();
    HWND edit =
        CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host.window,
                      reinterpret_cast<HMENU>(ID_OFFICIAL_SITE_ON_GOOGLE), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    size_t mark = host.openedUrls.size();
    host.messages.clear();
    SetWindowTextA(edit, "typed");
    for (unsigned short id : SEARCH_IDS) {
        SendMessageA(host.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(edit));
    }
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
    EXPECT_GE(countMessages(host, WM_COMMAND), 3u) << "a notification did not reach the host";
    command(ID_ALL_GOOGLE);
    EXPECT_EQ(openedSince(mark).size(), 1u) << "a menu's command no longer searches";
    DestroyWindow(edit);
}

// A player loads every plug-in file of its kind: a second download of the
// DLL under another name is a second copy on the same main window.
TEST_F(HostFaults, a_second_copy_of_the_dll_stays_inactive_beside_the_first) {
    const PluginCopy copy(L"gen_zolmirak_lyrics (1).dll");
    ASSERT_TRUE(copy.made) << copy.error;
    const std::wstring &copyPath = copy.path;
    setStoredEnabled("1");
    start();
    TestHost second;
    ASSERT_TRUE(loadCopyFor(host.window, copyPath, second, false));
    ASSERT_TRUE(catchShellCalls(host));
    ASSERT_TRUE(catchShellCalls(host, second.module)); // both copies' searches go to this host
    EXPECT_EQ(second.plugin->init(), 0);

    size_t mark = host.openedUrls.size();
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(openedSince(mark).size(), 1u) << "one press, more than one search";
    EXPECT_FALSE(configOpensDialog(second)) << "the second copy's dialog opened";

    setStoredEnabled("3");
    second.plugin->quit();
    EXPECT_EQ(storedEnabled(iniPath), "3") << "the second copy saved a setting";
    EXPECT_TRUE(iconShown()) << "the second copy's quit took the first one's icon";
    mark = host.openedUrls.size();
    trayEvent(WM_LBUTTONDOWN);
    EXPECT_EQ(openedSince(mark).size(), 1u);

    quit();
    EXPECT_EQ(storedEnabled(iniPath), "1");
    EXPECT_FALSE(iconShown());
    unloadPlugin(second);
    unloadPlugin(host);
    EXPECT_EQ(GetModuleHandleA(MODULE_NAME), nullptr);
    EXPECT_EQ(GetModuleHandleW(copyPath.c_str()), nullptr);
}

// Once the first copy has quit, the second may take the window over.
TEST_F(HostFaults, a_second_copy_starts_once_the_first_has_quit) {
    const PluginCopy copy(L"gen_zolmirak_lyrics (2).dll");
    ASSERT_TRUE(copy.made) << copy.error;
    setStoredEnabled("1");
    start();
    quit();
    TestHost second;
    ASSERT_TRUE(loadCopyFor(host.window, copy.path, second, true));
    EXPECT_TRUE(iconShown());
    second.plugin->quit();
    EXPECT_FALSE(iconShown());
    unloadPlugin(second);
}

// Another plug-in on top of the hook that answers registered messages it
// does not know with 0; quit leaves the hook below it, and init comes again.
// Whether the hook still gets messages cannot be told: it must never end up
// in a chain that reaches itself. Pins the module for the rest of the
// process, which is its own.
TEST_F(HostFaults, init_again_below_a_subclass_that_swallows_what_it_does_not_know) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        subclassOnTop(host.window, true);
        quit();
        EXPECT_EQ(host.plugin->init(), 0);
        size_t mark = host.openedUrls.size();
        host.messages.clear();
        trayEvent(WM_LBUTTONDOWN);
        EXPECT_EQ(openedSince(mark).size(), 1u) << "one press, not one search";
        EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 1u);
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
        quit();
    });
}

// While quit removes the icon, messages of other threads are dispatched,
// and a host may call init inside one: the plug-in must end stopped, or
// fully running, never with an icon that nothing serves.
TEST_F(HostFaults, an_init_inside_quit_leaves_the_plugin_stopped_or_running) {
    setStoredEnabled("1");
    start();
    ASSERT_TRUE(catchTrayCalls(host));
    bool quitting = false;
    bool initCalled = false;
    host.insideTrayCall = [&](DWORD operation) {
        if (quitting && operation == NIM_DELETE && !initCalled) {
            initCalled = true;
            host.plugin->init();
        }
    };
    quitting = true;
    host.plugin->quit();
    quitting = false;
    ASSERT_TRUE(initCalled);
    size_t mark = host.openedUrls.size();
    trayEvent(WM_LBUTTONDOWN);
    if (iconShown()) {
        EXPECT_EQ(openedSince(mark).size(), 1u) << "an icon shown, and nothing serves it";
    } else {
        EXPECT_EQ(openedSince(mark).size(), 0u) << "stopped, and still searching";
        EXPECT_EQ(windowProcedureOf(host.window), hostWindowProc) << "the hook stayed";
    }
    quit();
}

// The icon's image and the dialog come from the plug-in's own module,
// whatever the host wrote into the record's hDllInstance.
TEST_F(HostFaults, a_wrong_module_handle_in_the_record_changes_nothing) {
    setStoredEnabled("1");
    for (HINSTANCE wrong : {HINSTANCE(nullptr), GetModuleHandleA(nullptr)}) {
        SCOPED_TRACE(wrong == nullptr ? "null" : "the host's own module");
        ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
        ASSERT_TRUE(catchTrayCalls(host));
        host.trayCalls.clear();
        host.plugin->hDllInstance = wrong;
        EXPECT_EQ(host.plugin->init(), 0);
        ASSERT_FALSE(host.trayCalls.empty());
        EXPECT_EQ(host.trayCalls.back().operation, DWORD(NIM_ADD));
        EXPECT_NE(host.trayCalls.back().icon, nullptr) << "an icon without an image";
        EXPECT_TRUE(configOpensDialog(host)) << "config opened no dialog";
        host.plugin->quit();
        unloadPlugin(host);
    }
}

namespace {

// A thread that sends the main window the host's echo until told to stop,
// counting the answers that did not come from the host.
struct EchoSender {
    HWND window;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::atomic<long> lost{0};
};

DWORD WINAPI sendEchoes(void *data) {
    EchoSender *sender = static_cast<EchoSender *>(data);
    while (!sender->stop) {
        if (SendMessageA(sender->window, HOST_ECHO_MESSAGE, 0, 0) != HOST_ECHO_RESULT) {
            ++sender->lost;
        }
        ++sender->sent;
    }
    return 0;
}

struct Lifecycles {
    winampGeneralPurposePlugin *plugin;
    EchoSender *sender;
};

DWORD WINAPI initAndQuitMany(void *data) {
    Lifecycles *lifecycles = static_cast<Lifecycles *>(data);
    for (int i = 0; i < 300; ++i) {
        lifecycles->plugin->init();
        lifecycles->plugin->quit();
    }
    lifecycles->sender->stop = true;
    return 0;
}

} // namespace

// The plug-in's calls belong on the window's thread; a host that quits from
// another while the window's thread dispatches must still lose no message.
// The threads share the plug-in's frame count, so this test has a process
// of its own.
TEST_F(HostFaults, every_message_reaches_the_host_while_another_thread_quits) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("0");
        start();
        EchoSender sender;
        sender.window = host.window;
        Lifecycles lifecycles = {host.plugin, &sender};
        HANDLE threads[2] = {CreateThread(nullptr, 0, sendEchoes, &sender, 0, nullptr),
                             CreateThread(nullptr, 0, initAndQuitMany, &lifecycles, 0, nullptr)};
        // This thread owns the window: it dispatches what the others send
        // until both have ended, and for no more than a minute.
        const DWORD deadline = GetTickCount() + 60000;
        DWORD ended;
        while ((ended = WaitForMultipleObjects(2, threads, TRUE, 0)) == WAIT_TIMEOUT &&
               GetTickCount() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pumpMessages();
        }
        sender.stop = true;
        ASSERT_EQ(ended, WAIT_OBJECT_0) << "the threads did not end within a minute";
        CloseHandle(threads[0]);
        CloseHandle(threads[1]);
        EXPECT_GT(sender.sent.load(), 0);
        EXPECT_EQ(sender.lost.load(), 0) << "of " << sender.sent.load() << " messages";
        quit();
    });
}
