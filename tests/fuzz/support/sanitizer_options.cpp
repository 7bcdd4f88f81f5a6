// AddressSanitizer settings built into every fuzz target (ASAN_OPTIONS still overrides them).
//
// ASan keeps freed blocks in a quarantine, 256 MB by default, to catch a use after free long
// after the free. A fuzz target frees everything it allocates within one input, so that
// quarantine only fills up: every target settled near 470 MB of RSS after a few minutes
// without leaking a byte, and libFuzzer purges it only above half of -rss_limit_mb. One input's
// blocks are a few kilobytes, so 16 MB still holds every block an input freed while the input
// runs; a use after free within one input is caught as before.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
