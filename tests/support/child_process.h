// This program run again as a child, in a job that ends it with every
// process it started, when it is stopped or has ended: none of them may
// live on with its window, its icon or its menu. The kit's runner, the
// tests' rows and the explorer's runs all start their children so.
#ifndef ZOLMIRAK_TESTS_CHILD_PROCESS_H
#define ZOLMIRAK_TESTS_CHILD_PROCESS_H

#include <windows.h>

#include <string>

// How a run of this program ended.
struct ProgramRun {
    bool started;
    bool timedOut; // killed after its time limit
    DWORD exitCode;
    DWORD processId;
};

// Runs this program with arguments after its own name and kills it if it
// has not ended within timeoutMs. Its output goes to output, or with
// captured given, into *captured as it comes, or else where this one's goes.
// Where the job cannot be had (Windows 7 nests no jobs), the child's own
// process is stopped alone.
ProgramRun runThisProgram(const std::wstring &arguments, DWORD timeoutMs, HANDLE output = nullptr,
                          std::string *captured = nullptr);

// Wine's virtual desktop closes once no window is left on it, and a child
// that starts while it closes dies of an X error: a window of this
// program's, never shown, keeps it open between the children. Destroy it
// once the last has ended.
HWND keepDesktopOpen();

#endif
