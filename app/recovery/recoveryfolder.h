#pragma once
// Where recovery copies live: $XDG_STATE_HOME/wren/recovery/, by default
// ~/.local/state/wren/recovery/. The copies hold the user's unsaved text, so the folder is made
// readable by its owner only.

#include <QString>

// The folder's path (not created).
QString RecoveryFolder();

// Creates the folder (and its parents) with owner-only access; false when it cannot be made.
bool EnsureRecoveryFolder(const QString& folder);
