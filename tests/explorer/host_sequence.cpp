/*
 * Turns a 32-bit seed into a script of host steps, and decodes, counts and describes such scripts.
 * The generator draws raw numbers for each step from one random stream; the meaning of a step's
 * arg comes later, when planOf reduces it to a variant and splits that into fields. Titles, the
 * coverage counts and the descriptions go through the same decoding, so they agree on what a step
 * is. Quits inside a step are drawn with it, while inits and window ends inside it are computed
 * from its seed. The order of the tables and of the draws is part of the result: changing either
 * gives existing seeds other sequences.
 */
#include "host_sequence.h"

#include "search_commands.h"

// The presses and the calls of init and quit come most, the rarer host
// faults less, and a shell's refusal, which waits a second for the retry,
// least.
constexpr KindInfo KINDS[ACT_KIND_COUNT] = {
    {ACT_LOAD, "load", 4, 3},
    {ACT_FREE, "free", 4, 2},
    {ACT_INIT, "init", 8, 1},
    {ACT_QUIT, "quit", 7, 2},
    {ACT_CONFIG, "config", 5, 16},
    {ACT_SET_PARENT, "set hwndParent", 4, 1},
    {ACT_NEW_WINDOW, "new main window", 4, 4},
    {ACT_DESTROY_WINDOW, "destroy window", 3, 1},
    {ACT_SUBCLASS_ON, "subclass on top", 7, 2},
    {ACT_SUBCLASS_OFF, "subclass off", 6, 1},
    {ACT_LEFT_PRESS, "left press", 10, 1},
    {ACT_RIGHT_PRESS, "right press", 9, 2 * MENU_PLANS},
    {ACT_COMMAND, "command", 6, 12},
    {ACT_TASKBAR_CREATED, "TaskbarCreated", 3, 1},
    {ACT_FOREGROUND_ELSEWHERE, "another window in front", 5, 1},
    {ACT_TITLE, "title", 7, TITLE_KINDS},
    {ACT_SECOND_COPY, "a second copy", 3, 1},
    {ACT_RELOAD, "reload for a new main window", 3, 12},
    {ACT_END_SESSION, "log off", 3, 1},
    {ACT_SHELL_REFUSES, "the shell refuses an add", 2, REFUSAL_WAITS},
    {ACT_END_WITH_CHILD, "the window's end, a child of it quitting", 3, 2},
    {ACT_STORE, "the settings entry written", 0, 4},
};

// A kind without its row would have a row of zeros here.
constexpr bool rowsInKindOrder() {
    // KINDS is indexed by the kind itself, so a row out of place would give a step another kind's
    // name and variant count. Zero variants would make variantFromArg divide by zero, and more
    // than 16 would run past a row of Coverage's counters.
    for (int i = 0; i < ACT_KIND_COUNT; ++i) {
        if (KINDS[i].kind != ActionKind(i) || KINDS[i].variants == 0 || KINDS[i].variants > 16) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInKindOrder(), "one row for each kind, in the order of ActionKind");

// A command step stores an index into this table, not the id, so reordering the entries changes
// what existing seeds send. The last two lie just below ID_OFFICIAL_SITE and just above
// ID_ALL_GOOGLE.
const unsigned short COMMAND_IDS[6] = {
    ID_OFFICIAL_SITE,
    ID_OFFICIAL_SITE_ON_GOOGLE,
    ID_ALL_GOOGLE,
    40001, // a command of the host's own: its Exit
    ID_OFFICIAL_SITE - 1,
    ID_ALL_GOOGLE + 1,
};

// The index is the variant of a store step, and the fixed sequences name it by number: their
// ENTRY_5 is 3, the "5" here. A new entry also needs a new variant count in KINDS.
const char *const STORED_ENTRIES[4] = {"", "0", "1", "5"};

namespace {

// A weighted draw: the weights lie end to end, and the pick falls into one kind's stretch. With a
// pick of 9, load takes 4 off and leaves 5, free takes 4 off and leaves 1, and 1 is below init's
// 8, so init comes. A weight of 0 can never match, as no unsigned pick is below it.
ActionKind randomKind(SplitMix &random) {
    uint32_t total = 0;
    for (const KindInfo &kind : KINDS) {
        total += kind.weight;
    }
    uint32_t pick = random.below(total);
    for (const KindInfo &kind : KINDS) {
        if (pick < kind.weight) {
            return kind.kind;
        }
        pick -= kind.weight;
    }
    // Not reached: the pick is below the sum of the weights, so one of the rows has already
    // matched. The function still needs a value to return here.
    return ACT_LEFT_PRESS;
}

// A quarter of the steps quit and free the plug-in inside themselves, mostly
// at one of their first few messages.
uint32_t randomQuitAt(SplitMix &random) {
    // Three draws in four end here with 0, no quit. Of the rest, a third spread over messages 1 to
    // 16 and the others over 1 to 4; counting from 1 keeps 0 free to mean none.
    if (random.below(4) != 0) {
        return 0;
    }
    return 1 + (random.below(3) == 0 ? random.below(16) : random.below(4));
}

// The draws are separate statements because their order decides the sequence. randomQuitAt takes
// one number from the stream when it gives 0 and three otherwise, so a change in it shifts all
// that is drawn afterwards.
Action randomAction(SplitMix &random, ActionKind kind) {
    Action action;
    action.kind = kind;
    action.arg = random.next();
    action.quitAt = randomQuitAt(random);
    action.seed = random.next();
    return action;
}

} // namespace

// The state moves by a fixed odd step and the output is mixed from it, so equal states give equal
// streams. Unsigned arithmetic wraps the same way everywhere, and bits 16 to 47 of the mixed word
// are returned.
uint32_t SplitMix::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

// Every sequence starts as a host does, with a load and an init, in a
// third of them after another plug-in that subclassed the window first,
// and in half of them with a title of its own, which every search until the
// next title step takes; what follows is free.
Sequence generateSequence(uint32_t seed) {
    SplitMix random = {seed};
    Sequence sequence;
    sequence.seed = seed;
    // From here on each draw depends on how many came before it. A draw added or removed in this
    // function changes the rest of the sequence for every seed, even where its own result goes
    // unused.
    sequence.storedBefore = STORED_ENTRIES[random.below(std::size(STORED_ENTRIES))];
    sequence.oneBuffer = random.below(3) == 0;
    // The real path comes in five of eight sequences: the half that take it outright, and a
    // quarter of the other half, whose draw includes INI_PATH too.
    sequence.ini = random.below(2) == 0 ? INI_PATH : IniKind(random.below(INI_KINDS));
    if (random.below(3) == 0) {
        sequence.actions.push_back(randomAction(random, ACT_SUBCLASS_ON));
    }
    if (random.below(2) == 0) {
        // Half of them huge: a title kind that no other step makes as often.
        Action title = randomAction(random, ACT_TITLE);
        if (random.below(2) == 0) {
            // Moves arg to a value whose remainder by TITLE_KINDS is TITLE_HUGE, which planOf then
            // decodes. An arg of 21 has remainder 5, gains 7 + 8 - 5 = 10 and becomes 31, and 31 %
            // 8 is 7. Wrapping past 32 bits does no harm, since 2^32 is a multiple of 8.
            title.arg += TITLE_HUGE + TITLE_KINDS - title.arg % TITLE_KINDS;
        }
        sequence.actions.push_back(title);
    }
    sequence.actions.push_back(randomAction(random, ACT_LOAD));
    sequence.actions.push_back(randomAction(random, ACT_INIT));
    // 2 to 23 free steps, so that a whole sequence has 4 to 27 with the opening ones.
    const uint32_t length = 2 + random.below(22);
    for (uint32_t i = 0; i < length; ++i) {
        // The kind is drawn before the step's own numbers, since an argument is evaluated before
        // the function's body runs.
        sequence.actions.push_back(randomAction(random, randomKind(random)));
    }
    return sequence;
}

// Windows-1251 bytes, each but zero, mostly around an "Artist - Song"
// hyphen; a long one grows past what the URL holds.
std::string titleFor(const Action &action, uintptr_t *answer) {
    // A generator of its own, started from the action's seed: the same action gives the same title
    // whenever it is asked for, and the sequence's stream is not touched.
    SplitMix random = {action.seed};
    *answer = 0;
    const TitleKind kind = planOf(action).title;
    switch (kind) {
    // These kinds leave *answer at 0 with an empty text, so the caller has to tell them apart by
    // the plan's title kind and supply the memory itself.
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
    default:
        break;
    }
    if (kind == TITLE_HUGE) {
        // No other hyphen, so that the one put in is the first; in half of
        // them past what a URL could hold.
        std::string title(2048 + random.below(1900), 'a');
        for (char &byte : title) {
            byte = char(1 + random.below(255));
            byte = byte == '-' ? 'a' : byte;
        }
        const uint32_t past = uint32_t(title.size()) - 2048;
        title.insert(random.below(2) ? 2048 + random.below(past) : random.below(2048), " - ");
        return title;
    }
    // 200 to 1999 bytes for a long title, 0 to 39 for a short one. Unlike the huge kind, these
    // bytes may include hyphens of their own, before or after the one put in below.
    const uint32_t length = kind == TITLE_LONG ? 200 + random.below(1800) : random.below(40);
    std::string title;
    for (uint32_t i = 0; i < length; ++i) {
        title += char(1 + random.below(255));
    }
    // Two thirds get the separator, a third of the way in: at byte 13 of 39. A length of 0 is
    // valid too, and the title is then the separator alone.
    if (random.below(3) != 0) {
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

// One seed in eight has an init, at message 1 to 8. Seed 0x300 is divisible by 8 and its bits from
// the eighth up give 3, so init comes at message 4; with quitAt also 4 the quit wins and this
// gives 0.
uint32_t initAtOf(const Action &action) {
    const uint32_t at = action.seed % 8 == 0 ? 1 + (action.seed >> 8) % 8 : 0;
    return at != action.quitAt ? at : 0;
}

// Uses the seed's upper half, so it is mostly independent of the init's choice. One value in
// twelve qualifies, and the message is again 1 to 8. Where messages coincide, quit goes before
// init and init before this, so one message never gets two of them.
uint32_t destroyAtOf(const Action &action) {
    const uint32_t at = (action.seed >> 16) % 12 == 0 ? 1 + (action.seed >> 20) % 8 : 0;
    return at != action.quitAt && at != initAtOf(action) ? at : 0;
}

// Each kind's variants are the product of what its plan decodes.
const uint32_t INSTANCES = 3;
// These tie the counts in KINDS to the divisions in planOf. A count too small would leave plans
// that no arg reaches, and one too large would give indexes past the tables that the plans point
// into. A kind that gains a choice needs its row, its decoding and its line here changed together.
static_assert(KINDS[ACT_LOAD].variants == INSTANCES);
static_assert(KINDS[ACT_RELOAD].variants == INSTANCES * 2 * 2);
static_assert(KINDS[ACT_CONFIG].variants == 4 * 2 * 2);
static_assert(KINDS[ACT_NEW_WINDOW].variants == 2 * 2);
static_assert(KINDS[ACT_RIGHT_PRESS].variants == MENU_PLANS * 2);
static_assert(KINDS[ACT_COMMAND].variants == std::size(COMMAND_IDS) * 2);
static_assert(KINDS[ACT_TITLE].variants == TITLE_KINDS);
static_assert(KINDS[ACT_SHELL_REFUSES].variants == REFUSAL_WAITS);
static_assert(KINDS[ACT_STORE].variants == std::size(STORED_ENTRIES));
static_assert(KINDS[ACT_FREE].variants == 2 && KINDS[ACT_QUIT].variants == 2 &&
              KINDS[ACT_SUBCLASS_ON].variants == 2 && KINDS[ACT_END_WITH_CHILD].variants == 2);

// A press's and a command's second choice is the arg's bit 3, as the
// sequences have had it since before they were counted.
uint32_t variantFromArg(const Action &action) {
    // In the default case an arg below the variant count is the variant itself, which lets the
    // fixed sequences write variants directly as args. For the two kinds with bit 3 that does not
    // hold: a right press with arg 13 gives 13 % 5 + 5 = 8, the keyboard's menu with plan 3.
    const uint32_t arg = action.arg;
    switch (action.kind) {
    case ACT_RIGHT_PRESS:
        return arg % MENU_PLANS + (arg & 8 ? MENU_PLANS : 0);
    case ACT_COMMAND:
        return arg % std::size(COMMAND_IDS) + (arg & 8 ? std::size(COMMAND_IDS) : 0);
    default:
        return arg % KINDS[action.kind].variants;
    }
}

StepPlan planOf(const Action &action) {
    const uint32_t v = variantFromArg(action);
    // Fields of other kinds stay zero, which for the enums is their first value; titleFor given a
    // step that is no title step would thus make a short title.
    StepPlan plan = {};
    plan.variant = v;
    const bool odd = v % 2 == 1;
    switch (action.kind) {
    case ACT_LOAD:
        plan.instance = v;
        break;
    case ACT_RELOAD:
        // The variant is a number in mixed base: instance, then quit or not, then the old window.
        // Variant 9 gives instance 0, 9 / 3 = 3, odd, so no quit, and 9 / 6 = 1, so the old window
        // is kept.
        plan.instance = v % INSTANCES;
        plan.withoutQuit = (v / INSTANCES) % 2 == 1;
        plan.keepsOld = v / (INSTANCES * 2) == 1;
        break;
    case ACT_FREE:
        plan.whenever = odd;
        break;
    case ACT_QUIT:
        plan.initInside = odd;
        break;
    case ACT_CONFIG:
        // The low two bits are the clicks, the next two the flags: 13 is one click, Enter, and a
        // press inside.
        plan.clicks = v % 4;
        plan.enter = (v & 4) != 0;
        plan.pressInside = (v & 8) != 0;
        break;
    case ACT_NEW_WINDOW:
        plan.unicode = odd;
        plan.named = (v & 2) != 0;
        break;
    case ACT_SUBCLASS_ON:
        plan.swallows = odd;
        break;
    case ACT_RIGHT_PRESS:
        plan.menuPlan = v % MENU_PLANS;
        plan.contextMenu = v >= MENU_PLANS;
        break;
    case ACT_COMMAND:
        plan.command = v % std::size(COMMAND_IDS);
        plan.fromControl = v >= std::size(COMMAND_IDS);
        break;
    case ACT_TITLE:
        plan.title = TitleKind(v);
        break;
    case ACT_SHELL_REFUSES:
        plan.refusalWait = RefusalWait(v);
        break;
    case ACT_END_WITH_CHILD:
        plan.freeing = odd;
        break;
    case ACT_STORE:
        plan.entry = v;
        break;
    default:
        break;
    }
    return plan;
}

uint32_t variantOf(const Action &action) {
    return planOf(action).variant;
}

// Counts what the sequences plan, not what a run reached: a quit set for message 16 counts even if
// the step brings fewer messages.
void Coverage::count(const Sequence &sequence) {
    ++iniKinds[sequence.ini];
    ++oneBuffer[sequence.oneBuffer];
    for (const Action &action : sequence.actions) {
        ++variants[action.kind][variantOf(action)];
        quitInside += action.quitAt != 0;
        initInside += initAtOf(action) != 0;
        destroyInside += destroyAtOf(action) != 0;
    }
}

std::string Coverage::report() const {
    std::string text;
    for (const KindInfo &kind : KINDS) {
        text += std::string("  ") + kind.name + ":";
        // The counts stand in variant order, so the position in the line is the variant number
        // that gaps names.
        for (uint32_t v = 0; v < kind.variants; ++v) {
            text += " " + std::to_string(variants[kind.kind][v]);
        }
        text += kind.weight == 0 ? " (never drawn: the fixed sequences take it)\n" : "\n";
    }
    text += "  the settings path answered with:";
    for (unsigned count : iniKinds) {
        text += " " + std::to_string(count);
    }
    text += "\n  text answers from one buffer: " + std::to_string(oneBuffer[1]) + " of " +
            std::to_string(oneBuffer[0] + oneBuffer[1]) + "\n  inside a step, a quit " +
            std::to_string(quitInside) + ", an init " + std::to_string(initInside) +
            ", a window destroyed " + std::to_string(destroyInside) + "\n";
    return text;
}

std::string Coverage::gaps() const {
    std::string text;
    auto never = [&](const std::string &what) { text += (text.empty() ? "" : "; ") + what; };
    for (const KindInfo &kind : KINDS) {
        // The generator cannot draw these, so counting them as gaps would leave the result never
        // empty for generated sequences alone.
        if (kind.weight == 0) {
            continue;
        }
        for (uint32_t v = 0; v < kind.variants; ++v) {
            if (variants[kind.kind][v] == 0) {
                never(std::string(kind.name) + " variant " + std::to_string(v));
            }
        }
    }
    for (int i = 0; i < INI_KINDS; ++i) {
        if (iniKinds[i] == 0) {
            never("the settings path's answer " + std::to_string(i));
        }
    }
    if (oneBuffer[0] == 0 || oneBuffer[1] == 0) {
        never("a host of one buffer, or of many");
    }
    // The three share one message, so it tells that at least one is missing; report has the
    // separate counts.
    if (quitInside == 0 || initInside == 0 || destroyInside == 0) {
        never("a quit, an init or a window's end inside a step");
    }
    return text;
}

std::string describe(const Action &action) {
    // Indexed by TitleKind, as the tables below are by their plan fields. No assertion ties their
    // lengths to the enums, so a new value needs its text here, at the same position.
    static const char *const titleKinds[] = {
        "short",
        "long",
        "null",
        "a small number",
        "a high number",
        "reserved memory",
        "text without a terminator before a page that cannot be read",
        "huge, its hyphen anywhere"};
    static const char *const instances[] = {"", ", hDllInstance null",
                                            ", hDllInstance the host's module"};
    static const char *const refusalWaits[] = {"the host's loop takes all its messages",
                                               "the host's loop reads only the window's",
                                               "the window destroyed before the retry"};
    static const char *const menuPlans[] = {"choose item 1", "choose item 2", "choose item 3",
                                            "Esc", "icon events inside, then Esc"};
    const StepPlan plan = planOf(action);
    std::string text = KINDS[action.kind].name;
    switch (action.kind) {
    case ACT_NEW_WINDOW:
        text += plan.unicode ? " (Unicode" : " (ANSI";
        text += plan.named ? ", named in the record)" : ")";
        break;
    case ACT_RIGHT_PRESS:
        text += std::string(" (menu: ") + menuPlans[plan.menuPlan] + ")";
        break;
    case ACT_COMMAND:
        text += " " + std::to_string(COMMAND_IDS[plan.command]) +
                (plan.fromControl ? " from a control" : "");
        break;
    case ACT_LOAD:
        text += instances[plan.instance];
        break;
    case ACT_RELOAD:
        text += instances[plan.instance];
        text += plan.withoutQuit ? ", without quit" : "";
        text += plan.keepsOld ? ", the old window kept" : "";
        break;
    case ACT_SHELL_REFUSES:
        text += std::string(" (") + refusalWaits[plan.refusalWait] + ")";
        break;
    case ACT_END_WITH_CHILD:
        text += plan.freeing ? " and freeing it" : "";
        break;
    case ACT_QUIT:
        text += plan.initInside ? " (init inside its shell call)" : "";
        break;
    case ACT_FREE:
        text += plan.whenever ? " (whether or not it quit)" : "";
        break;
    case ACT_SUBCLASS_ON:
        text += plan.swallows ? " (answers registered messages itself)" : "";
        break;
    case ACT_CONFIG:
        text += " (" + std::to_string(plan.clicks) + " clicks, then " +
                (plan.enter ? "Enter" : "Esc") + (plan.pressInside ? ", a left press inside" : "") +
                ")";
        break;
    case ACT_TITLE:
        text += std::string(" (") + titleKinds[plan.title] + ")";
        break;
    case ACT_STORE:
        text += *STORED_ENTRIES[plan.entry] != '\0'
                    ? std::string(" (\"") + STORED_ENTRIES[plan.entry] + "\")"
                    : " (removed)";
        break;
    default:
        break;
    }
    // The same functions that decide the injections supply the numbers, so an init or a window's
    // end that gave way to a quit at the same message is not mentioned.
    if (action.quitAt != 0) {
        text += ", quit and free at the host's message " + std::to_string(action.quitAt);
    }
    if (initAtOf(action) != 0) {
        text += ", init at the host's message " + std::to_string(initAtOf(action));
    }
    if (destroyAtOf(action) != 0) {
        text +=
            ", the window destroyed at the host's message " + std::to_string(destroyAtOf(action));
    }
    return text;
}

std::string describeHost(const Sequence &sequence) {
    // In the order of IniKind, whose value is the index.
    static const char *const iniKinds[] = {"its path", "a small number", "a high number",
                                           "reserved memory"};
    return "settings entry \"" + sequence.storedBefore + "\", the settings file's path " +
           "answered with " + iniKinds[sequence.ini] +
           (sequence.oneBuffer ? ", each text answer from one buffer" : "");
}
