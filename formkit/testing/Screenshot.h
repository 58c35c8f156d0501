#pragma once

#include <QString>

class QWidget;

namespace formkit::testing {

// Renders the widget (a window: its client area) as it would look on screen and saves it as a
// PNG file. Returns false when the file cannot be written.
[[nodiscard]] bool SaveScreenshot(QWidget* widget, const QString& pngPath);

} // namespace formkit::testing
