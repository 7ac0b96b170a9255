// Registration of the display dialogs of the 2D views with the meta-type system, so each can be
// made by name without a parent (QMetaType::fromName(...).create()). Idempotent; each program
// calls it once at start-up, after it has chosen its colour-bar dialog form.
#pragma once

// The pre-processor draws no bolts: its programs' family has no bolt dialog.
enum class ViewDisplayDialogSet
{
    WithoutBolt, // the pre-processor
    WithBolt,    // the solver and the post-processor
};

void RegisterViewDisplayDialogTypes(ViewDisplayDialogSet set = ViewDisplayDialogSet::WithBolt);
