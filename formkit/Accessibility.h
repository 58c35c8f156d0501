#pragma once

class QLabel;
class QWidget;

namespace formkit {

class SpinEdit;

// What formkit's controls tell a screen reader, through Qt's accessibility interfaces:
// - a Form is a window, or a dialog (Form::SetKind), never an anonymous pane;
// - a SpinEdit is a spin box whose value and bounds are its own (QAccessibleValueInterface),
//   and every change of its value is announced;
// - a read-out label (MarkReadOut) is read as its name and the value it shows;
// - a LogMemo is a read-only multi-line text whose value is its lines joined by LF; a reader
//   walks it by characters, words, sentences and lines (QAccessibleTextInterface) and sees its
//   caret and selection; appended lines and Clear are announced as text inserted and removed;
// - a StringGrid is a table of its shown cells whose current cell reports the focus only while
//   the focus is in the grid (StringGridAccessible.h).
// Installed once, after the application object exists; Form, SpinEdit, StringGrid and LogMemo
// install it themselves.
void InstallAccessibility();

// A label that shows a value: a screen reader reads its accessible name, or else the text of the
// label whose buddy it is, as the name, and its caption as the value ("Сума виручки:", "0 грн.").
void MarkReadOut(QLabel* label);

// Reports a message box as a dialog titled with its window title.
void MarkDialog(QWidget* window);

namespace detail {
// SpinEdit's hook: its interface is formkit's, and each change of its value is announced.
void MakeAccessible(SpinEdit& edit);
} // namespace detail

} // namespace formkit
