#pragma once

// Registers the runtime classes of the drawing database in the class dictionary (so that they can be
// found and made by name). Runs at the kit's start; calling it again does nothing.
void odDbRegisterClasses();

// Installs the database's hooks in the host services (creating and reading databases, the plot
// settings validator and the layout manager).
void odDbInstallHooks();
// The database's part of the kit's start: the hooks and the classes.
void odDbStartLayer();
