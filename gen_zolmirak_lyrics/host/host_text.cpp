#include "host_text.h"

namespace {

const DWORD READABLE_PAGES = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// How many bytes from address on can be read without a fault: the rest of
// its region when that is committed, readable and no guard page (touching
// one would take the guard away from whoever set it), else none. Addresses
// below 65536 are never mapped, and no answer below it is an address.
ULONG_PTR readableBytesFrom(ULONG_PTR address) {
    MEMORY_BASIC_INFORMATION region;
    if (address < 0x10000 ||
        VirtualQuery(reinterpret_cast<LPCVOID>(address), &region, sizeof region) == 0 ||
        region.State != MEM_COMMIT || (region.Protect & READABLE_PAGES) == 0 ||
        (region.Protect & PAGE_GUARD) != 0) {
        return 0;
    }
    return reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize - address;
}

// The next byte of a walk through the host's text, byte by byte from its
// start: readable counts what is left of the region the walk is in, and a
// new region is looked up only where the last one ends. False where the
// byte cannot be read.
bool readHostByte(ULONG_PTR address, ULONG_PTR &readable, char *byte) {
    if (readable == 0) {
        readable = readableBytesFrom(address);
        if (readable == 0) {
            return false;
        }
    }
    --readable;
    *byte = *reinterpret_cast<const char *>(address);
    return true;
}

} // namespace

// A text of size - 1 characters still fits with its terminator: the
// longest path Windows has, 259 characters, is whole in MAX_PATH bytes.
HostText copyHostText(LRESULT answer, char *out, size_t size) {
    const ULONG_PTR text = static_cast<ULONG_PTR>(answer);
    ULONG_PTR readable = 0;
    for (size_t copied = 0; copied < size; ++copied) {
        if (!readHostByte(text + copied, readable, &out[copied])) {
            out[0] = '\0';
            return HOST_TEXT_NONE;
        }
        if (out[copied] == '\0') {
            return HOST_TEXT_WHOLE;
        }
    }
    out[size - 1] = '\0';
    return HOST_TEXT_CUT;
}

LRESULT hostTextFrom(LRESULT answer, char byte, size_t limit) {
    const ULONG_PTR text = static_cast<ULONG_PTR>(answer);
    ULONG_PTR readable = 0;
    char found;
    for (size_t looked = 0;
         looked < limit && readHostByte(text + looked, readable, &found) && found != '\0';
         ++looked) {
        if (found == byte) {
            return static_cast<LRESULT>(text + looked);
        }
    }
    return answer;
}
