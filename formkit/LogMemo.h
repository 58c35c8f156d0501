#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace formkit {

// A read-only log: lines appended at the end, a vertical scroll bar, the newest line scrolled
// into view. Appending is cheap for long logs. Change its text only through AppendLine() and
// Clear(): Lines() and SaveToFile() work from the lines kept here.
class LogMemo : public QPlainTextEdit {
public:
    explicit LogMemo(QWidget* parent = nullptr);

    // A text with line breaks (LF, CR LF or CR) is appended as several lines.
    void AppendLine(const QString& line);
    void Clear();
    const QStringList& Lines() const { return lines_; }

    // Writes the lines in Windows-1251, each followed by CR LF (the last included; an empty log
    // gives an empty file), replacing the file at once when all is written. On failure (a
    // character outside the code page, a file that cannot be written) throws formkit::Error
    // with a message naming the file; an existing file is then left untouched.
    void SaveToFile(const QString& path) const;

private:
    QStringList lines_;
};

} // namespace formkit
