#pragma once

#include "formkit/AtomicFile.h"
#include "formkit/Windows1251Table.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace formkit {

// Lines written to a file in Windows-1251, each followed by CR LF, whole or not at all (through
// AtomicFile). Each line is encoded into one reused buffer and written in pieces, so a long text
// is never held a second time. The bytes come from Windows1251Table, UTF-8 lines without a copy
// in UTF-16.
//
//     formkit::Windows1251Writer file(path);
//     for (...) if (!file.WriteLine(line)) file.Fail(message);
//     file.Commit();
class Windows1251Writer {
public:
    // Throws Error when the code page is not available or the target cannot be written.
    explicit Windows1251Writer(const QString& path);

    // False, with nothing of the line written, when it has a character the code page lacks.
    [[nodiscard]] bool WriteLine(QStringView line);
    // The same for a line in UTF-8; a line that is no valid UTF-8 is refused too.
    [[nodiscard]] bool WriteUtf8Line(std::string_view line);
    // A line already in Windows-1251 (its bytes from Windows1251Table), written as it stands.
    void WriteEncodedLine(std::string_view bytes);
    // `utf8` in Windows-1251, as WriteUtf8Line writes it; nullopt when it cannot be.
    static std::optional<std::string> Encoded(std::string_view utf8);
    void Commit();
    // Abandons the file and throws Error with `message`.
    [[noreturn]] void Fail(const QString& message) { file_.Fail(message); }

private:
    template <class Text> bool writeEncoded(Text line);
    void handOnGathered(); // the lines gathered go to the file once they are a piece

    const Windows1251Table* table_;
    AtomicFile file_;
    QByteArray encoded_;
};

// The refusal of a log whose line `lineNumber` (from 1) has a character the code page lacks.
QString UnencodableLineMessage(qsizetype lineNumber, const QString& path);

} // namespace formkit
