/*
 * Checks which file the plug-in keeps its enabled flag in and what it makes of the value. The
 * tests store an entry or leave it out, start the plug-in and take the tray icon as the sign of
 * what was read, then quit and read the file again, because the flag is written at quit.
 */
#include "plugin_fixture.h"
#include "test_paths.h"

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
    // "5" and not "1": the number itself is kept, not just whether it is zero.
    EXPECT_EQ(storedEnabled(iniPath), "5");
    EXPECT_FALSE(iconShown());
}

TEST_F(Settings, uses_winamp_ini_when_the_host_cannot_name_its_settings_file) {
    if (!inTheSuitesOwnWindows()) {
        GTEST_SKIP() << "writes winamp.ini into the Windows directory";
    }
    const std::string fallback = windowsIniPath();
    // 0 is no path at all; 1 and 0xFFFF are too small to be the address of one.
    for (LRESULT answer : {LRESULT(0), LRESULT(1), LRESULT(0xFFFF)}) {
        SCOPED_TRACE(answer);
        DeleteFileA(fallback.c_str());
        host.script.iniPath.clear();
        host.script.iniAnswer = answer;

        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "7", fallback.c_str());
        start();
        EXPECT_TRUE(iconShown()) << "the entry in winamp.ini was not read";
        quit();
        unloadPlugin(host);

        // A null value removes the entry, so the "0" found at the end of the round can only come
        // from this second quit, not from the 7 above.
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, nullptr, fallback.c_str());
        start();
        EXPECT_FALSE(iconShown());
        quit();
        unloadPlugin(host);
        EXPECT_EQ(storedEnabled(fallback), "0") << "the flag was not written to winamp.ini";
    }
    // The test's own settings file must not have appeared along the way.
    EXPECT_EQ(GetFileAttributesA(iniPath.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(fallback.c_str());
}

// MAX_PATH holds a path of 259 characters and its terminator, the longest
// that Windows' profile functions take; a longer one names no file the
// plug-in can use, and the setting goes to winamp.ini.
TEST_F(Settings, a_settings_path_of_up_to_259_characters_is_used_as_given) {
    const std::string folder = ansiTempFolder() + "zolmirak-long-path\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string fallback = windowsIniPath();
    for (size_t length : {258, 259, 260}) {
        SCOPED_TRACE(length);
        // MAX_PATH is 260 and counts the terminator, so 258 and 259 fit and 260 is the first that
        // does not.
        const bool fits = length < MAX_PATH;
        if (!fits && !inTheSuitesOwnWindows()) {
            continue; // would write winamp.ini into the Windows directory
        }
        ASSERT_LT(folder.size() + 5, length);
        // The letters fill what the folder and ".ini" leave: for a folder of 50 characters and a
        // length of 259, that is 205 of them.
        const std::string path = folder + std::string(length - folder.size() - 4, 'p') + ".ini";
        ASSERT_EQ(path.size(), length);
        DeleteFileA(fallback.c_str());
        // The entry goes only where the plug-in should look, so an icon shows that it read that
        // file.
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "7",
                                   fits ? path.c_str() : fallback.c_str());
        host.script.iniPath = path;
        start();
        EXPECT_TRUE(iconShown()) << "the entry was not read";
        quit();
        unloadPlugin(host);
        EXPECT_EQ(storedEnabled(fits ? path : fallback), "7");
        if (fits) {
            EXPECT_EQ(GetFileAttributesA(fallback.c_str()), INVALID_FILE_ATTRIBUTES)
                << "written into winamp.ini as well";
        }
        DeleteFileA(path.c_str());
        // The next round loads the plug-in anew, and quit has not been called for that one.
        quitCalled = false;
    }
    DeleteFileA(fallback.c_str());
    // Removes only an empty folder, which is why each round deletes its file first.
    RemoveDirectoryA(folder.c_str());
}
