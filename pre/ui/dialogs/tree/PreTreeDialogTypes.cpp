// Registration of the tree dialogs made by name.
#include "PreTreeDialogTypes.h"

#include "MGMeshGenerateDialog.h"

#include <QMetaType>

void RegisterPreTreeDialogTypes() { qRegisterMetaType<MGMeshGenerateDialog>(); }
