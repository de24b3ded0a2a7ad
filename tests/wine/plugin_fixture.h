// One host window and one freshly loaded plug-in per test, with a settings
// file of the test's own.
#ifndef ZOLMIRAK_TESTS_PLUGIN_FIXTURE_H
#define ZOLMIRAK_TESTS_PLUGIN_FIXTURE_H

#include "cyrillic_title.h"
#include "expected_search.h"
#include "settings.h"
#include "test_host.h"
#include "tray_notify.h"

#include <gtest/gtest.h>

#include <string>

// The plug-in's file name, by which a loaded module of it is found.
extern const char MODULE_NAME[];

// The settings file of the plug-in's test of that name (without its
// suite's), which the test removes at its end; empty where there is no
// folder for it.
std::string settingsFileFor(const std::string &testName);

// The enabled entry of a settings file, or "(none)".
std::string storedEnabled(const std::string &iniPath);

// The player's fallback settings file in the Windows directory.
std::string windowsIniPath();

// The caption that the plug-in gives its dialog as it opens (the template's
// is empty).
constexpr char DIALOG_CAPTION[] = "Zolmirak Lyrics Plugin";

// Whether config opened a dialog; one that opens is closed with Esc.
bool configOpensDialog(TestHost &host);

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
    // Loads the plug-in with its shell calls caught, the icon's too, has the
    // shell refuse the next adds, as many as given, and calls init.
    void startRefusingAdds(int refusals);
    void quit();
    // A player's quit and FreeLibrary inside one of its messages; once only,
    // as a message inside the first may ask again.
    void quitAndUnload();
    bool iconShown() const;
    LRESULT trayEvent(UINT event);
    LRESULT command(WORD id);
    // What a quit inside one of the plug-in's frames must leave: the module
    // still loaded, as that frame was on the stack; the window's own
    // procedure back; no icon; and the window answering its own message.
    void expectHostLeftWorking(const char *frame, WNDPROC ownProcedure = hostWindowProc);
    // The URLs handed to the shell since mark, once posted messages have run.
    std::vector<std::string> openedSince(size_t mark);
};

// The tests' suites, one for each subject, so that a filter chooses one
// (--gtest_filter='TrayMenu.*'); each has this fixture. The tests of one
// subject over a parameter (DialogCloser, MainWindowKind) have suites of
// their own, beside their subject's.
class Settings : public PluginTest {};
class SearchCommands : public PluginTest {};
class TrayMenu : public PluginTest {};
class ConfigDialog : public PluginTest {};
class AfterQuit : public PluginTest {};
class Unload : public PluginTest {};
class Lifecycle : public PluginTest {};
class HostFaults : public PluginTest {};
class MainWindow : public PluginTest {};

#endif
