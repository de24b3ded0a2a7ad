// Looks for host sequences that break what the plug-in promises: seeded
// random sequences of what a host may do, each run in a process of its own
// against the real DLL, and a failing one cut down to the fewest steps that
// still fail, with the command line that runs it again.
//   host_sequences [--sequences N] [--seconds S] [--seed S] [--no-shrink]
//                  [--expect-failure] [--every-kind]
//   host_sequences --run SEED [--steps I,J,...]
// The DLL is ZOLMIRAK_PLUGIN_DLL's, or the one beside this program. Exit
// code 0: no sequence failed (with --expect-failure: one did, which is what
// a DLL with a fault put back must give); 1: the other, or with
// --every-kind, a kind of step or a variant of one that never came (a short
// run names those without failing for them); 2: a wrong argument.
#include "child_process.h"
#include "child_result.h"
#include "host_sequence.h"
#include "sequence_run.h"
#include "settings.h"
#include "test_host.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Set in a run's environment: the run is this program's child, which ends
// with a child's exit code (child_result.h), not a person's 0 or 1.
const char CHILD_VARIABLE[] = "ZOLMIRAK_EXPLORER_CHILD";
const DWORD RUN_TIME_LIMIT_MS = 30000;
const int MOST_SHRINK_RUNS = 300;

const char USAGE[] =
    "usage: host_sequences [--sequences N] [--seconds S] [--seed S] [--no-shrink]\n"
    "                      [--expect-failure] [--every-kind]\n"
    "       host_sequences --run SEED [--steps I,J,...]\n";

struct ChildRun {
    bool passed;
    std::string result; // what broke, or how the process ended
};

// Steps are numbered from 1 in what the explorer prints and takes; from 0
// inside.
std::string stepList(const std::vector<size_t> &steps) {
    std::string text;
    for (size_t step : steps) {
        text += (text.empty() ? "" : ",") + std::to_string(step + 1);
    }
    return text;
}

// A run that crashed or hung leaves its settings file, its copy of the DLL
// and its entry in the fallback settings file; each run removes them when
// it ends.
void removeWhatARunLeaves(DWORD processId) {
    DeleteFileA(settingsPathFor(processId).c_str());
    DeleteFileW(secondCopyPathFor(processId).c_str());
    WritePrivateProfileStringA(SETTINGS_SECTION, nullptr, nullptr, "winamp.ini");
}

// This program again, in a job that ends it with everything it started,
// for one sequence; its output is read as it comes.
ChildRun runChild(uint32_t seed, const std::vector<size_t> &steps) {
    std::string arguments = "--run " + std::to_string(seed);
    if (!steps.empty()) {
        arguments += " --steps " + stepList(steps);
    }
    std::string output;
    SetEnvironmentVariableA(CHILD_VARIABLE, "1");
    const ProgramRun run = runThisProgram(std::wstring(arguments.begin(), arguments.end()),
                                          RUN_TIME_LIMIT_MS, nullptr, &output);
    SetEnvironmentVariableA(CHILD_VARIABLE, nullptr);
    if (!run.started) {
        return {false, "could not start a run (error " + std::to_string(run.exitCode) + ")"};
    }
    removeWhatARunLeaves(run.processId);
    if (run.timedOut) {
        return {false, "the run hung: it had not ended after " +
                           std::to_string(RUN_TIME_LIMIT_MS / 1000) + " s"};
    }
    if (run.exitCode == CHILD_PASSED) {
        return {true, ""};
    }
    const size_t failed = output.rfind("FAILED: ");
    if (failed != std::string::npos) {
        std::string line = output.substr(failed + 8);
        return {false, line.substr(0, line.find_first_of("\r\n"))};
    }
    char code[64];
    std::snprintf(code, sizeof code, "the host's process died (exit code 0x%08lX)",
                  static_cast<unsigned long>(run.exitCode));
    return {false, code};
}

// The fewest of the sequence's steps that still fail, found by taking out
// ever smaller runs of them while the rest still fails.
std::vector<size_t> shrink(uint32_t seed, std::vector<size_t> steps, std::string *result) {
    int runs = 0;
    for (size_t chunk = steps.size() / 2; chunk >= 1 && runs < MOST_SHRINK_RUNS;) {
        bool removed = false;
        for (size_t start = 0; start < steps.size() && runs < MOST_SHRINK_RUNS;) {
            std::vector<size_t> candidate(steps.begin(), steps.begin() + start);
            candidate.insert(candidate.end(), steps.begin() + std::min(steps.size(), start + chunk),
                             steps.end());
            ++runs;
            ChildRun run = candidate.empty() ? ChildRun{true, ""} : runChild(seed, candidate);
            if (!run.passed) {
                steps = candidate;
                *result = run.result;
                removed = true;
            } else {
                start += chunk;
            }
        }
        if (!removed) {
            chunk /= 2;
        }
    }
    return steps;
}

std::wstring dllPath() {
    return pluginDllPath();
}

int runOne(uint32_t seed, const std::vector<size_t> &steps) {
    const Sequence sequence = generateSequence(seed);
    std::printf("sequence %lu, %s:\n", static_cast<unsigned long>(seed),
                describeHost(sequence).c_str());
    for (size_t i = 0; i < sequence.actions.size(); ++i) {
        if (steps.empty() || std::find(steps.begin(), steps.end(), i) != steps.end()) {
            std::printf("  %zu. %s\n", i + 1, describe(sequence.actions[i]).c_str());
        }
    }
    const std::string iniPath = settingsPathFor(GetCurrentProcessId());
    std::string failure = "the temporary folder has no name in this ANSI code page";
    const bool passed =
        !iniPath.empty() && runSequence(sequence, steps, dllPath(), iniPath, &failure);
    if (passed) {
        std::printf("passed\n");
    } else {
        std::printf("FAILED: %s\n", failure.c_str());
    }
    std::fflush(stdout);
    if (GetEnvironmentVariableA(CHILD_VARIABLE, nullptr, 0) > 0) {
        return childExitCode(!passed, false);
    }
    return passed ? 0 : 1;
}

void reportFailure(uint32_t seed, const ChildRun &run, bool shrinking) {
    const Sequence sequence = generateSequence(seed);
    std::vector<size_t> steps;
    for (size_t i = 0; i < sequence.actions.size(); ++i) {
        steps.push_back(i);
    }
    std::printf("sequence %lu failed: %s\n", static_cast<unsigned long>(seed), run.result.c_str());
    std::string result = run.result;
    if (shrinking) {
        steps = shrink(seed, steps, &result);
        std::printf("the shortest part of it that still fails, %zu of its %zu steps: %s\n",
                    steps.size(), sequence.actions.size(), result.c_str());
    }
    std::printf("  %s\n", describeHost(sequence).c_str());
    for (size_t step : steps) {
        std::printf("  %zu. %s\n", step + 1, describe(sequence.actions[step]).c_str());
    }
    std::printf("run it again: scripts/explore-host-sequences --run %lu --steps %s\n",
                static_cast<unsigned long>(seed), stepList(steps).c_str());
}

bool parseNumber(const char *text, unsigned long *value) {
    char *end = nullptr;
    *value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0';
}

bool parseSteps(const char *text, std::vector<size_t> *steps) {
    for (const char *p = text; *p != '\0';) {
        char *end = nullptr;
        const unsigned long step = std::strtoul(p, &end, 10);
        if (end == p || step == 0 || (*end != ',' && *end != '\0')) {
            return false;
        }
        steps->push_back(step - 1);
        p = *end == ',' ? end + 1 : end;
    }
    return !steps->empty();
}

// A kind of step that never came proved nothing, and the run says so;
// the suite's bounded run fails for it.
int reportCoverage(const Coverage &coverage, bool everyKind) {
    std::printf("how often each kind of step came, variant by variant:\n%s",
                coverage.report().c_str());
    const std::string gaps = coverage.gaps();
    if (gaps.empty()) {
        return 0;
    }
    std::printf("%snever came: %s\n", everyKind ? "FAILED: " : "", gaps.c_str());
    return everyKind ? 1 : 0;
}

int usage(const char *problem) {
    std::fprintf(stderr, "host_sequences: %s\n%s", problem, USAGE);
    return 2;
}

struct Options {
    unsigned long sequences = 100;
    unsigned long seconds = 0;
    unsigned long seed = 1;
    bool shrinking = true;
    bool expectFailure = false;
    bool everyKind = false;
    bool single = false; // --run
    std::vector<size_t> steps;
};

// -1 once the options are read; otherwise the exit code.
int readOptions(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long value = 0;
        if (option == "--help") {
            std::printf("%s", USAGE);
            return 0;
        } else if (option == "--no-shrink") {
            options.shrinking = false;
        } else if (option == "--expect-failure") {
            options.expectFailure = true;
        } else if (option == "--every-kind") {
            options.everyKind = true;
        } else if (option == "--steps" && hasValue) {
            if (!parseSteps(argv[++i], &options.steps)) {
                return usage("--steps takes step numbers from 1, separated by commas");
            }
        } else if ((option == "--sequences" || option == "--seconds" || option == "--seed" ||
                    option == "--run") &&
                   hasValue && parseNumber(argv[i + 1], &value)) {
            ++i;
            if (option == "--sequences") {
                options.sequences = value;
            } else if (option == "--seconds") {
                options.seconds = value;
            } else {
                options.seed = value;
                options.single = options.single || option == "--run";
            }
        } else {
            return usage(("a wrong argument: " + option).c_str());
        }
    }
    return -1;
}

// The sequences from the seed on, each in a child, until one fails or the
// number or the time is reached; its exit code.
int explore(const Options &options) {
    HWND keepDesktop = keepDesktopOpen();
    const DWORD started = GetTickCount();
    unsigned long ran = 0;
    Coverage coverage;
    for (; ran < options.sequences; ++ran) {
        if (options.seconds != 0 && GetTickCount() - started >= options.seconds * 1000) {
            break;
        }
        const uint32_t current = uint32_t(options.seed + ran);
        coverage.count(generateSequence(current));
        ChildRun run = runChild(current, {});
        if (!run.passed) {
            std::printf("found in sequence %lu of the run, after %.1f s\n", ran + 1,
                        (GetTickCount() - started) / 1000.0);
            reportFailure(current, run, options.shrinking);
            DestroyWindow(keepDesktop);
            return options.expectFailure ? 0 : 1;
        }
    }
    DestroyWindow(keepDesktop);
    const double elapsed = (GetTickCount() - started) / 1000.0;
    std::printf("%lu host sequences from seed %lu passed in %.1f s: %.1f sequences per second\n",
                ran, options.seed, elapsed, elapsed > 0 ? ran / elapsed : 0.0);
    if (options.expectFailure) {
        std::printf("expected a failure, and none came\n");
        return 1;
    }
    return reportCoverage(coverage, options.everyKind);
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    const int status = readOptions(argc, argv, options);
    if (status >= 0) {
        return status;
    }
    if (options.single) {
        return runOne(uint32_t(options.seed), options.steps);
    }
    return explore(options);
}
