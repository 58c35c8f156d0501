/*
 * Grabs the widget's rendering into a pixmap and writes that as PNG.
 */
#include "formkit/testing/Screenshot.h"

#include <QPixmap>
#include <QWidget>

namespace formkit::testing {

bool SaveScreenshot(QWidget* widget, const QString& pngPath) {
    return widget->grab().save(pngPath, "PNG");
}

} // namespace formkit::testing
