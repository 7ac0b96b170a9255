// CoordinateAxisOptionDialog: visibility, title and scale of the big and the small coordinate
// axis of the pre-processor's 2D view. Nothing opens it yet; a caller reads the widgets (the
// indices of the four combo boxes, 1 = shown, and the two scale spin boxes) and may follow
// CoordinateAxisOptionChanged, emitted once per change of any of the six axis controls. An
// axis's title and scale controls with their captions are enabled only while it is shown.
#pragma once

#include <QDialog>

namespace Ui
{
class CoordinateAxisOptionDialog;
}

class CoordinateAxisOptionDialog : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CoordinateAxisOptionDialog(QWidget* parent = nullptr);
    ~CoordinateAxisOptionDialog() override;

signals:
    void CoordinateAxisOptionChanged();

private:
    void ComboBoxBigAxesShowChanged();
    void ComboBoxSmallAxesShowChanged();

    Ui::CoordinateAxisOptionDialog* ui;
};

Q_DECLARE_METATYPE(CoordinateAxisOptionDialog)
