// CParameterDialog: the shared base of the post-processor's small parameter dialogs.
//
// A parameter dialog is built in code, asks one question and holds its answer in public value
// members of the derived class. The caller sets the members, calls ShowValues, runs exec() and,
// only if that returns accepted, calls ReadValues and reads the members. A choice dialog instead
// keeps an index member equal to its combo box's current item through its own slot.
//
// The base carries what every dialog of the family shares: the title, the close-button-only
// window flags, the fixed size, the "确定" and "取消" buttons at 50 x 25, and a table of field
// bindings (line edit to double or int member, check box to bool member) through which
// ShowValues and ReadValues loop.
//
// Numeric input: ShowValues writes doubles with six significant digits. A field whose text the
// user left as shown keeps its member exactly, so a preset bound never comes back rounded.
// "确定" accepts only when every edited numeric field holds a finite number in the C locale;
// otherwise it warns through the prompt and the dialog stays open. ReadValues never writes a
// member from text that does not parse.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class IPrompt;
class CQtPrompt;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

class CParameterDialog : public QDialog
{
    Q_OBJECT

public:
    ~CParameterDialog() override;

    // Message boxes of the dialog go through this prompt (not owned; it must outlive the
    // dialog). Null restores the dialog's own Qt prompt, parented to the dialog.
    void SetPrompt(IPrompt* prompt);
    IPrompt& Prompt();

    QPushButton* OkButton() const { return m_pushButtonOK; }
    QPushButton* CancelButton() const { return m_pushButtonCancel; }

    // The warning shown when "确定" meets a field that is not a number.
    static const char* const kInvalidNumberTitle;
    static const char* const kInvalidNumberText;

protected:
    CParameterDialog(const QString& title, QWidget* parent);

    // Members to widgets: doubles as 'g' with six significant digits, ints in base 10, flags
    // as check states.
    void ShowValues();
    // Widgets to members: unchanged texts keep their members; edited texts are parsed in the
    // C locale; text that does not parse leaves its member as it was.
    void ReadValues();

    // Field bindings. The member must live as long as the dialog (a member of the derived
    // class). Line edits are fixed at width x 20 pixels and carry the given object name.
    QLineEdit* AddDoubleField(double* member, const char* objectName, int width = 50);
    QLineEdit* AddIntField(int* member, const char* objectName, int width = 50);
    QCheckBox* AddFlag(bool* member, const QString& text, const char* objectName);

    // The layouts of the family.
    // One grid: the widgets in row 0, left-aligned; "确定" and "取消" in row 2, right-aligned.
    void LayoutSingleRow(const std::vector<QWidget*>& row);
    // A field grid (or row) above the check boxes, above a stretch and the buttons; stacked in
    // an outer grid with the fields aligned as given, the check boxes left and the buttons right.
    void LayoutFieldsFlagsButtons(QLayout* fields, Qt::Alignment fieldAlignment, const std::vector<QCheckBox*>& flags,
                                  int innerMargin, int outerMargin, int outerSpacing);
    // "确定" and "取消" in a row, optionally right-aligned by a stretch in front.
    QHBoxLayout* ButtonRow(bool rightAligned);
    // A label and a combo box holding the items at indices 0.. (no icon, no item data), at most
    // maxWidth x 20, set to currentIndex; above the button row, stacked vertically.
    QComboBox* LayoutChoiceList(const QString& label, const QStringList& items, int maxWidth, int currentIndex);

    // The field grids shared by the disk and the other-element dialogs.
    // Heading "圆的参数", column heads "X" and "Y", rows "圆心坐标：" and "圆的半径：".
    QGridLayout* CircleFieldGrid(double* centerX, double* centerY, double* radius);
    // Heading "坐标范围", rows "X：" and "Y：" with from, "~", to.
    QGridLayout* SpanFieldGrid(double* xFrom, double* xTo, double* yFrom, double* yTo, int editWidth);

    static QLabel* MakeLabel(const QString& text, const char* objectName = nullptr);

private:
    struct NumericField
    {
        QLineEdit* edit;
        std::variant<double*, int*> member;
        QString shownText;
    };
    struct Flag
    {
        QCheckBox* box;
        bool* member;
    };

    void HandleOkClicked();
    static bool ParseField(const NumericField& field, double& asDouble, int& asInt);

    QPushButton* m_pushButtonOK = nullptr;
    QPushButton* m_pushButtonCancel = nullptr;
    std::vector<NumericField> m_numericFields;
    std::vector<Flag> m_flags;
    std::unique_ptr<CQtPrompt> m_ownPrompt;
    IPrompt* m_prompt = nullptr;
};
