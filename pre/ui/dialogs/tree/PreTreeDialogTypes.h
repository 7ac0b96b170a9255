// Registration of the tree dialogs that are made by name through the meta-type system.
// Idempotent.
#pragma once

void RegisterPreTreeDialogTypes();
