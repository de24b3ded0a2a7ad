// The state of one host sequence's run, which the parts of its driver share,
// and what each part offers the others: the host's side (its main windows and
// the messages they get), the plug-in's loading and calls, and the menus and
// dialogs that it opens. The steps themselves are in sequence_run.cpp.
#ifndef ZOLMIRAK_TESTS_EXPLORER_EXPLORER_RUN_H
#define ZOLMIRAK_TESTS_EXPLORER_EXPLORER_RUN_H

#include "host_sequence.h"
#include "plugin_model.h"
#include "search_watch.h"
#include "test_host.h"
#include "unreadable_memory.h"

#include <string>
#include <vector>

// The plug-in's DLL, and the second copy of it under another name.
struct PluginFiles {
    std::wstring dllPath;
    std::wstring dllName;
    std::wstring secondCopyPath;
};

// What the host's answers need beyond its script.
struct HostAnswers {
    const Sequence *sequence = nullptr;
    UnreadableMemory unreadable;
    std::string iniPath;        // the host's settings file, which the plug-in may be told
    std::string fallbackEntry;  // the Windows folder's winamp.ini's entry, as the run found it
    std::string systemIniEntry; // and win.ini's, which no run may change
};

// The step under way.
struct StepState {
    const Action *action = nullptr;
    size_t index = 0;
    unsigned messages = 0; // the host's, counted for the quit and init inside them
};

// The host's quit and init inside one of its messages.
struct Injection {
    bool quitInjected = false;
    bool armed = false;           // only while the step's action runs
    bool initInsideQuit = false;  // armed by a quit step that calls init inside it
    bool insideQuit = false;      // a quit is under way, which the model has already told
    bool windowDestroyed = false; // the host destroyed a window inside the step

    // The host quit or destroyed its window inside the step, which may cut
    // short what the step would have shown.
    bool cutShort() const {
        return quitInjected || windowDestroyed;
    }
};

// The menus and dialogs that opened, and how they were worked.
struct ModalState {
    bool menuAllowed = false;
    int menusOpened = 0;
    int menusWorked = 0;
    DWORD menuSince = 0;
    unsigned short menuChoice = 0;
    int hostCommands = 0; // WM_COMMANDs without a serial: the menu's choices
    HWND dialogWorked = nullptr;
    DWORD dialogSince = 0;
    bool dialogSeen = false;
};

struct Run {
    PluginModel model;         // what the plug-in must have done by now
    TestHost host;             // the player: its answers, its newest window, the module it loaded
    std::vector<HWND> windows; // all its main windows, as the model numbers them
    int current = -1;
    UINT taskbarCreated = 0;
    PluginFiles files;
    HostAnswers answers;
    StepState step;
    Injection injection;
    SearchWatch search;
    ModalState modal;
};

extern Run run;

// Keeps the first broken promise, with the step it broke in.
void fail(const std::string &what);
// The same for a check's text, which is empty where nothing broke.
void failIfAny(const std::string &what);

// The host's side (explorer_host.cpp).
void startHost(const Sequence &sequence);
void newWindow(bool unicode);
void destroyWindow(int w);
HWND currentHwnd();
void setTitle(const Action &action);
// Sends window w a message with a serial number and checks that it reached
// the host's procedure, and the other plug-in's while it is in the chain,
// exactly once, and that the host's answer came back.
void sendTagged(int w, UINT message, WPARAM wParam, LPARAM lParam);
void subclassOn(bool swallows);
void subclassOff();

// The plug-in (explorer_plugin.cpp).
void load();
void setParent();
void init();
void quit(bool initInside);
void freeModule();
void reload(bool withQuit, bool keepOld);
bool moduleLoaded();
void noteUnload();
// The host quits and frees the plug-in inside the message it got; or it
// calls init there.
void injectQuit();
void injectInit();
// Catches the shell calls of the plug-in, or of its second copy.
bool catchCallsOf(HMODULE module);

// The plug-in's menus and dialogs (explorer_modal.cpp): a thread timer works
// each as it opens.
void startWorkingModals();
void onMenuOpening();

#endif
