// Helpers of the tree dialog tests: widgets by object name, a watch on the dialog's end, a
// snapshot of everything a user could have entered, and the refusals recorded by the prompt.
#pragma once

#include "CScriptedPrompt.h"
#include "DialogStyleSheet.h"
#include "WidgetTestApp.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

template <typename W> W* Child(const QObject& dialog, const QString& name)
{
    W* widget = dialog.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

inline void Click(const QDialog& dialog, const QString& button)
{
    if (auto* b = Child<QAbstractButton>(dialog, button))
        b->click();
}

inline void SetText(const QDialog& dialog, const QString& field, const QString& text)
{
    if (auto* edit = Child<QLineEdit>(dialog, field))
        edit->setText(text);
}

// Records how the dialog ended; -1 while it is open.
class FinishWatch
{
public:
    explicit FinishWatch(QDialog& dialog)
    {
        m_connection = QObject::connect(&dialog, &QDialog::finished, [this](int result) { m_result = result; });
    }
    ~FinishWatch() { QObject::disconnect(m_connection); }
    bool Open() const { return m_result == -1; }
    bool Accepted() const { return m_result == QDialog::Accepted; }

private:
    QMetaObject::Connection m_connection;
    int m_result = -1;
};

// Every text, choice, list entry and tick of the dialog, in a comparable form.
inline QStringList Snapshot(const QDialog& dialog)
{
    QStringList state;
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        state << edit->objectName() + '=' + edit->text() + '|' + edit->styleSheet();
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
        state << combo->objectName() + '#' + QString::number(combo->currentIndex());
    for (const QDoubleSpinBox* spin : dialog.findChildren<QDoubleSpinBox*>())
        state << spin->objectName() + '~' + QString::number(spin->value());
    for (const QListWidget* list : dialog.findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            state << list->objectName() + ':' + list->item(row)->text() + '/' +
                         QString::number(list->item(row)->data(Qt::CheckStateRole).toInt());
    for (const QTreeWidget* tree : dialog.findChildren<QTreeWidget*>())
    {
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            state << tree->objectName() + ':' + (*it)->text(0) + '/' + (*it)->text(1) + '/' +
                         QString::number((*it)->checkState(0));
    }
    return state;
}

// The message boxes the prompt recorded, as "kind title text".
inline std::vector<std::string> Boxes(const CScriptedPrompt& prompt)
{
    std::vector<std::string> boxes;
    for (const CScriptedPrompt::Record& record : prompt.Messages())
    {
        const char* kind = record.kind == CScriptedPrompt::Kind::Critical  ? "critical"
                           : record.kind == CScriptedPrompt::Kind::Warning ? "warning"
                                                                           : "other";
        boxes.push_back(std::string(kind) + ' ' + record.title + ' ' + record.text);
    }
    return boxes;
}

// Presses OK and checks the outcome: accepted with no box when `refusal` is empty, otherwise
// exactly one box "kind title text" with the dialog still open and unchanged.
inline void ExpectOkOutcome(QDialog& dialog, CScriptedPrompt& prompt, const QString& okButton,
                            const std::string& refusal)
{
    prompt.ClearRecords();
    FinishWatch watch(dialog);
    const QStringList before = Snapshot(dialog);
    Click(dialog, okButton);
    if (refusal.empty())
    {
        EXPECT_TRUE(watch.Accepted());
        EXPECT_TRUE(Boxes(prompt).empty());
        return;
    }
    EXPECT_TRUE(watch.Open());
    EXPECT_EQ(Boxes(prompt), std::vector<std::string>{refusal});
    EXPECT_EQ(Snapshot(dialog), before);
}

inline QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

inline QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
