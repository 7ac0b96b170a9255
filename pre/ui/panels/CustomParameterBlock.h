// CustomParameterBlock: the custom-parameter section of the solver and material panels: a
// section "自定义参数" (or another title) holding the checkable group box "启用自定义参数" with the
// name/value table and the buttons "添加" and "删除".
//
// Map keys: "CustomVariable" (the model's cells, name, value, name, value, ..., as typed) and
// "UseCustomVariable" (bool). When the block writes them is a setting (WriteBack): at once on
// each change (solver panel), or only when the panel saves (WriteInto). The block writes only
// while it has an item.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class DrawerWidget;
class IPrompt;
class MGTreeItemBase;
class QGroupBox;
class QPushButton;
class QTableView;
class QWidget;
class StringCellTableModel;
class TableViewVariableModel;

// False with a critical box (title "错误") at the first empty cell in row-major order
// ("自定义参数第<r>行<c>列值为空") or at the later of two names equal after trimming
// ("存在相同的自定义参数:" and that name as typed); true otherwise.
bool CheckCustomParameters(IPrompt* prompt, const StringCellTableModel& model);

class CustomParameterBlock : public QObject
{
    Q_OBJECT

public:
    struct WriteBack
    {
        bool cellsAtOnce = true;   // an edited or pasted cell writes "CustomVariable"
        bool rowsAtOnce = true;    // adding or removing a row writes "CustomVariable"
        bool useFlagAtOnce = true; // a click on the group box writes "UseCustomVariable"
    };

    // Builds the section as a child of `parent`, unfolded.
    CustomParameterBlock(QWidget* parent, const QString& title, WriteBack writeBack);
    ~CustomParameterBlock() override;

    DrawerWidget* Section() const { return m_section; }
    QGroupBox* GroupBox() const { return m_groupBox; }
    QTableView* TableView() const { return m_view; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    TableViewVariableModel* Model() const { return m_model; }

    // Binds the item the writes go to (null: no writes) and loads its keys.
    void SetItem(MGTreeItemBase* item);
    // Loads the group box and the table from a map (reads only with value()).
    void Load(const QVariantMap& map);
    // Writes both keys into the map (the save of the panels that write at Save).
    void WriteInto(QVariantMap& map) const;

private:
    void WriteCells();
    void WriteUseFlag();

    WriteBack m_writeBack;
    DrawerWidget* m_section = nullptr;
    QGroupBox* m_groupBox = nullptr;
    QTableView* m_view = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    TableViewVariableModel* m_model = nullptr;
    QPointer<MGTreeItemBase> m_item;
    bool m_loading = false;
};
