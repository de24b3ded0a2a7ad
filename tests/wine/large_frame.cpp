// A function whose frame holds FRAME_BYTES of its own, to show which frames
// the plug-in's compile options let through.
void fillFrame(volatile char *sink) {
    char buffer[FRAME_BYTES];
    for (unsigned i = 0; i < sizeof buffer; ++i) {
        buffer[i] = static_cast<char>(i);
    }
    for (unsigned i = 0; i < sizeof buffer; i += 512) {
        *sink = buffer[i];
    }
}
