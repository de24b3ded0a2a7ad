// Drives the plug-in's modal menu and dialog from a second thread, with
// keys and button clicks sent to their windows, while the test's thread
// sits in the modal loop as the player's would. Nothing here needs the
// foreground or synthetic input, which Windows gives to the foreground
// window only, whoever asks. Only windows of the test's own thread, where
// the plug-in's menu and dialog run, are looked at: on a user's desktop a
// menu or dialog of another program's (Explorer's, say) has the same class.
#ifndef ZOLMIRAK_TESTS_MODAL_DRIVER_H
#define ZOLMIRAK_TESTS_MODAL_DRIVER_H

#include "window_classes.h"

#include <windows.h>

#include <functional>

// Runs helper on a new thread while modal runs on this one, then waits for
// the helper to finish.
void runAlongside(const std::function<void()> &helper, const std::function<void()> &modal);

// The first visible top-level window of the test's thread of that class
// (and title, if given), or NULL.
HWND ownWindow(const char *className, const char *title);

// The same, waited for; NULL after timeoutMs.
HWND waitForWindow(const char *className, const char *title, unsigned timeoutMs = 10000);

// The test's thread's pop-up menu once its loop runs (the thread is in menu
// mode, so keys posted to it are the loop's to read); NULL after timeoutMs.
HWND waitForMenuLoop(unsigned timeoutMs = 10000);

// Waits until window is hidden or gone; false after timeoutMs.
bool waitUntilClosed(HWND window, unsigned timeoutMs = 10000);

// How many visible top-level windows of the test's thread of that class
// (and title) there are.
int countVisibleWindows(const char *className, const char *title);

// Waits until no visible window of that class is left; false after timeoutMs.
bool waitForNoWindow(const char *className, const char *title, unsigned timeoutMs = 10000);

// Whether a visible window of that class (and title) opens within
// timeoutMs; one that does is closed with Esc.
bool closesIfItOpens(const char *className, const char *title, unsigned timeoutMs);

// A key pressed and released on window, posted to it as the keyboard's
// messages are: the modal loop of a menu or dialog takes it from there.
void pressKey(HWND window, WORD virtualKey);

// What a click on the dialog's button id does, without the mouse: an auto
// check box changes its state, then the dialog gets BN_CLICKED. BM_CLICK
// goes through the button's own mouse handling instead, which its
// documentation says may fail for a dialog that is not active, as the
// plug-in's is not while another program is in front.
void clickDialogButton(HWND dialog, int id);

#endif
