// ModalDialogDriver: answers modal dialogs without a person, for tests of code that opens a
// dialog and runs exec() itself.
//
// Answers are queued and used in order, one per turn: whenever a modal dialog is shown and
// answers are waiting, the first one runs on it inside the dialog's modal loop (fill fields,
// choose items, then click "确定" or "取消", or call accept() or reject()). An answer that leaves
// the dialog open leaves it to the next answer. An answer may queue the answer of a dialog it
// opens itself (a nested exec) before opening it. Nothing depends on timing: the driver polls
// the active modal widget from the event loop. Answers must not spin the event loop other than
// by opening a nested dialog.
#pragma once

#include <functional>

class QDialog;

void AnswerNextModalDialog(std::function<void(QDialog*)> action);

// How many queued answers have not run yet; ClearModalAnswers drops them (for example after
// an operation that stopped before its last dialog).
int PendingModalAnswers();
void ClearModalAnswers();

// Clicks the push button with the given object name ("pushButtonOK" or "pushButtonCancel").
void ClickButton(QDialog* dialog, const char* objectName);
