// A module as another build of the program left it: it names an interface of its own, and its entry points
// must never be called by this program (calling one ends the test).
#include <cstdlib>

#define STALE_EXPORT extern "C" __attribute__((visibility("default")))

STALE_EXPORT const char* velmora_module_interface() {
    return "an older build";
}
STALE_EXPORT void* velmora_media_backend() {
    std::abort();
}
STALE_EXPORT void* velmora_net_backend() {
    std::abort();
}
