#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace formkit {

// The window layer's own error. Its message goes unchanged into the standard error box, so it is
// written for the user (in Ukrainian). Messages are held as UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    explicit Error(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
    explicit Error(const char* utf8Message) : std::runtime_error(utf8Message) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace formkit
