// Registration of the pre-processor's background and axis option dialogs with the meta-type
// system, so each can be made by name without a parent. Idempotent.
#pragma once

void RegisterPreOptionDialogTypes();
