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

} // namespace

DWORD runThisProgramWith(const std::string &filter, DWORD timeoutMs) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string commandLine = std::string("\"") + program + "\" --gtest_filter=" + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return GetLastError();
    }
    DWORD code = WAIT_TIMEOUT;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

void runEachRowInItsOwnProcess(size_t rows, const std::function<void(size_t)> &row) {
    char chosen[16] = "";
    if (GetEnvironmentVariableA(ROW_VARIABLE, chosen, sizeof chosen) > 0) {
        row(std::strtoul(chosen, nullptr, 10));
        std::fflush(stdout);
        std::exit(testing::Test::HasFailure() ? 1 : ROW_PASSED);
    }
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    for (size_t i = 0; i < rows; ++i) {
        SetEnvironmentVariableA(ROW_VARIABLE, std::to_string(i).c_str());
        DWORD code = runThisProgramWith(filter, 100000);
        SetEnvironmentVariableA(ROW_VARIABLE, nullptr);
        EXPECT_EQ(code, DWORD(ROW_PASSED))
            << "row " << i << " failed, exit code 0x" << std::hex << code;
    }
}
