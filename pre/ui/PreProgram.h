// PreProgram: what the pre-processor registers before its main window is built.
#pragma once

// Registers the property-map value types, the exchange formats, and the dialogs the meta-type
// system makes by name (the tree's, the background and axis option dialogs, the views' display
// dialogs in the pre-processor's colour-bar form). Idempotent.
void PreparePreProgram();
