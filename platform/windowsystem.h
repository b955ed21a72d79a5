// What the window system around the program does with its top-level windows.
#pragma once

#include <optional>

namespace windowsystem {

// True when a window asked to minimise is iconified: a window manager runs that takes it off the screen
// and gives it back. Without one (a bare X server, the offscreen platform) the window stays where it is.
bool iconifiesWindows();

// Tests: a window system that does (true) or does not (false) iconify; nullopt asks the real one.
void setIconifiesWindows(std::optional<bool> iconifies);

} // namespace windowsystem
