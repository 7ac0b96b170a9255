// ModalDialogDriver: answers the next modal dialog without a person, for tests of code that
// opens a dialog and runs exec() itself.
//
// AnswerNextModalDialog queues an action; once the caller's exec() has shown its dialog, the
// action runs on it inside the dialog's modal loop (fill fields, choose items, then click
// "确定" or "取消", or call accept() or reject()). An action that leaves the dialog open leaves
// it to the next queued action. Nothing depends on timing: the driver polls the active modal
// widget from the event loop.
#pragma once

#include <functional>

class QDialog;

void AnswerNextModalDialog(std::function<void(QDialog*)> action);

// Clicks the push button with the given object name ("pushButtonOK" or "pushButtonCancel").
void ClickButton(QDialog* dialog, const char* objectName);
