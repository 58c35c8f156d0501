/*
 * Shows the program's message, error and question boxes and its file dialogs, all titled or
 * started from state kept in function-local statics: the program name, the hooks, the last save
 * folder and the last save request. Each call first looks for its hook; an installed one answers
 * in place of the Qt dialog, otherwise the dialog runs modally and its result is turned into an
 * optional path or an Answer. The dialogs only read the folder, so a caller reports a finished
 * save through NoteSaved to move where the next dialog starts.
 */
#include "formkit/Dialogs.h"

#include "formkit/Accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace formkit {

namespace {

// A function-local static is built on first use, so the name can be set or read even while other
// static objects are still being initialised.
QString& programName() {
    static QString name;
    return name;
}

BoxHook& boxHook() {
    static BoxHook hook;
    return hook;
}

SaveDialogHook& saveDialogHook() {
    static SaveDialogHook hook;
    return hook;
}

// The hooks of the open dialog and the question box.
struct Hooks {
    OpenDialogHook openDialog;
    QuestionHook question;
};
Hooks& hooks() {
    static Hooks installed;
    return installed;
}

SaveDialogRequest& lastSaveRequest() {
    static SaveDialogRequest request;
    return request;
}

QString& lastSaveFolder() {
    static QString folder;
    return folder;
}

// May still return null, when no parent is given and no window of the application is active; the
// dialog then has no owner.
QWidget* ownerOf(QWidget* parent) {
    return parent != nullptr ? parent : QApplication::activeWindow();
}

void showBox(BoxKind kind, QWidget* parent, const QString& text) {
    if (const BoxHook& hook = boxHook()) {
        // A copy: the hook may install another hook while it runs.
        const BoxHook running = hook;
        running(kind, ProgramName(), text);
        return;
    }
    const QMessageBox::Icon icon =
        kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // Taken before the box opens, because the box itself becomes the active window while it runs.
    const QPointer<QWidget> owner = ownerOf(parent);
    QMessageBox box(icon, ProgramName(), text, QMessageBox::Ok, owner);
    MarkDialog(&box);
    // A reader hears the box as what it says, and then the button that closes it.
    box.setAccessibleName(text);
    box.setAccessibleDescription(ProgramName());
    auto* ok = static_cast<QPushButton*>(box.button(QMessageBox::Ok));
    box.setDefaultButton(ok);
    ok->setFocus();
    box.exec();
    // Back to the window the box came from, with its focus, as a window manager would do; without
    // one no window would be active and no control focused.
    if (owner != nullptr && owner->isVisible()) {
        owner->window()->activateWindow();
    }
}

} // namespace

QString ProgramName() {
    return programName();
}

void SetProgramName(const QString& name) {
    programName() = name;
}

void ShowMessage(QWidget* parent, const QString& text) {
    showBox(BoxKind::Message, parent, text);
}

void ShowError(QWidget* parent, const QString& text) {
    showBox(BoxKind::Error, parent, text);
}

std::optional<QString> RunSaveDialog(QWidget* parent) {
    // Recorded before the hook is tried, so LastSaveDialogRequest describes this call whether a
    // hook or the real dialog answers; the defaults wipe out what an earlier call with a filter
    // left.
    lastSaveRequest() = SaveDialogRequest{};
    if (const SaveDialogHook& hook = saveDialogHook()) {
        const SaveDialogHook running = hook;
        return running(lastSaveFolder());
    }
    // An existing file is returned without a question, so replacing it is left to the caller.
    const QString fileName =
        QFileDialog::getSaveFileName(ownerOf(parent), QString(), lastSaveFolder(), QString(),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty()) {
        return std::nullopt;
    }
    return fileName;
}

std::optional<QString> RunSaveDialog(QWidget* parent, const QString& filter,
                                     const QString& suggestedName, bool askBeforeReplacing) {
    lastSaveRequest() = SaveDialogRequest{filter, suggestedName, askBeforeReplacing};
    if (const SaveDialogHook& hook = saveDialogHook()) {
        const SaveDialogHook running = hook;
        return running(lastSaveFolder());
    }
    // With the folder "/home/a" and the name "b.txt" the dialog starts at "/home/a/b.txt"; before
    // any save is noted it gets "b.txt" alone.
    const QString start =
        lastSaveFolder().isEmpty() ? suggestedName : QDir(lastSaveFolder()).filePath(suggestedName);
    const QString fileName = QFileDialog::getSaveFileName(
        ownerOf(parent), QString(), start, filter, nullptr,
        askBeforeReplacing ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty()) {
        return std::nullopt;
    }
    return fileName;
}

std::optional<QString> RunOpenDialog(QWidget* parent, const QString& filter) {
    if (const OpenDialogHook& hook = hooks().openDialog) {
        const OpenDialogHook running = hook;
        return running(lastSaveFolder());
    }
    // Opening starts in the folder of the last noted save, but choosing a file here does not
    // change that folder.
    const QString fileName =
        QFileDialog::getOpenFileName(ownerOf(parent), QString(), lastSaveFolder(), filter);
    if (fileName.isEmpty()) {
        return std::nullopt;
    }
    return fileName;
}

Answer AskYesNoCancel(QWidget* parent, const QString& text) {
    if (const QuestionHook& hook = hooks().question) {
        const QuestionHook running = hook;
        return running(ProgramName(), text);
    }
    QMessageBox box(QMessageBox::Question, ProgramName(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ownerOf(parent));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Так"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ні"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Скасувати"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as Cancel, while Enter takes the default, Yes.
    box.setEscapeButton(QMessageBox::Cancel);
    MarkDialog(&box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void NoteSaved(const QString& path) {
    // Keeps the folder without the file name: "/home/a/b.txt" gives "/home/a". A relative path is
    // resolved against the current directory now, so a later change of directory does not move it.
    lastSaveFolder() = QFileInfo(path).absolutePath();
}

SaveDialogRequest LastSaveDialogRequest() {
    return lastSaveRequest();
}

BoxHook SetBoxHook(BoxHook hook) {
    // Hands back the previous hook so that a caller can restore it afterwards; installing an empty
    // one brings the real box back.
    return std::exchange(boxHook(), std::move(hook));
}

SaveDialogHook SetSaveDialogHook(SaveDialogHook hook) {
    return std::exchange(saveDialogHook(), std::move(hook));
}

OpenDialogHook SetOpenDialogHook(OpenDialogHook hook) {
    return std::exchange(hooks().openDialog, std::move(hook));
}

QuestionHook SetQuestionHook(QuestionHook hook) {
    return std::exchange(hooks().question, std::move(hook));
}

} // namespace formkit
