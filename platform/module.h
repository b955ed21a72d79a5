// The program's own modules: libraries that hold what only one feature needs (the media stack, the HTTP and
// signature libraries), loaded the first time that feature is used rather than at every start.
#pragma once

#include <QString>

namespace module {

// The entry point `symbol` of the module `name` ("lib<name>.so"), loaded on first use from the folder of the
// running executable (or the one setFolder names); code is never loaded from anywhere else.
// Null when the module or its entry point cannot be loaded, or when the module was built against another
// interface than this program (see interfaceSymbol); the reason goes to the warning log. Safe on any thread;
// a loaded module stays loaded for the rest of the run.
void* entry(const char* name, const char* symbol);

// Looks for modules in `folder`, from the next entry() on; an empty folder restores the executable's own.
// For the tests and benchmarks, which run from other folders than the program's.
void setFolder(const QString& folder);

// Every module exports a function of this name, taking nothing and returning the interface id it was built
// with as a C string; the loader calls no other entry point of a module whose id differs from its own.
inline constexpr char interfaceSymbol[] = "velmora_module_interface";
using InterfaceId = const char* (*)();

} // namespace module
