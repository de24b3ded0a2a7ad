// The module has no C runtime, yet the compiler may still emit calls to
// these two for structure copies and zeroing; plain byte loops serve here.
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
