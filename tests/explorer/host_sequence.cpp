/*
 * Turns a seed into a sequence of host actions and puts each action into words. One SplitMix goes
 * by reference through all the draws of generateSequence, so their order and number are part of
 * the result: one draw more or less shifts those that follow. An action holds raw numbers, read
 * later by remainders and bits, and describe must read them just as the code that performs the
 * step does. titleFor and initAtOf work from the action's own seed, so a repeated call gives the
 * same answer and leaves the sequence's generator alone.
 */
#include "host_sequence.h"

#include "search_commands.h"

// The first three stand in menu order, since workMenu takes COMMAND_IDS[plan] as the choice for
// plans 0 to 2. The length 6 is also the divisor of arg in describe.
const unsigned short COMMAND_IDS[6] = {
    ID_OFFICIAL_SITE,
    ID_OFFICIAL_SITE_ON_GOOGLE,
    ID_ALL_GOOGLE,
    40001, // a command of the host's own: its Exit
    ID_OFFICIAL_SITE - 1,
    ID_ALL_GOOGLE + 1,
};

namespace {

// How often each kind comes, in ACT_ order: the presses and the calls of
// init and quit most, the rarer host faults less.
const uint32_t KIND_WEIGHTS[ACT_KIND_COUNT] = {4, 4,  8, 7, 5, 4, 4, 3, 7,
                                               6, 10, 9, 6, 3, 5, 5, 3, 3};

// Indexed by ActionKind, so the names must keep the enum's order.
const char *const KIND_NAMES[ACT_KIND_COUNT] = {"load",
                                                "free",
                                                "init",
                                                "quit",
                                                "config",
                                                "set hwndParent",
                                                "new main window",
                                                "destroy window",
                                                "subclass on top",
                                                "subclass off",
                                                "left press",
                                                "right press",
                                                "command",
                                                "TaskbarCreated",
                                                "another window in front",
                                                "title",
                                                "a second copy",
                                                "reload for a new main window",
                                                "log off"};

const char *const STORED_CHOICES[] = {"", "0", "1", "5"};

ActionKind randomKind(SplitMix &random) {
    uint32_t total = 0;
    for (uint32_t weight : KIND_WEIGHTS) {
        total += weight;
    }
    // The loop takes each weight off pick until pick falls inside one. With pick 10, load's 4 and
    // free's 4 leave 2, which is below init's 8, so init is chosen. As pick starts below total,
    // the loop always returns.
    uint32_t pick = random.below(total);
    for (int kind = 0; kind < ACT_KIND_COUNT; ++kind) {
        if (pick < KIND_WEIGHTS[kind]) {
            return ActionKind(kind);
        }
        pick -= KIND_WEIGHTS[kind];
    }
    return ACT_LEFT_PRESS;
}

// A quarter of the steps quit and free the plug-in inside themselves, mostly
// at one of their first few messages.
uint32_t randomQuitAt(SplitMix &random) {
    if (random.below(4) != 0) {
        return 0;
    }
    // Counted from 1, as 0 means no quit. Two times in three the result is 1 to 4, otherwise 1 to
    // 16.
    return 1 + (random.below(3) == 0 ? random.below(16) : random.below(4));
}

Action randomAction(SplitMix &random, ActionKind kind) {
    Action action;
    action.kind = kind;
    // Separate statements fix the order of the draws: arg, then quitAt's one or three, then seed.
    action.arg = random.next();
    action.quitAt = randomQuitAt(random);
    action.seed = random.next();
    return action;
}

} // namespace

uint32_t SplitMix::next() {
    // The state moves by an odd constant modulo 2^64, so it takes every 64-bit value before it
    // repeats. The steps below mix a copy of it, and bits 16 to 47 of that are the result.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

// Every sequence starts as a host does, with a load and an init, in a
// third of them after another plug-in that subclassed the window first;
// what follows is free.
Sequence generateSequence(uint32_t seed) {
    SplitMix random = {seed};
    Sequence sequence;
    sequence.seed = seed;
    sequence.storedBefore = STORED_CHOICES[random.below(4)];
    sequence.oneBuffer = random.below(3) == 0;
    // The second draw can give INI_PATH too, so the path is answered in about 5 of 8 sequences and
    // each other kind in about 1 of 8.
    sequence.ini = random.below(2) == 0 ? INI_PATH : IniKind(random.below(INI_KINDS));
    if (random.below(3) == 0) {
        sequence.actions.push_back(randomAction(random, ACT_SUBCLASS_ON));
    }
    sequence.actions.push_back(randomAction(random, ACT_LOAD));
    sequence.actions.push_back(randomAction(random, ACT_INIT));
    // 2 to 23 free steps, so a sequence has 4 to 26 actions in all.
    const uint32_t length = 2 + random.below(22);
    for (uint32_t i = 0; i < length; ++i) {
        sequence.actions.push_back(randomAction(random, randomKind(random)));
    }
    return sequence;
}

// Windows-1251 bytes, each but zero, mostly around an "Artist - Song"
// hyphen; a long one grows past what the URL holds.
std::string titleFor(const Action &action, uintptr_t *answer) {
    SplitMix random = {action.seed};
    *answer = 0;
    // The first three kinds leave *answer at 0, so a caller must tell them apart by the kind.
    switch (action.arg % TITLE_KINDS) {
    case TITLE_NULL:
    case TITLE_RESERVED:
    case TITLE_UNTERMINATED:
        return "";
    case TITLE_SMALL_NUMBER:
        *answer = 1 + random.below(0xFFFF);
        return "";
    case TITLE_HIGH_NUMBER:
        *answer = highNumber(random.next());
        return "";
    }
    // 0 to 39 bytes, or 200 to 1999 for a long title, before the hyphen's three are added.
    const uint32_t length =
        action.arg % TITLE_KINDS == TITLE_LONG ? 200 + random.below(1800) : random.below(40);
    std::string title;
    for (uint32_t i = 0; i < length; ++i) {
        // From 1 to 255, as a zero byte would end the text early for a reader of a C string.
        title += char(1 + random.below(255));
    }
    if (random.below(3) != 0) {
        // A length of 30 puts the hyphen after byte 10; a length of 0 gives the hyphen alone.
        title.insert(length / 3, " - ");
    }
    return title;
}

// Above the 2 GB of a 32-bit process's own memory, or in its last 64 KB,
// which Windows never maps.
uintptr_t highNumber(uint32_t seed) {
    static const uintptr_t numbers[] = {0xFFFFFFFF, 0xFFFF0000, 0x80000000, 0xFFFFFFF0};
    return numbers[seed % 4];
}

uint32_t initAtOf(const Action &action) {
    // One seed in eight has its low three bits clear and gets an init. The message number comes
    // from bits 8 to 10, which that test leaves free: seed 0x500 gives 1 + 5 = 6, seed 0x501 gives
    // 0.
    return action.seed % 8 == 0 ? 1 + (action.seed >> 8) % 8 : 0;
}

std::string describe(const Action &action) {
    static const char *const titleKinds[] = {
        "short",
        "long",
        "null",
        "a small number",
        "a high number",
        "reserved memory",
        "text without a terminator before a page that cannot be read"};
    static const char *const instances[] = {"", ", hDllInstance null",
                                            ", hDllInstance the host's module"};
    static const char *const menuPlans[] = {"choose item 1", "choose item 2", "choose item 3",
                                            "Esc", "icon events inside, then Esc"};
    std::string text = KIND_NAMES[action.kind];
    switch (action.kind) {
    case ACT_NEW_WINDOW:
        text += action.arg % 2 ? " (Unicode" : " (ANSI";
        text += action.arg & 2 ? ", named in the record)" : ")";
        break;
    case ACT_RIGHT_PRESS:
        text += std::string(" (menu: ") + menuPlans[action.arg % MENU_PLANS] + ")";
        break;
    case ACT_COMMAND:
        // The remainder and the bit come from the same number: arg 8 gives COMMAND_IDS[2] from a
        // control.
        text += " " + std::to_string(COMMAND_IDS[action.arg % 6]) +
                (action.arg & 8 ? " from a control" : "");
        break;
    case ACT_LOAD:
    case ACT_RELOAD:
        text += instances[action.arg % 3];
        break;
    case ACT_QUIT:
        text += action.arg % 2 ? " (init inside its shell call)" : "";
        break;
    case ACT_SUBCLASS_ON:
        text += action.arg % 2 ? " (answers registered messages itself)" : "";
        break;
    case ACT_CONFIG:
        // Read as in workDialog: arg 13 is one click, then Enter, with a left press inside.
        text += " (" + std::to_string(action.arg % 4) + " clicks, then " +
                (action.arg & 4 ? "Enter" : "Esc") +
                (action.arg & 8 ? ", a left press inside" : "") + ")";
        break;
    case ACT_TITLE:
        text += std::string(" (") + titleKinds[action.arg % TITLE_KINDS] + ")";
        break;
    default:
        break;
    }
    if (action.quitAt != 0) {
        text += ", quit and free at the host's message " + std::to_string(action.quitAt);
    }
    // Where both fall on one message the quit takes its place, so no init is told.
    if (initAtOf(action) != 0 && initAtOf(action) != action.quitAt) {
        text += ", init at the host's message " + std::to_string(initAtOf(action));
    }
    return text;
}

std::string describeHost(const Sequence &sequence) {
    // In IniKind's order, as sequence.ini is the index.
    static const char *const iniKinds[] = {"its path", "a small number", "a high number",
                                           "reserved memory"};
    return "settings entry \"" + sequence.storedBefore + "\", the settings file's path " +
           "answered with " + iniKinds[sequence.ini] +
           (sequence.oneBuffer ? ", each text answer from one buffer" : "");
}
