// How a child process of the tests' programs (a row of a test, a test of
// the kit's run, a sequence of the explorer's) tells its parent how it
// ended: by its exit code alone. A crash may end a process under Wine with
// 0 (a stack overflow does), never with these two; any other code is a
// failure, or a crash.
#ifndef ZOLMIRAK_TESTS_CHILD_RESULT_H
#define ZOLMIRAK_TESTS_CHILD_RESULT_H

const unsigned long CHILD_PASSED = 0x600D;
const unsigned long CHILD_SKIPPED = 0x5C1B; // it could not run here: its output says why
const unsigned long CHILD_FAILED = 1;

inline int childExitCode(bool failed, bool skipped) {
    return static_cast<int>(failed ? CHILD_FAILED : skipped ? CHILD_SKIPPED : CHILD_PASSED);
}

#endif
