// BackgroundColorDialog: background style (solid or vertical gradient) and its top and bottom
// colours for the pre-processor's 2D view. Nothing opens it yet; a caller reads the widgets:
// the style index of "ComboBoxType" (0 solid, 1 gradient) and the current colours of
// "ComboBoxTop" and "ComboBoxBottom". The bottom colour and its caption are enabled only for
// the gradient; a bottom colour chosen earlier stays selected while disabled.
#pragma once

#include <QDialog>

namespace Ui
{
class BackgroundColorDialog;
}

class BackgroundColorDialog : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit BackgroundColorDialog(QWidget* parent = nullptr);
    ~BackgroundColorDialog() override;

private:
    void ComboBoxTypeChanged();

    Ui::BackgroundColorDialog* ui;
};

Q_DECLARE_METATYPE(BackgroundColorDialog)
