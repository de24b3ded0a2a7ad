#include "child_process.h"

namespace {

// Reads what the child has written so far, so that it never waits on a
// full pipe.
void readAvailable(HANDLE pipe, std::string &captured) {
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) || got == 0) {
            return;
        }
        captured.append(buffer, got);
    }
}

// A child of this program's and the job that ends it with all it starts.
struct Child {
    PROCESS_INFORMATION process;
    HANDLE job;
    bool inJob;
};

// The W functions throughout: the program's folder may hold characters
// that the ANSI code page cannot name (a Cyrillic user name on an English
// Windows, say).
DWORD startChild(const std::wstring &arguments, const STARTUPINFOW &startup, Child &child) {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    }
    std::wstring commandLine = std::wstring(L"\"") + program + L"\" " + arguments;
    child.job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(child.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    STARTUPINFOW info = startup;
    if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &info, &child.process)) {
        const DWORD error = GetLastError();
        CloseHandle(child.job);
        return error;
    }
    child.inJob = AssignProcessToJobObject(child.job, child.process.hProcess) != FALSE;
    ResumeThread(child.process.hThread);
    return ERROR_SUCCESS;
}

// Waits up to timeoutMs for the child to end, reading its output every few
// milliseconds meanwhile where there is any to read.
bool waitReading(const Child &child, DWORD timeoutMs, HANDLE readEnd, std::string *captured) {
    const DWORD started = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - started;
        if (elapsed >= timeoutMs) {
            return false;
        }
        const DWORD left = timeoutMs - elapsed;
        const bool ended =
            WaitForSingleObject(child.process.hProcess,
                                readEnd != nullptr && left > 5 ? 5 : left) == WAIT_OBJECT_0;
        if (readEnd != nullptr) {
            readAvailable(readEnd, *captured);
        }
        if (ended) {
            return true;
        }
    }
}

void endChild(Child &child, bool ended, ProgramRun &run) {
    if (ended) {
        GetExitCodeProcess(child.process.hProcess, &run.exitCode);
    } else {
        run.timedOut = true;
        if (child.inJob) {
            TerminateJobObject(child.job, 1);
        } else {
            TerminateProcess(child.process.hProcess, 1);
        }
        WaitForSingleObject(child.process.hProcess, 5000);
    }
    CloseHandle(child.job);
    CloseHandle(child.process.hThread);
    CloseHandle(child.process.hProcess);
}

} // namespace

HWND keepDesktopOpen() {
    return CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

ProgramRun runThisProgram(const std::wstring &arguments, DWORD timeoutMs, HANDLE output,
                          std::string *captured) {
    ProgramRun run = {false, false, 0, 0};
    HANDLE readEnd = nullptr;
    if (captured != nullptr) {
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        if (!CreatePipe(&readEnd, &output, &inheritable, 0)) {
            run.exitCode = GetLastError();
            return run;
        }
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    Child child = {};
    run.exitCode = startChild(arguments, startup, child);
    if (captured != nullptr) {
        CloseHandle(output); // the child's end only: the pipe ends when the child does
    }
    if (run.exitCode == ERROR_SUCCESS) {
        run.started = true;
        run.processId = child.process.dwProcessId;
        endChild(child, waitReading(child, timeoutMs, readEnd, captured), run);
    }
    if (readEnd != nullptr) {
        readAvailable(readEnd, *captured);
        CloseHandle(readEnd);
    }
    return run;
}
