// CPromptSlot: the prompt a widget asks through: an injected IPrompt (tests, a program's shared
// prompt) or, by default, a Qt prompt created on first use with the given parent (null: message
// boxes without a parent window).
#pragma once

#include "CQtPrompt.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CPromptSlot
{
public:
    explicit CPromptSlot(QWidget* parent = nullptr) : m_parent(parent) {}

    // Not owned; must outlive the user. Null restores the own Qt prompt.
    void Set(IPrompt* prompt) { m_injected = prompt; }
    // The injected prompt (null when none), to hand on to dialogs the owner opens.
    IPrompt* Injected() const { return m_injected; }
    IPrompt& Get()
    {
        if (m_injected != nullptr)
            return *m_injected;
        if (!m_own)
            m_own = std::make_unique<CQtPrompt>(m_parent.data());
        return *m_own;
    }

private:
    QPointer<QWidget> m_parent;
    IPrompt* m_injected = nullptr;
    std::unique_ptr<IPrompt> m_own;
};
