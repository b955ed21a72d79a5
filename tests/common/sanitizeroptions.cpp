// Sanitizer options built into the test and fuzz executables of a sanitizer build.
// The environment (ASAN_OPTIONS and the like) still overrides each of them.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1";
}

const char* __lsan_default_options() {
    return "suppressions=" VELMORA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
}
