#include "fixed_sequences.h"

namespace {

// A seed that puts no quit, init or window's end at any of the step's
// messages (initAtOf, destroyAtOf).
const uint32_t NOTHING_INSIDE = 0x10001;

// The step of that kind and variant, as planOf decodes it.
Action step(ActionKind kind, uint32_t variant = 0) {
    return {kind, variant, 0, NOTHING_INSIDE};
}

// The variants that the sequences take, as planOf decodes them.
enum : uint32_t {
    NAMED_ANSI_WINDOW = 2,
    RELOAD_WITHOUT_QUIT = 3,
    RELOAD_WITHOUT_QUIT_OLD_KEPT = 9,
    ENTRY_REMOVED = 0,
    ENTRY_0 = 1,
    ENTRY_1 = 2,
    ENTRY_5 = 3,
};

// A host that starts as players do, with the entry given, a load and an
// init, takes the steps, and presses the icon at the end, where the search
// must open only if the plug-in serves the current window and hears it.
FixedSequence startedThen(const char *name, const char *storedBefore, std::vector<Action> steps) {
    Sequence sequence{0, storedBefore, false, INI_PATH, {step(ACT_LOAD), step(ACT_INIT)}};
    sequence.actions.insert(sequence.actions.end(), steps.begin(), steps.end());
    sequence.actions.push_back(step(ACT_LEFT_PRESS));
    return {name, sequence};
}

} // namespace

const std::vector<FixedSequence> &fixedSequences() {
    static const std::vector<FixedSequence> sequences = {
        startedThen("init twice", "1", {step(ACT_INIT)}),
        startedThen("quit twice", "1", {step(ACT_QUIT), step(ACT_QUIT)}),
        {"quit before init",
         {0, "1", false, INI_PATH, {step(ACT_LOAD), step(ACT_QUIT), step(ACT_LEFT_PRESS)}}},
        startedThen("config after quit", "1", {step(ACT_QUIT), step(ACT_CONFIG)}),
        startedThen("init after quit reads the setting again", "0",
                    {step(ACT_QUIT), step(ACT_STORE, ENTRY_1), step(ACT_INIT)}),
        startedThen("init after quit reads the setting switched off meanwhile", "1",
                    {step(ACT_QUIT), step(ACT_STORE, ENTRY_0), step(ACT_INIT)}),
        startedThen("init after quit without an entry, then with one of 5", "1",
                    {step(ACT_QUIT), step(ACT_STORE, ENTRY_REMOVED), step(ACT_INIT), step(ACT_QUIT),
                     step(ACT_STORE, ENTRY_5), step(ACT_INIT)}),
        startedThen("init after quit below another subclass", "1",
                    {step(ACT_SUBCLASS_ON), step(ACT_QUIT), step(ACT_INIT)}),
        startedThen(
            "quit after the main window is gone, then a reload for a new one", "1",
            {step(ACT_DESTROY_WINDOW), step(ACT_QUIT), step(ACT_RELOAD, RELOAD_WITHOUT_QUIT)}),
        startedThen("init again for another window", "1",
                    {step(ACT_NEW_WINDOW, NAMED_ANSI_WINDOW), step(ACT_INIT)}),
        startedThen("a hook kept below another subclass, its window destroyed, then a reload for "
                    "a new one",
                    "1",
                    {step(ACT_SUBCLASS_ON), step(ACT_QUIT), step(ACT_DESTROY_WINDOW),
                     step(ACT_RELOAD, RELOAD_WITHOUT_QUIT)}),
        // A player that frees the plug-in without quit: the module holds
        // itself, and an init for a new main window starts on it once the old
        // one has ended, its setting saved; while the old one lives, the
        // plug-in serves that one.
        startedThen("freed without quit, its window destroyed, then a reload for a new one", "1",
                    {step(ACT_DESTROY_WINDOW), step(ACT_RELOAD, RELOAD_WITHOUT_QUIT)}),
        startedThen("freed without quit, its window alive, then a reload for a new one", "1",
                    {step(ACT_RELOAD, RELOAD_WITHOUT_QUIT_OLD_KEPT)}),
        // The hook is cut out of the chain, and init cannot tell that from a
        // hook below a subclass that passes on only what it knows: it does not
        // subclass the window again, and so hears nothing from it.
        {"init again after a subclass below the hook took itself down",
         {0,
          "1",
          false,
          INI_PATH,
          {step(ACT_SUBCLASS_ON), step(ACT_LOAD), step(ACT_INIT), step(ACT_SUBCLASS_OFF),
           step(ACT_QUIT), step(ACT_INIT), step(ACT_LEFT_PRESS)}}},
    };
    return sequences;
}
