// A function whose frame grows by FRAME_BYTES, in the way FRAME_KIND names,
// to show which frames the plug-in's compile options let through.
void fillFrame(volatile char *sink, unsigned bytes) {
#if FRAME_KIND == 1
    char *buffer = static_cast<char *>(__builtin_alloca(FRAME_BYTES));
#elif FRAME_KIND == 2
    char buffer[bytes > FRAME_BYTES ? FRAME_BYTES : bytes];
#else
    char buffer[FRAME_BYTES];
#endif
    for (unsigned i = 0; i < FRAME_BYTES && i < bytes; ++i) {
        buffer[i] = static_cast<char>(i);
    }
    for (unsigned i = 0; i < FRAME_BYTES && i < bytes; i += 512) {
        *sink = buffer[i];
    }
}
