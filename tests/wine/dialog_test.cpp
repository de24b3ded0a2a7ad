#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "resource.h"
#include "tray_probe.h"

#include <atomic>

namespace {

// What the dialog showed, seen from the helper thread.
struct DialogView {
    bool found = false;
    std::string checkboxText;
    std::vector<UINT> checkStates; // after opening, then after each click
    std::vector<bool> iconStates;
    HWND owner = nullptr;
    bool ownerEnabled = true;
};

void readState(HWND dialog, HWND owner, DialogView &view) {
    view.checkStates.push_back(IsDlgButtonChecked(dialog, IDC_ENABLED));
    view.iconStates.push_back(trayIconShown(owner, TRAY_ICON_UID));
}

enum class Closer { EscapeKey, OkButton, CloseBox };

void closeDialog(HWND dialog, Closer closer) {
    switch (closer) {
    case Closer::EscapeKey:
        pressKey(dialog, VK_ESCAPE);
        break;
    case Closer::OkButton:
        clickDialogButton(dialog, IDOK);
        break;
    case Closer::CloseBox:
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Opens the dialog through the record's config, clicks the check box
// `clicks` times, then closes the dialog as closer says.
DialogView runDialog(TestHost &host, int clicks, Closer closer) {
    DialogView view;
    runAlongside(
        [&] {
            HWND dialog = waitForWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION);
            view.found = dialog != nullptr;
            if (!view.found) {
                return;
            }
            char text[64] = "";
            GetDlgItemTextA(dialog, IDC_ENABLED, text, sizeof text);
            view.checkboxText = text;
            view.owner = GetWindow(dialog, GW_OWNER);
            view.ownerEnabled = IsWindowEnabled(host.window) != FALSE;
            readState(dialog, host.window, view);
            for (int i = 0; i < clicks; ++i) {
                clickDialogButton(dialog, IDC_ENABLED);
                readState(dialog, host.window, view);
            }
            closeDialog(dialog, closer);
        },
        [&] { host.plugin->config(); });
    return view;
}

} // namespace

TEST_F(ConfigDialog, dialog_shows_the_flag_and_each_click_switches_flag_and_icon_at_once) {
    setStoredEnabled("5");
    start();
    DialogView view = runDialog(host, 3, Closer::EscapeKey);
    ASSERT_TRUE(view.found) << "no dialog captioned " << DIALOG_CAPTION;
    EXPECT_EQ(view.checkboxText, "Enabled");
    EXPECT_EQ(view.owner, host.window);
    EXPECT_FALSE(view.ownerEnabled) << "the player stays usable while the dialog is open";
    EXPECT_EQ(view.checkStates,
              (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    EXPECT_EQ(view.iconStates, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(iconShown());
    EXPECT_TRUE(IsWindowEnabled(host.window));
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "0");
}

TEST_F(ConfigDialog, dialog_ticks_on_from_a_disabled_start) {
    start();
    DialogView view = runDialog(host, 1, Closer::OkButton);
    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.checkStates, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(view.iconStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "1");
}

class DialogCloser : public PluginTest, public ::testing::WithParamInterface<Closer> {};

TEST_P(DialogCloser, closes_the_dialog_and_keeps_the_flag_as_it_was) {
    setStoredEnabled("5");
    start();
    DialogView view = runDialog(host, 0, GetParam());
    ASSERT_TRUE(view.found);
    EXPECT_EQ(ownWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION), nullptr);
    EXPECT_TRUE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "5");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, DialogCloser,
                         ::testing::Values(Closer::EscapeKey, Closer::OkButton, Closer::CloseBox));

// The player's preferences can ask for the configuration again while the
// dialog is open; a second dialog would show a stale flag.
TEST_F(ConfigDialog, config_while_the_dialog_is_open_brings_that_dialog_forward) {
    setStoredEnabled("1");
    start();
    std::atomic<bool> secondConfigReturned{false};
    host.action = [&] {
        host.plugin->config();
        secondConfigReturned = true;
    };
    int dialogsShown = 0;
    bool returnedWhileOpen = false;
    runAlongside(
        [&] {
            HWND dialog = waitForWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION);
            if (dialog == nullptr) {
                return;
            }
            PostMessageA(host.window, HOST_ACTION_MESSAGE, 0, 0);
            for (int waited = 0; waited < 20000 && !secondConfigReturned; waited += 20) {
                Sleep(20);
            }
            dialogsShown = countVisibleWindows(DIALOG_WINDOW_CLASS, DIALOG_CAPTION);
            returnedWhileOpen = secondConfigReturned && IsWindowVisible(dialog);
            for (HWND open; (open = ownWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION)) != nullptr;) {
                clickDialogButton(open, IDOK);
                waitUntilClosed(open);
            }
        },
        [&] { host.plugin->config(); });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(returnedWhileOpen) << "the second config did not return at once";

    // Closed, the dialog opens again as usual.
    host.action = nullptr;
    DialogView view = runDialog(host, 1, Closer::OkButton);
    EXPECT_TRUE(view.found);
    EXPECT_FALSE(iconShown());
}

// As with the menu: the player shuts down from inside the dialog's loop. A
// click that reaches the dialog after quit, before its loop ends, must not
// bring back an icon that nothing removes.
TEST_F(ConfigDialog, quit_and_unload_inside_the_dialog_leave_the_host_running) {
    // It pins the module: a process of its own.
    runEachRowInItsOwnProcess(1, [&](size_t) {
        setStoredEnabled("1");
        start();
        host.action = [&] {
            quit();
            // Two clicks: the box ends ticked, as it was.
            HWND dialog = ownWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION);
            clickDialogButton(dialog, IDC_ENABLED);
            clickDialogButton(dialog, IDC_ENABLED);
            unloadPlugin(host);
        };
        bool dialogClosedByQuit = false;
        runAlongside(
            [&] {
                if (waitForWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION) == nullptr) {
                    return;
                }
                PostMessageA(host.window, HOST_ACTION_MESSAGE, 0, 0);
                dialogClosedByQuit = waitForNoWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION, 5000);
                if (!dialogClosedByQuit) {
                    PostMessageA(ownWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION), WM_COMMAND, IDOK,
                                 0);
                }
            },
            [&] { host.plugin->config(); });
        EXPECT_TRUE(dialogClosedByQuit) << "quit left the dialog open";
        EXPECT_EQ(countMessages(host, HOST_ACTION_MESSAGE), 1u);
        EXPECT_TRUE(IsWindowEnabled(host.window));
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_FALSE(iconShown()) << "a click after quit showed the icon";
        EXPECT_EQ(SendMessageA(host.window, HOST_ECHO_MESSAGE, 0, 0), HOST_ECHO_RESULT);
    });
}

// DialogBoxParamA disables the owner before the dialog exists, so the
// player's window gets WM_CANCELMODE and WM_ENABLE while config is still
// making it; a player may quit and free the plug-in at either. A dialog
// shown after that would let a click bring back an icon that nothing
// removes.
TEST_F(ConfigDialog, quit_and_unload_while_config_makes_the_dialog_show_no_dialog) {
    struct QuitMessage {
        const char *name;
        UINT message;
    };
    const QuitMessage quitMessages[] = {{"WM_CANCELMODE", WM_CANCELMODE}, {"WM_ENABLE", WM_ENABLE}};
    runEachRowInItsOwnProcess(std::size(quitMessages), [&](size_t row) {
        SCOPED_TRACE(quitMessages[row].name);
        setStoredEnabled("1");
        start();
        bool stopped = false;
        host.actionMessage = quitMessages[row].message;
        host.action = [&] {
            if (!stopped) {
                stopped = true;
                quit();
                unloadPlugin(host);
            }
        };
        bool shown = false;
        runAlongside(
            [&] {
                HWND dialog = waitForWindow(DIALOG_WINDOW_CLASS, DIALOG_CAPTION, 1500);
                shown = dialog != nullptr;
                if (shown) {
                    clickDialogButton(dialog, IDC_ENABLED);
                    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                }
            },
            [&] { host.plugin->config(); });
        ASSERT_TRUE(stopped) << "the player's window got no " << quitMessages[row].name;
        EXPECT_FALSE(shown) << "a dialog was shown after quit";
        EXPECT_EQ(storedEnabled(iniPath), "1");
        EXPECT_TRUE(IsWindowEnabled(host.window));
        expectHostLeftWorking("config");
    });
}
