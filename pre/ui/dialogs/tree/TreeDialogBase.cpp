// TreeDialogBase: the shared set-up and refusal box of the tree's dialogs.
#include "TreeDialogBase.h"

#include "DialogStyleSheet.h"
#include "IPrompt.h"

// Gives a tree dialog its name and look and sets up its prompt with `this` or null as box parent.
// The QDialog base is built before m_prompt, so `this` can be passed.
TreeDialogBase::TreeDialogBase(QWidget* parent, const char* objectName, const char* styleSheet, BoxParent boxParent)
    : QDialog(parent), m_prompt(boxParent == BoxParent::Dialog ? this : nullptr)
{
    setObjectName(QString::fromLatin1(objectName));
    ApplyFusionStyle(this);
    if (styleSheet != nullptr)
        setStyleSheet(QString::fromUtf8(styleSheet));
}

void TreeDialogBase::Refuse(const QString& text) { Prompt().Critical(tr("错误").toStdString(), text.toStdString()); }
