// One host window and one freshly loaded plug-in per test, with a settings
// file of the test's own.
#ifndef ZOLMIRAK_TESTS_PLUGIN_FIXTURE_H
#define ZOLMIRAK_TESTS_PLUGIN_FIXTURE_H

#include "test_host.h"
#include "tray_notify.h"

#include <gtest/gtest.h>

#include <string>

extern const char SETTINGS_SECTION[];

// The plug-in's file name, by which a loaded module of it is found.
extern const char MODULE_NAME[];

// "Золмирак - Белый снег" in Windows-1251.
extern const char CYRILLIC_TITLE[];

// Whether the tests run under Wine, told apart from Windows as the plug-in
// does it, and the longest URL the plug-in may hand to the shell there.
bool runningUnderWine();
size_t shellUrlLimit();

// The URL that the plug-in should open for command id and title here.
std::string expectedUrl(unsigned short id, const char *title);

// The enabled entry of a settings file, or "(none)".
std::string storedEnabled(const std::string &iniPath);

// The player's fallback settings file in the Windows directory.
std::string windowsIniPath();

// Whether this Windows is the suite's own (a Wine prefix that wine-run
// names), which tests may change outside their temporary folder: the
// Windows directory's INI files. Elsewhere, on a user's Windows, they don't.
bool inTheSuitesOwnWindows();

class PluginTest : public ::testing::Test {
  protected:
    TestHost host;
    std::string iniPath;
    bool quitCalled = false;
    bool throughTheRealShell = false; // start() leaves ShellExecuteA to the shell

    void SetUp() override;
    void TearDown() override;

    // Writes BEN=value into the test's settings file (nullptr: no entry).
    void setStoredEnabled(const char *value);
    // Loads and starts the plug-in, with its shell calls caught unless told
    // otherwise.
    void start();
    void quit();
    bool iconShown() const;
    LRESULT trayEvent(UINT event);
    LRESULT command(WORD id);
    // The URLs handed to the shell since mark, once posted messages have run.
    std::vector<std::string> openedSince(size_t mark);
};

#endif
