// What the programs that the kit's test runs beside the kit share: their
// command line (the file that asks them to stop, the one for their result,
// the one that says they are ready) and the result file's opening.
#ifndef ZOLMIRAK_TESTS_OTHER_PROGRAM_H
#define ZOLMIRAK_TESTS_OTHER_PROGRAM_H

#include <cstdio>

struct OtherProgramFiles {
    const wchar_t *stop;
    const wchar_t *result;
    const wchar_t *ready;
};

// The files from the command line; false, with the usage said, otherwise.
inline bool otherProgramFiles(int argc, wchar_t **argv, const char *program,
                              OtherProgramFiles *files) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s STOP_FILE RESULT_FILE READY_FILE\n", program);
        return false;
    }
    *files = {argv[1], argv[2], argv[3]};
    return true;
}

// The result file, written anew; null, said on the output, if it cannot be.
inline FILE *openResultFile(const OtherProgramFiles &files) {
    FILE *result = _wfopen(files.result, L"w");
    if (result == nullptr) {
        std::printf("cannot write the result file\n");
    }
    return result;
}

#endif
