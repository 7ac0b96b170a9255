// Qt's own texts in Chinese while the object lives.
#include "QtChineseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

CQtChineseTranslation::CQtChineseTranslation()
    : CQtChineseTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
{
}

CQtChineseTranslation::CQtChineseTranslation(const QString& folder)
{
    // The programs speak Chinese whatever the system's language, so the file is named, not
    // looked up by the system locale.
    auto translator = std::make_unique<QTranslator>();
    if (QCoreApplication::instance() == nullptr || !translator->load(QStringLiteral("qtbase_zh_CN"), folder))
        return;
    if (QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
}

CQtChineseTranslation::~CQtChineseTranslation()
{
    if (m_translator != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::removeTranslator(m_translator.get());
}
