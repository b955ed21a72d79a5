// What the program prints on its terminal: only what its user should act on.
#pragma once

// Called first thing in main, before the application object exists. The browser engine's informational
// categories are off and its own error lines are not printed; Qt's warnings and informational messages
// (of the toolkit, the engine and the media stack) go to the run log instead of the terminal; critical and
// fatal messages still reach the terminal. A user's own QT_LOGGING_RULES or QT_LOGGING_CONF wins: with
// either set, every message also reaches the terminal, as the toolkit would print it. A user's own engine
// log level (--log-level or --enable-logging in QTWEBENGINE_CHROMIUM_FLAGS) is left as it is.
void routeTerminalOutput();
