// DrawerWidget: a collapsible section (header with fold button and title, a line, one content).
//
// The fold button shows the action a click performs: the unfold icon while folded, the fold
// icon while unfolded. The icon resources differ per program; each program chooses its set
// once at start-up with UseIconSet (the solver's set until then). Without a content widget
// folding, unfolding and clicks do nothing.
#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

class DrawerWidget : public QWidget
{
    Q_OBJECT

public:
    enum class IconSet
    {
        PreProcessor,  // ":/Drawer/Unfold.svg", ":/Drawer/Fold.svg"
        Solver,        // ":/Unfold.svg", ":/Fold.svg"
        PostProcessor, // ":/images/Unfold.svg", ":/images/Fold.svg"
    };
    // The program's icon set; affects drawers built afterwards. Call before the first drawer.
    static void UseIconSet(IconSet set);
    static QString FoldedIconPath();   // shown while folded (the unfold action)
    static QString UnfoldedIconPath(); // shown while unfolded (the fold action)

    explicit DrawerWidget(QWidget* parent = nullptr);

    // Places the content (hidden) below the line and sets the title; a null content is ignored.
    void SetContentWidget(QWidget* content, const QString& title);
    void Fold();
    void Unfold();
    bool IsFolded() const { return m_folded; }

    QToolButton* FoldButton() const { return m_foldButton; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QWidget* ContentWidget() const { return m_content; }
    // The resource path of the icon the button shows now.
    QString CurrentIconPath() const { return m_iconPath; }

signals:
    void FoldStateChanged(bool folded);

public slots:
    void HandleToolButtonFoldingOperationClicked();

private:
    void SetIcon(const QString& path);
    void AdjustParentSize();

    QToolButton* m_foldButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QFrame* m_line = nullptr;
    QWidget* m_content = nullptr;
    bool m_folded = true;
    QVBoxLayout* m_mainLayout = nullptr;
    QString m_iconPath;
};
