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

} // namespace

HWND keepDesktopOpen() {
    return CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// The W functions throughout: the program's folder may hold characters
// that the ANSI code page cannot name (a Cyrillic user name on an English
// Windows, say).
ProgramRun runThisProgram(const std::wstring &arguments, DWORD timeoutMs, HANDLE output,
                          std::string *captured) {
    ProgramRun run = {false, false, 0, 0};
    wchar_t program[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        run.exitCode = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
        return run;
    }
    std::wstring commandLine = std::wstring(L"\"") + program + L"\" " + arguments;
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
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    PROCESS_INFORMATION process = {};
    const bool created = CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    if (captured != nullptr) {
        CloseHandle(output); // the child's end only: the pipe ends when the child does
    }
    if (!created) {
        run.exitCode = GetLastError();
        if (readEnd != nullptr) {
            CloseHandle(readEnd);
        }
        CloseHandle(job);
        return run;
    }
    const bool inJob = AssignProcessToJobObject(job, process.hProcess) != FALSE;
    ResumeThread(process.hThread);
    run.started = true;
    run.processId = process.dwProcessId;
    const DWORD started = GetTickCount();
    bool ended = false;
    while (!ended) {
        const DWORD elapsed = GetTickCount() - started;
        if (elapsed >= timeoutMs) {
            break;
        }
        const DWORD left = timeoutMs - elapsed;
        // With output to read, it is read every few milliseconds meanwhile.
        ended = WaitForSingleObject(process.hProcess, readEnd != nullptr && left > 5 ? 5 : left) ==
                WAIT_OBJECT_0;
        if (readEnd != nullptr) {
            readAvailable(readEnd, *captured);
        }
    }
    if (ended) {
        GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
        run.timedOut = true;
        if (inJob) {
            TerminateJobObject(job, 1);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        WaitForSingleObject(process.hProcess, 5000);
    }
    if (readEnd != nullptr) {
        readAvailable(readEnd, *captured);
        CloseHandle(readEnd);
    }
    CloseHandle(job);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}
