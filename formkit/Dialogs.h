#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace formkit {

// The program's name: the title of every message box and error box. Set by runProgram() and by
// the test main; empty until then.
QString ProgramName();
void SetProgramName(const QString& name);

// A modal box with the text and an OK button, titled with the program's name. Returns when the
// user has closed it. It runs a nested event loop, so timers keep ticking while it is open and a
// tick's handler may run inside the call.
void ShowMessage(QWidget* parent, const QString& text);

// The standard error box: as ShowMessage, with the error icon. The error boundary calls it.
void ShowError(QWidget* parent, const QString& text);

// The platform's save-file dialog with nothing set: no filter, no default extension, the
// platform's own title, and no question before an existing file is replaced. It opens in the
// folder of the last file saved in this run (see NoteSaved), else in the platform's default.
// Returns the chosen file name, or nothing when the user cancelled. Modal; timers keep ticking
// meanwhile.
std::optional<QString> RunSaveDialog(QWidget* parent);

// The same dialog for one kind of document: `filter` as QFileDialog takes it ("Міста
// (*.city.json);;Усі файли (*)"), `suggestedName` the file name it proposes; the platform asks
// before an existing file is replaced unless `askBeforeReplacing` is false. The same folder
// memory and the same test hook as above.
std::optional<QString> RunSaveDialog(QWidget* parent, const QString& filter,
                                     const QString& suggestedName, bool askBeforeReplacing = true);

// The platform's open-file dialog for existing files of `filter`, in the folder of the last file
// saved (or opened, NoteSaved) in this run. Returns the chosen file, or nothing when cancelled.
std::optional<QString> RunOpenDialog(QWidget* parent, const QString& filter);

// The answers of a question box.
enum class Answer { Yes, No, Cancel };
// A modal question with the buttons "Так", "Ні" and "Скасувати", titled with the program's name;
// Esc and the title-bar button answer Cancel.
Answer AskYesNoCancel(QWidget* parent, const QString& text);

// Tells the save dialog that a file was written at `path`: the next dialog opens in its folder.
// Kept for this run only.
void NoteSaved(const QString& path);

// --- Test seam -------------------------------------------------------------------------------
// While a hook is installed, the boxes and the save dialog above call it instead of opening a
// modal window, and return when it returns. With no hook the real QMessageBox and QFileDialog
// run. Tests install hooks through formkit_testing's MessageRecorder and SaveDialogAnswer.

enum class BoxKind { Message, Error };

using BoxHook = std::function<void(BoxKind kind, const QString& title, const QString& text)>;
// Installs `hook` (an empty one removes it) and returns the hook it replaces.
BoxHook SetBoxHook(BoxHook hook);

// The hook is given the folder the dialog would open in (empty for the platform's default).
using SaveDialogHook = std::function<std::optional<QString>(const QString& folder)>;
// What the last save dialog was opened with (hook or not), for tests.
struct SaveDialogRequest {
    QString filter;        // empty: none
    QString suggestedName; // empty: none
    bool asksBeforeReplacing = false;
};
SaveDialogRequest LastSaveDialogRequest();
// Installs `hook` (an empty one removes it) and returns the hook it replaces.
SaveDialogHook SetSaveDialogHook(SaveDialogHook hook);

// The same for the open dialog.
using OpenDialogHook = std::function<std::optional<QString>(const QString& folder)>;
OpenDialogHook SetOpenDialogHook(OpenDialogHook hook);

// The question box's hook is given the title and the text and returns the answer.
using QuestionHook = std::function<Answer(const QString& title, const QString& text)>;
QuestionHook SetQuestionHook(QuestionHook hook);

} // namespace formkit
