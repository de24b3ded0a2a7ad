// Rows of a test that each need a process of their own: one that pins the
// plug-in's module, or crashes the host, must not decide the next row.
#ifndef ZOLMIRAK_TESTS_OWN_PROCESS_H
#define ZOLMIRAK_TESTS_OWN_PROCESS_H

#include "child_process.h"

#include <cstddef>
#include <functional>
#include <string>

// Runs this test program again with only the test named by filter, its
// output going to output (or where this one's goes, if null), and kills it
// if it has not ended within timeoutMs; in a job (child_process.h).
ProgramRun runThisProgramWith(const std::string &filter, DWORD timeoutMs, HANDLE output = nullptr);

// Runs row(i) for each i below rows, each in a new run of this test program
// that runs only the current test, and expects each run to pass. In such a
// run, calls only row(i) for its own i and ends the process with its result,
// before the fixture's TearDown.
void runEachRowInItsOwnProcess(size_t rows, const std::function<void(size_t)> &row);

#endif
