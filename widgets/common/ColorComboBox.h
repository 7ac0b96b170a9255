// ColorComboBox: the colour picker of every settings form of the three programs.
//
// A non-editable combo box whose items are colours (swatch icon, name, "#rrggbb" as item data
// under Qt::UserRole), optionally a custom item that holds a colour the list lacks, and an
// optional last "More ..." item. Activating the last item opens the colour chooser through the
// injected IPrompt (a Qt prompt parented to the combo box unless SetPrompt replaces it).
//
// With the "More ..." item on, a custom colour always goes into the item before it, so the
// dialog item is never overwritten and currentColor() reads the custom colour back.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QVector3D>
#include <QVector4D>

#include <memory>

class IPrompt;

class ColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget* parent = nullptr);
    ~ColorComboBox() override;

    // The prompt the colour chooser goes through; not owned, must outlive the combo box.
    // Null restores the combo box's own Qt prompt.
    void SetPrompt(IPrompt* prompt);

    QColor colorAt(int index) const;
    QColor currentColor() const;
    QVector3D currentColorVector3D() const;
    bool hasColor(QColor c) const;
    bool isColorDialogEnabled() const { return m_colorDialogEnabled; }
    QSize sizeHint() const override;

signals:
    void activated(QColor color);
    void highlighted(QColor color);

public slots:
    void clearAllColors();
    void appendColor(QColor c, QString name = QString());
    void insertColor(QColor c, QString name = QString(), int index = -1);
    void appendPredefinedColors();
    void appendBackgroundColors();
    void updateOtherColor(QColor color);
    void enableColorDialog(bool enabled = true);
    void setCurrentColor(QColor color);
    void setCurrentColor(QVector4D color);
    void setCurrentColor(QVector3D color);

private slots:
    void emitActivatedColor(int index);
    void emitHighlightedColor(int index);

private:
    // The index of the item that takes a custom colour: the last item, or the one before
    // "More ..." when that is on; -1 when there is none.
    int CustomItemIndex() const;
    void AppendCustomItem();
    IPrompt& Prompt();

    bool m_colorDialogEnabled = false;
    QColor m_rememberedColor;
    std::unique_ptr<IPrompt> m_ownPrompt;
    IPrompt* m_prompt = nullptr;
};
