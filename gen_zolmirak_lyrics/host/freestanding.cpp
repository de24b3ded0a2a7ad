// The module has no C runtime: these two serve the code's own calls and
// those the compiler emits for structure copies and zeroing, as plain byte
// loops.
#include <cstddef>

extern "C" void *memcpy(void *destination, const void *source, size_t size) {
    unsigned char *to = static_cast<unsigned char *>(destination);
    const unsigned char *from = static_cast<const unsigned char *>(source);
    while (size-- > 0) {
        *to++ = *from++;
    }
    return destination;
}

extern "C" void *memset(void *destination, int value, size_t size) {
    unsigned char *to = static_cast<unsigned char *>(destination);
    while (size-- > 0) {
        *to++ = static_cast<unsigned char>(value);
    }
    return destination;
}
