#include "own_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char ROW_VARIABLE[] = "ZOLMIRAK_TEST_ROW";

// A row's run ends with this code when it passed: a crash may end a process
// under Wine with 0 (a stack overflow does), never with this.
const int ROW_PASSED = 0x600D;

// The exit code of one run of this program with only the current test, in
// the row given; the run's output goes where this one's does.
DWORD runRow(size_t row) {
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string commandLine = std::string("\"") + program +
                              "\" --gtest_filter=" + test->test_suite_name() + "." + test->name();
    SetEnvironmentVariableA(ROW_VARIABLE, std::to_string(row).c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    SetEnvironmentVariableA(ROW_VARIABLE, nullptr);
    if (!started) {
        return GetLastError();
    }
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, 100000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

void runEachRowInItsOwnProcess(size_t rows, const std::function<void(size_t)> &row) {
    char chosen[16] = "";
    if (GetEnvironmentVariableA(ROW_VARIABLE, chosen, sizeof chosen) > 0) {
        row(std::strtoul(chosen, nullptr, 10));
        std::fflush(stdout);
        std::exit(testing::Test::HasFailure() ? 1 : ROW_PASSED);
    }
    for (size_t i = 0; i < rows; ++i) {
        DWORD code = runRow(i);
        EXPECT_EQ(code, DWORD(ROW_PASSED))
            << "row " << i << " failed, exit code 0x" << std::hex << code;
    }
}
