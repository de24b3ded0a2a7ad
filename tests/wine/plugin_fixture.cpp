/*
 * Gives each test a host window, a settings file path and the means to load, prod and unload the
 * plug-in. SetUp makes the window and clears the file; a test then stores an entry if it wants one
 * and calls start, since the entry has to be there before the plug-in reads it. Events and
 * commands go to the host's window as sent messages, and their effects are read back from the
 * host's records. TearDown calls quit if the test has not, before it unloads.
 */
#include "plugin_fixture.h"

#include "message_pump.h"
#include "modal_driver.h"
#include "shell_catch.h"
#include "test_paths.h"
#include "tray_probe.h"
#include "windows_text.h"

const char MODULE_NAME[] = "gen_zolmirak_lyrics.dll";

std::string storedEnabled(const std::string &iniPath) {
    char value[64];
    // The default tells a missing entry from a stored "0".
    GetPrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "(none)", value, sizeof value,
                             iniPath.c_str());
    return value;
}

std::string windowsIniPath() {
    char directory[MAX_PATH];
    GetWindowsDirectoryA(directory, sizeof directory);
    return std::string(directory) + "\\winamp.ini";
}

std::string settingsFileFor(const std::string &testName) {
    const std::string folder = ansiTempFolder();
    std::string name = testName;
    for (char &c : name) {
        c = c == '/' ? '-' : c; // parameterised test names hold slashes
    }
    // A parameterised test named opens/2 gets zolmirak-opens-2.ini.
    return folder.empty() ? "" : folder + "zolmirak-" + name + ".ini";
}

void PluginTest::SetUp() {
    ASSERT_TRUE(createHostWindow(host));
    iniPath = settingsFileFor(::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (iniPath.empty()) {
        GTEST_FAIL() << "no folder for the settings file: the temporary folder has no name in "
                        "this ANSI code page, nor a short one, and the tests' own folder under "
                        "ProgramData cannot be made, and the plug-in takes the settings "
                        "file's path in that code page";
    }
    // A row run in its own process exits before TearDown and leaves its file behind, so the next
    // row has to clear it here.
    DeleteFileA(iniPath.c_str());
    host.script.iniPath = iniPath;
}

void PluginTest::TearDown() {
    if (host.plugin != nullptr && !quitCalled) {
        quit();
    }
    unloadPlugin(host);
    destroyHostWindow(host);
    DeleteFileA(iniPath.c_str());
    removeOwnSettingsFolder();
}

void PluginTest::setStoredEnabled(const char *value) {
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, value, iniPath.c_str());
}

bool configOpensDialog(TestHost &host) {
    bool opened = false;
    // config does not return while its dialog is open, so the closing runs on the other thread. If
    // no dialog opens, runAlongside still waits for that thread to give up.
    runAlongside([&] { opened = closesIfItOpens(DIALOG_WINDOW_CLASS, DIALOG_CAPTION, 1500); },
                 [&] { host.plugin->config(); });
    return opened;
}

bool inTheSuitesOwnWindows() {
    // Without a buffer the call returns the size the value needs, terminator included, or 0 if the
    // variable is not set.
    return GetEnvironmentVariableA("ZOLMIRAK_SUITE_PREFIX", nullptr, 0) > 0;
}

void PluginTest::start() {
    const bool loaded = loadPlugin(host, pluginDllPath());
    // Read straight after the load, before building the message below can change it.
    const DWORD error = GetLastError();
    ASSERT_TRUE(loaded) << "cannot load " << pluginDllPath() << " (" << systemErrorText(error)
                        << ")";
    if (!throughTheRealShell) {
        ASSERT_TRUE(catchShellCalls(host)) << "the plug-in does not import ShellExecuteA";
    }
}

void PluginTest::startRefusingAdds(int refusals) {
    // init is held back to the last line: the catches and the number of refusals must be in place
    // before it adds the icon.
    ASSERT_TRUE(loadPlugin(host, pluginDllPath(), false));
    ASSERT_TRUE(catchShellCalls(host));
    ASSERT_TRUE(catchTrayCalls(host));
    host.refusedAdds = refusals;
    host.plugin->init();
}

void PluginTest::quit() {
    host.plugin->quit();
    quitCalled = true;
}

void PluginTest::quitAndUnload() {
    if (host.plugin != nullptr) {
        quit();
        unloadPlugin(host);
    }
}

void PluginTest::expectHostLeftWorking(const char *frame, WNDPROC ownProcedure) {
    EXPECT_NE(GetModuleHandleA(MODULE_NAME), nullptr) << "freed under " << frame << "'s frame";
    EXPECT_EQ(windowProcedureOf(host.window), ownProcedure) << "the procedure was not put back";
    EXPECT_FALSE(iconShown());
    EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
}

bool PluginTest::iconShown() const {
    return trayIconShown(host.window, TRAY_ICON_UID);
}

LRESULT PluginTest::trayEvent(UINT event) {
    // Sent, not posted: the window procedure has run when this returns, so an event that opens a
    // menu holds the caller until the menu closes.
    return SendMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, event);
}

LRESULT PluginTest::command(WORD id) {
    return SendMessageA(host.window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::vector<std::string> PluginTest::openedSince(size_t mark) {
    pumpMessages();
    // Guards the iterator below from going past the end. With 3 URLs and a mark of 2, only the
    // third is returned.
    if (host.openedUrls.size() <= mark) {
        return {};
    }
    return std::vector<std::string>(host.openedUrls.begin() + mark, host.openedUrls.end());
}
