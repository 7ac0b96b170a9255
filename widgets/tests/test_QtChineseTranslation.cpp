// Qt's own texts: Chinese while the translation object lives, when the system has Qt's
// translation; English otherwise, without a word to the user.
#include "CQtPrompt.h"
#include "QtChineseTranslation.h"
#include "WidgetTestApp.h"

#include <QAbstractButton>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace
{
QStringList g_messages;

void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages.append(text); }

// The text of the Yes button of the question box the prompt shows; the box is answered No.
QString YesButtonTextOfAQuestion()
{
    QString yes;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        yes = box->button(QMessageBox::Yes)->text();
        box->button(QMessageBox::No)->click();
        timer.stop();
    });
    timer.start();
    CQtPrompt prompt;
    EXPECT_FALSE(prompt.Question("确定删除", "是否删除？"));
    return yes;
}
} // namespace

TEST(QtChineseTranslation, QuestionBoxButtonsSpeakChineseOnlyWhileTheTranslationIsInstalled)
{
    TestApp();
    const QString english = YesButtonTextOfAQuestion();
    ASSERT_EQ(english, QStringLiteral("&Yes"));
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const struct
    {
        const char* name;
        std::optional<QString> folder; // none: the program's default, Qt's translations folder
        bool installed;
        QString yes;
    } cases[] = {
        {"the system's Qt translation", std::nullopt, true, QStringLiteral("是(&Y)")},
        {"a machine without it", empty.path(), false, english},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::optional<CQtChineseTranslation> translation;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
        if (c.folder)
            translation.emplace(*c.folder);
        else
            translation.emplace();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(translation->Installed(), c.installed);
        EXPECT_EQ(YesButtonTextOfAQuestion(), c.yes);
        translation.reset();
        EXPECT_EQ(YesButtonTextOfAQuestion(), english) << "the translation leaves with its object";
    }
}
