// Sanitizer options built into the test and fuzz executables and the program of a sanitizer build.
// The environment (ASAN_OPTIONS and the like) still overrides each of them.

extern "C" {

const char* __asan_default_options() {
    // The browser engine frees some of its objects with a sized delete of another size (inside the engine
    // alone, never in our code); ASan cannot suppress that report per library, so the check is off.
    // Freed memory waits in a small quarantine only, so the tests that measure memory growth measure what is
    // kept, not what ASan holds back (a use after free is still caught within the last 16 MB freed).
    return "detect_leaks=1:new_delete_type_mismatch=0:quarantine_size_mb=16";
}

const char* __lsan_default_options() {
    return "suppressions=" VELMORA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
}
