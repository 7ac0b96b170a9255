// Registration of the display dialogs of the 2D views with the meta-type system, so each can be
// made by name without a parent (QMetaType::fromName(...).create()). Idempotent; call once at
// start-up, after the program has chosen its colour-bar dialog form.
#pragma once

void RegisterViewDisplayDialogTypes();
