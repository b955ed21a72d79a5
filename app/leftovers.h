// What a run that was killed left unfinished in the program's folders, removed at the next start.
#pragma once

namespace leftovers {

// Removes the unfinished files of earlier runs from the program folder, the skin folder and the update
// folders. Called once the folder's lock is held: a running instance may be in the middle of a save.
void removeUnfinishedFiles();

} // namespace leftovers
