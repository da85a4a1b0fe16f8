#pragma once

/// Gives the application its icon, and its menus, bars and dialogs the dark colours of the editor's panels.
void applyHostAppearance();
