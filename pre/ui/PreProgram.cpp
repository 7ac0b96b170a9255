// PreProgram: the pre-processor's start-up registrations.
#include "PreProgram.h"

#include "COpenGLView2DSetColorBarDlg.h"
#include "PreOptionDialogTypes.h"
#include "PreTreeDialogTypes.h"
#include "PreUiMetaTypes.h"
#include "RegisterPreFileFormats.h"
#include "ViewDisplayDialogTypes.h"

// Calls each registrar in turn and keeps no state or guard of its own, so a repeated call is
// harmless only while every function called here can itself be repeated.
void PreparePreProgram()
{
    RegisterPreUiMetaTypes();
    RegisterPreFileFormats();
    RegisterPreTreeDialogTypes();
    RegisterPreOptionDialogTypes();
    COpenGLView2DSetColorBarDlg::UseForm(COpenGLView2DSetColorBarDlg::Form::PreOrPostProcessor);
    RegisterViewDisplayDialogTypes(ViewDisplayDialogSet::WithoutBolt);
}
