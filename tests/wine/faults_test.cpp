#include "later_subclass.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "search_commands.h"

namespace {

void sendEverythingTheHookHandles(HWND window) {
    SendMessageA(window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
    SendMessageA(window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONUP);
    SendMessageA(window, WM_COMMAND, ID_OFFICIAL_SITE, 0);
}

} // namespace

TEST_F(AfterQuit, after_quit_and_unload_the_main_window_works_as_before) {
    setStoredEnabled("1");
    start();
    quit();
    EXPECT_EQ(windowProcedureOf(host.window), hostWindowProc) << "the hook is still installed";
    unloadPlugin(host);
    EXPECT_EQ(GetModuleHandleA("gen_zolmirak_lyrics.dll"), nullptr);

    size_t mark = host.openedUrls.size();
    sendEverythingTheHookHandles(host.window);
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
}

// A main window that cannot be subclassed: gone already, or another
// process's. init, the icon and quit must still do no harm.
TEST_F(AfterQuit, survives_a_main_window_it_cannot_subclass) {
    if (!inTheSuitesOwnWindows()) {
        GTEST_SKIP() << "writes winamp.ini into the Windows directory";
    }
    const std::string fallback = windowsIniPath();
    HWND gone = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    for (HWND parent : {gone, GetDesktopWindow()}) {
        HMODULE module = LoadLibraryW(pluginDllPath().c_str());
        ASSERT_NE(module, nullptr);
        winampGeneralPurposePlugin *record = pluginRecordOf(module);
        ASSERT_NE(record, nullptr);
        record->hwndParent = parent;
        record->hDllInstance = module;
        EXPECT_EQ(record->init(), 0);
        record->quit();
        FreeLibrary(module);
        EXPECT_EQ(GetModuleHandleA("gen_zolmirak_lyrics.dll"), nullptr);
    }
    DeleteFileA(fallback.c_str());
}

// Pins the module for the rest of the process, which is its own: the tests
// after it in the same run would find the module still loaded.
TEST_F(AfterQuit, stays_in_memory_when_another_subclass_sits_on_top_at_quit) {
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        subclassOnTop(host.window);
        quit();
        EXPECT_EQ(windowProcedureOf(host.window), laterSubclass)
            << "the later subclass was cut out";
        unloadPlugin(host);
        EXPECT_NE(GetModuleHandleA("gen_zolmirak_lyrics.dll"), nullptr)
            << "unloaded while its hook is still called";

        // From now on the hook only passes messages on: no menu, no requests.
        host.messages.clear();
        size_t mark = host.openedUrls.size();
        bool menuOpened = false;
        runAlongside([&] { menuOpened = closesIfItOpens(MENU_WINDOW_CLASS, nullptr, 1500); },
                     [&] {
                         SendMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN);
                         sendEverythingTheHookHandles(host.window);
                     });
        EXPECT_FALSE(menuOpened);
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
        EXPECT_EQ(openedSince(mark), std::vector<std::string>{});
        EXPECT_EQ(countMessages(host, WM_COMMAND), 1u);
        EXPECT_EQ(countMessages(host, WM_TRAY_NOTIFY), 3u);
        EXPECT_EQ(countMessages(host, WM_WA_IPC), 0u) << "the host still got requests after quit";
    });
}
