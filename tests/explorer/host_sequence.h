// A sequence of what a host may do to the plug-in, made from a seed: the
// same seed gives the same sequence on every machine.
#ifndef ZOLMIRAK_TESTS_EXPLORER_HOST_SEQUENCE_H
#define ZOLMIRAK_TESTS_EXPLORER_HOST_SEQUENCE_H

#include <cstdint>
#include <string>
#include <vector>

enum ActionKind {
    ACT_LOAD,            // LoadLibrary, the record asked for and filled for the current window,
                         // its hDllInstance as the plan's instance says
    ACT_FREE,            // FreeLibrary, after quit as hosts do, or whenever it comes
    ACT_INIT,            // the record's init
    ACT_QUIT,            // the record's quit, with init inside quit's shell call or not
    ACT_CONFIG,          // the record's config, with the dialog worked as the plan says
    ACT_SET_PARENT,      // the record's hwndParent set to the current window
    ACT_NEW_WINDOW,      // a new main window (ANSI or Unicode) becomes the current one, and
                         // the record may name it, as ACT_SET_PARENT
    ACT_DESTROY_WINDOW,  // DestroyWindow of the current window
    ACT_SUBCLASS_ON,     // another plug-in subclasses the current window, one that may
                         // answer registered messages itself
    ACT_SUBCLASS_OFF,    // and takes its subclass down, whatever came after it
    ACT_LEFT_PRESS,      // the icon's left press on the current window
    ACT_RIGHT_PRESS,     // the icon's right press (or its keyboard's), the menu worked as planned
    ACT_COMMAND,         // a WM_COMMAND with one of COMMAND_IDS, from a menu or a control
    ACT_TASKBAR_CREATED, // the shell lost every icon and says so
    ACT_FOREGROUND_ELSEWHERE, // another window comes to the front
    ACT_TITLE,                // what the host answers for the title from now on
    ACT_SECOND_COPY,          // a second copy of the DLL inits on the record's window, the icon
                              // is pressed, and the copy quits and is freed
    ACT_RELOAD,               // the host quits, frees the module, destroys its main window, makes
                              // a new one and loads and inits the module for it (as ACT_LOAD);
                              // or leaves the quit out, or keeps the old window alive
    ACT_END_SESSION,          // the user logs off: WM_QUERYENDSESSION, then WM_ENDSESSION
    ACT_SHELL_REFUSES,        // the shell refuses the next add, and its taskbar is made anew; the
                              // host waits for the retry as the plan says
    ACT_END_WITH_CHILD,       // the current window is destroyed, and the host quits at its child's
                              // WM_DESTROY, between the window's own and its WM_NCDESTROY, and
                              // may free the plug-in there too
    ACT_STORE,                // the settings entry written meanwhile, by the user or another
                              // program, as one of STORED_ENTRIES
    ACT_KIND_COUNT
};

// What the generator makes of each kind: its name, how often it comes, and
// how many variants of it variantOf tells apart. One row per kind, in the
// order of ActionKind, which the compiler checks. A kind of weight 0 is
// never drawn: only the fixed sequences (fixed_sequences.h) take it, since
// a weight added to the table would change the sequence of every seed, the
// seeds that find the faults put back among them.
struct KindInfo {
    ActionKind kind;
    const char *name;
    uint32_t weight;
    uint32_t variants;
};
extern const KindInfo KINDS[ACT_KIND_COUNT];

// How the host waits for the retry of a refused icon: its loop takes all
// of its thread's messages, or only its main window's (PeekMessage with
// that window), or it destroys the window first.
enum RefusalWait { WAIT_ALL_MESSAGES, WAIT_WINDOW_MESSAGES, WAIT_WINDOW_DESTROYED, REFUSAL_WAITS };

// What a right press's menu gets: an item chosen (0 to 2), Esc, or icon
// events and a command sent inside it, then Esc.
const unsigned MENU_PLANS = 5;
const unsigned MENU_DISMISSED = 3;
const unsigned MENU_EVENTS_INSIDE = 4;

// What a title step answers from then on.
enum TitleKind {
    TITLE_SHORT,
    TITLE_LONG,
    TITLE_NULL,
    TITLE_SMALL_NUMBER,
    TITLE_HIGH_NUMBER,  // at or above 65536, where nothing is mapped
    TITLE_RESERVED,     // reserved memory, not committed
    TITLE_UNTERMINATED, // text without a terminator before a page that cannot be read
    TITLE_HUGE,         // up to 4 KiB, its one hyphen anywhere, past 2,048 bytes too
    TITLE_KINDS
};

// What the host answers for the settings file's path: the path, or a
// number or an address that cannot be read, as a TitleKind's answer.
enum IniKind { INI_PATH, INI_SMALL_NUMBER, INI_HIGH_NUMBER, INI_RESERVED, INI_KINDS };

extern const unsigned short COMMAND_IDS[6];

// The settings entries a host starts with or writes: none, "0", "1", "5".
extern const char *const STORED_ENTRIES[4];

struct Action {
    ActionKind kind;
    uint32_t arg;    // the kind's own choice
    uint32_t quitAt; // 0, or: quit and free the plug-in at the host's Nth message in this step
    uint32_t seed;   // for the bytes of a title
};

struct Sequence {
    uint32_t seed;
    std::string storedBefore; // the settings file's entry at the start; empty: none
    bool oneBuffer;           // the host copies each text answer into one buffer
    IniKind ini;
    std::vector<Action> actions;
};

// A small, fast generator whose output is the same everywhere.
struct SplitMix {
    uint64_t state;
    uint32_t next();
    uint32_t below(uint32_t bound) {
        return next() % bound;
    }
};

Sequence generateSequence(uint32_t seed);

// A title of that kind for the host to answer with; for the kinds that are
// no text, the number in *answer instead (0 for memory that the driver has).
std::string titleFor(const Action &action, uintptr_t *answer);

// A number at or above 65536 that is no readable address in any process.
uintptr_t highNumber(uint32_t seed);

// 0, or: the host calls init at its Nth message in this step; 0 where it
// quits at that message. Taken from the action's seed, so that adding it
// changed no sequence's other choices.
uint32_t initAtOf(const Action &action);

// 0, or: the host destroys the window that gets its Nth message in this
// step, as a player that closes does; 0 where it quits or inits at that
// message.
uint32_t destroyAtOf(const Action &action);

// What an action's arg chooses for its kind, decoded once from its
// variant: what the run counts is what the driver does and the
// description says. Only the fields of the action's kind mean anything.
struct StepPlan {
    uint32_t variant;        // below KINDS[kind].variants
    unsigned instance;       // load, reload: hDllInstance the module, null or the host's (0 to 2)
    bool whenever;           // free: whether or not the host quit
    bool initInside;         // quit: init inside quit's shell call
    unsigned clicks;         // config: clicks on the box (0 to 3),
    bool enter;              // then Enter, or Esc,
    bool pressInside;        // and a left press inside the dialog
    bool unicode;            // new main window: a Unicode one,
    bool named;              // which the record names
    bool swallows;           // subclass on top: it answers registered messages itself
    unsigned menuPlan;       // right press: below MENU_PLANS,
    bool contextMenu;        // the keyboard's WM_CONTEXTMENU, not WM_RBUTTONDOWN
    unsigned command;        // command: its index in COMMAND_IDS,
    bool fromControl;        // a control's notification
    TitleKind title;         // title
    bool withoutQuit;        // reload: no quit before the free,
    bool keepsOld;           // and the old window kept alive
    RefusalWait refusalWait; // the shell refuses an add
    bool freeing;            // the window's end with a child: it frees the plug-in too
    unsigned entry;          // store: its index in STORED_ENTRIES
};
StepPlan planOf(const Action &action);

// Which of its kind's variants the action is, below KINDS[kind].variants.
uint32_t variantOf(const Action &action);

// How often each kind and each of its variants came in the sequences of a
// run, and each way of the host's that is not a step: the settings path's
// answer, a quit, an init or a window's end inside a step.
struct Coverage {
    unsigned variants[ACT_KIND_COUNT][16] = {};
    unsigned iniKinds[INI_KINDS] = {};
    unsigned oneBuffer[2] = {};
    unsigned quitInside = 0;
    unsigned initInside = 0;
    unsigned destroyInside = 0;

    void count(const Sequence &sequence);
    // One line per kind; and what never came, or an empty text.
    std::string report() const;
    std::string gaps() const;
};

std::string describe(const Action &action);

// The sequence's host: the settings entry it starts with and how it answers.
std::string describeHost(const Sequence &sequence);

#endif
