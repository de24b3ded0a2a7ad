// The host's text answers, read only where they are the host's readable
// memory: a host may answer with any number, or with text that has no
// terminator before a page it cannot read.
#ifndef ZOLMIRAK_HOST_HOST_TEXT_H
#define ZOLMIRAK_HOST_HOST_TEXT_H

#include <windows.h>

enum HostText {
    HOST_TEXT_NONE,  // no address, or text that runs into memory that cannot be read
    HOST_TEXT_CUT,   // longer than the buffer: its first size - 1 bytes
    HOST_TEXT_WHOLE, // all of it, with its terminator
};

// Copies the zero-terminated text at the host's answer into out (size bytes
// in all, size at least 1), reading no further than out can hold. out is
// always terminated, and empty for HOST_TEXT_NONE.
HostText copyHostText(LRESULT answer, char *out, size_t size);

// The address of the first byte of that value in the host's text at answer,
// looked for up to the terminator, as far as the text is readable and no
// further than limit bytes; the answer itself where there is none.
LRESULT hostTextFrom(LRESULT answer, char byte, size_t limit);

#endif
