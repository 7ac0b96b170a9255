// QtChineseTranslation: Qt's own texts (file dialogs, message-box buttons) in Chinese, like every
// other text of the three programs, for as long as the object lives.
//
// Construct it once the application object exists. It loads Qt's "qtbase_zh_CN" translation
// from the given folder (by default Qt's translations folder, where the system's Qt translations
// package puts it) and installs it on the application; the destructor removes it again. A
// machine without the translation keeps Qt's English texts, silently: nothing is shown or
// written, and Installed() tells the caller.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

class CQtChineseTranslation
{
public:
    CQtChineseTranslation();
    explicit CQtChineseTranslation(const QString& folder);
    ~CQtChineseTranslation();
    CQtChineseTranslation(const CQtChineseTranslation&) = delete;
    CQtChineseTranslation& operator=(const CQtChineseTranslation&) = delete;

    bool Installed() const { return m_translator != nullptr; }

private:
    std::unique_ptr<QTranslator> m_translator; // set only while installed
};
