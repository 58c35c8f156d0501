#pragma once

class QLabel;
class QTextEdit;
class QWidget;

namespace formkit {

// What formkit's controls tell a screen reader, through Qt's accessibility interfaces. Each
// interface sits beside its widget (WindowAccessible, SpinEditAccessible, LineEditAccessible,
// ReadOutAccessible, TextDisplayAccessible, ReadOnlyElementAccessible, PictureBoxAccessible);
// this is the one place that gives Qt each of them:
// - a Form is a window, or a dialog (Form::SetKind), never an anonymous pane;
// - a SpinEdit is a spin box whose text and caret are its field's and whose value is the number
//   shown, with its bounds; every change of its value is announced, and its focus before any
//   move of its caret (a reader hears its name when it is entered);
// - every line edit is read and edited as a text, and no query at its end can hang;
// - a read-out label (MarkReadOut) is heard as the value it shows, described by its caption;
// - a text display (MarkTextDisplay) is a read-only multi-line text;
// - a LogMemo is a read-only multi-line text whose value is its lines joined by LF; a reader
//   walks it by characters, words, sentences and lines (QAccessibleTextInterface) and sees its
//   caret and selection; appended lines and Clear are announced as text inserted and removed,
//   and its new lines are said while it has the focus (LogAnnouncement);
// - an Announcement (formkit/Announcement.h) is a notification: what a window says by itself;
// - a StringGrid is a table of its shown cells whose current cell reports the focus only while
//   the focus is in the grid (StringGridAccessible.h);
// - a row of dialog buttons, or a viewport, is never focused beside the control it hands its
//   focus to.
// Installed once, after the application object exists (InitProgram does it).
void InstallAccessibility();

// A label that shows a value: a screen reader hears the value (or the label's accessible name,
// when it has one), described by its accessible description or else by the text of the label
// whose buddy it is ("0 грн.", described "Сума виручки:").
void MarkReadOut(QLabel* label);

// A text box that only displays its text (the help): a read-only multi-line text that a reader
// walks whole, with nothing selected.
void MarkTextDisplay(QTextEdit* edit);

// Reports a message box as a dialog.
void MarkDialog(QWidget* window);

} // namespace formkit
