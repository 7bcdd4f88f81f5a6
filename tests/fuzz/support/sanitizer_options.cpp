// AddressSanitizer settings built into every fuzz target (ASAN_OPTIONS still overrides them).
//
// ASan keeps freed blocks in a quarantine, 256 MB by default, to catch a use after free long
// after the free. A fuzz target frees everything it allocates within one input, so that
// quarantine only fills up: the targets grew to 430-500 MB of RSS within minutes while leaking
// nothing, and libFuzzer purges the quarantine only above half of -rss_limit_mb. One input's
// blocks come to a few kilobytes, so 16 MB still holds every block an input freed while the
// input runs: a use after free within one input is caught as before.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
