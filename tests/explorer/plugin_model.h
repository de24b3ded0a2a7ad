// What the plug-in promises a host, as a small state machine that the
// explorer's driver keeps beside the real DLL: from what the host did, what
// the plug-in must show, open, store and keep loaded. Nothing of Windows.
#ifndef ZOLMIRAK_TESTS_EXPLORER_PLUGIN_MODEL_H
#define ZOLMIRAK_TESTS_EXPLORER_PLUGIN_MODEL_H

#include <string>
#include <vector>

// Who sits at a place in a window's chain of procedures.
enum Procedure { PROC_HOST, PROC_HOOK, PROC_OTHER };

struct WindowModel {
    bool alive = true;
    Procedure top = PROC_HOST;        // the window's procedure now
    bool otherOn = false;             // the other plug-in's subclass is on it
    bool otherSwallows = false;       // and answers registered messages itself
    Procedure belowOther = PROC_HOST; // what that subclass passes messages to
    bool icon = false;                // the plug-in's icon is in the tray for it
};

// The settings files the plug-in may write: the host's, and the fallback
// for a host that names none (its window is gone when init asks).
enum SettingsFile { FILE_HOSTS, FILE_FALLBACK };

struct PluginModel {
    std::vector<WindowModel> windows;
    // The host's side.
    bool loaded = false;   // the host holds the module
    int recordParent = -1; // the window that the record names
    // The plug-in's side.
    bool starting = false; // inside init
    bool running = false;
    int enabled = 0;
    int served = -1; // the window init started on
    int hooked = -1; // the window whose chain holds the hook
    Procedure belowHook = PROC_HOST;
    SettingsFile settingsFile = FILE_HOSTS;
    std::string stored[2];     // each file's entry; empty: none
    bool mayBePinned = false;  // a quit came while the module could not be freed
    bool ownReference = false; // the module holds itself: its hook went into a chain since
                               // the last init or quit that found it in none
    int nested = 0;            // icon events or commands being handled further up

    bool alive(int w) const {
        return w >= 0 && w < int(windows.size()) && windows[w].alive;
    }
    // Whether a message sent to window w passes through the hook; through
    // the other plug-in's subclass.
    bool hookReached(int w) const;
    bool otherReached(int w) const;
    // The same for a registered message (0xC000 and up), which a subclass
    // that swallows them keeps from what is below it; and whether one
    // reaches the host's procedure.
    bool hookReachedByRegistered(int w) const;
    bool hostReachedByRegistered(int w) const;
    // Whether an icon event or command sent to w makes the plug-in act.
    bool acts(int w) const;

    // What the host does.
    // A settings file's entry as the run finds it, or as it is written
    // meanwhile: the plug-in reads it only as it inits.
    void entryWritten(SettingsFile file, const std::string &entry);
    int newWindow();            // the index of the new window
    void hostLoads(int parent); // with the record naming parent
    void hostNames(int parent);
    void hostFrees();
    // An icon event or command is handled further up until it ends.
    void nestedBegins();
    void nestedEnds();

    // What the plug-in is told. An init begins a run only where none runs
    // for a window that lives, none is under way, and no quit is (an init
    // inside quit's shell call changes nothing).
    bool initBegins(bool insideQuit) const;
    void beginInit(bool hostNamesItsFile);
    void stopRun();
    void endInit(); // a quit inside has already been told
    void quit(bool insideAMessage);
    void click(bool checked);
    void taskbarCreated(int w); // the shell lost w's icon and says so at w
    void subclassOn(int w, bool swallows);
    void subclassOff(int w);
    void destroyWindow(int w);
    // The host freed the module and Windows unloaded it: its state is gone.
    void unloaded();
    // Whether the hook sits in a live window's chain, so that the module
    // may not be unloaded.
    bool chainHoldsHook() const;
};

#endif
