/*
 * Follows the enabled entry from the INI file to the tray icon and back. The plug-in writes the
 * entry at quit, so the file is read only after that.
 */
#include "plugin_fixture.h"

TEST_F(Settings, starts_disabled_without_an_entry_and_writes_0_at_quit) {
    start();
    EXPECT_FALSE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "0");
}

TEST_F(Settings, takes_any_nonzero_entry_as_enabled_and_writes_it_back_unchanged) {
    setStoredEnabled("5");
    start();
    EXPECT_TRUE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "5");
    EXPECT_FALSE(iconShown());
}

TEST_F(Settings, uses_winamp_ini_when_the_host_cannot_name_its_settings_file) {
    if (!inTheSuitesOwnWindows()) {
        GTEST_SKIP() << "writes winamp.ini into the Windows directory";
    }
    const std::string fallback = windowsIniPath();
    for (LRESULT answer : {LRESULT(0), LRESULT(1), LRESULT(0xFFFF)}) {
        SCOPED_TRACE(answer);
        DeleteFileA(fallback.c_str());
        // With an empty path the host answers iniAnswer as it is, here values that are no usable
        // address.
        host.script.iniPath.clear();
        host.script.iniAnswer = answer;

        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "7", fallback.c_str());
        start();
        EXPECT_TRUE(iconShown()) << "the entry in winamp.ini was not read";
        quit();
        // Unloading makes the next start load and read afresh.
        unloadPlugin(host);

        // Removes the entry, so the "0" found below can only have come from quit.
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, nullptr, fallback.c_str());
        start();
        EXPECT_FALSE(iconShown());
        quit();
        unloadPlugin(host);
        EXPECT_EQ(storedEnabled(fallback), "0") << "the flag was not written to winamp.ini";
    }
    // Nothing was written to the test's own file either.
    EXPECT_EQ(GetFileAttributesA(iniPath.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(fallback.c_str());
}
