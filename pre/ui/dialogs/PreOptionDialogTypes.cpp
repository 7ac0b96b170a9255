// Registration of the pre-processor's background and axis option dialogs.
#include "PreOptionDialogTypes.h"

#include "BackgroundColorDialog.h"
#include "CoordinateAxisOptionDialog.h"
#include "DialCoordinateAxisDisplayogDialog.h"

#include <QMetaType>

void RegisterPreOptionDialogTypes()
{
    qRegisterMetaType<BackgroundColorDialog>();
    qRegisterMetaType<CoordinateAxisOptionDialog>();
    qRegisterMetaType<DialCoordinateAxisDisplayogDialog>();
}
