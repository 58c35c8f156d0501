/*
 * Shows the results of a drive as selectable text and saves them as CSV or plain text. Everything
 * comes from the shared Drive record, which is read again at each showing and each save, so the
 * window keeps no copy beyond the displayed text. Both save buttons end in one helper that asks
 * for a name, writes and reports.
 */
#include "ResultsWindow.h"

#include "model/DriveRecord.h"

#include "formkit/Accessibility.h"
#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"

#include <QPushButton>
#include <QStringList>
#include <QTextEdit>

#include <optional>
#include <string>

namespace drivesim {

namespace {

namespace controls = formkit::controls;

constexpr int kWidth = 560;
constexpr int kHeight = 440;

// The bytes through the same atomic save as every file the program writes.
void SaveThroughDialog(QWidget* parent, const QString& filter, const QString& suggestedName,
                       const std::string& bytes) {
    const std::optional<QString> fileName = formkit::RunSaveDialog(parent, filter, suggestedName);
    if (!fileName) {
        return;
    }
    // The order matters: the bytes take the file's place at Commit, and the note follows it, so a
    // save that throws is not reported as done.
    formkit::AtomicFile file(*fileName);
    file.Write(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    file.Commit();
    formkit::NoteSaved(*fileName);
}

// Each line gets its own line break, the last one too: "a" and "b" give "a\nb\n". The window's
// text has breaks only between lines.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace

ResultsWindow::ResultsWindow() {
    setObjectName(QStringLiteral("ResultsWindow"));
    controls::SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Результати поїздки"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);
    setFixedSize(kWidth, kHeight);

    Text = new QTextEdit(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setGeometry(8, 8, kWidth - 16, kHeight - 52);
    Text->setReadOnly(true);
    Text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Text->setTabChangesFocus(true);
    Text->setLineWrapMode(QTextEdit::WidgetWidth);
    formkit::MarkTextDisplay(Text);
    Text->setAccessibleName(QStringLiteral("Результати поїздки"));

    // With a height of 440 the buttons start at 404, and the text box, from 8 and 388 high, ends
    // at 396, which leaves a gap of 8.
    const int buttonsTop = kHeight - 36;
    SaveCsv = controls::Button(this, "SaveCsv", {8, buttonsTop, 150, 25}, "Зберегти CSV…");
    SaveText = controls::Button(this, "SaveText", {166, buttonsTop, 150, 25}, "Зберегти текст…");
    CloseButton =
        controls::Button(this, "CloseButton", {kWidth - 108, buttonsTop, 100, 25}, "Закрити");
    QObject::connect(SaveCsv, &QPushButton::clicked, this, [this] { SaveCsvClick(); });
    QObject::connect(SaveText, &QPushButton::clicked, this, [this] { SaveTextClick(); });
    QObject::connect(CloseButton, &QPushButton::clicked, this, [this] { Close(); });
    controls::TabOrder({Text, SaveCsv, SaveText, CloseButton});
    Text->setFocus();
}

void ResultsWindow::ShowResults() {
    QStringList lines;
    for (const std::string& line : Drive.TextLines()) {
        lines.append(QString::fromStdString(line));
    }
    // Set as plain text, so characters such as < are shown rather than read as markup.
    Text->setPlainText(lines.join(QLatin1Char('\n')));
    Text->setFocus();
    CenterOnScreen();
    ShowModal();
}

void ResultsWindow::SaveCsvClick() {
    // The record is read inside the guard too, so an error while building the bytes is handled
    // like one while writing them.
    formkit::guarded([this] {
        SaveThroughDialog(this, QStringLiteral("Таблиці CSV (*.csv)"),
                          QStringLiteral("результати.csv"), Drive.Csv());
    });
}

void ResultsWindow::SaveTextClick() {
    formkit::guarded([this] {
        SaveThroughDialog(this, QStringLiteral("Текстові файли (*.txt)"),
                          QStringLiteral("результати.txt"), JoinedLines(Drive.TextLines()));
    });
}

} // namespace drivesim
