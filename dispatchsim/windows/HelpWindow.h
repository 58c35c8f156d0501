#pragma once

#include "formkit/Form.h"

class QTextBrowser;

namespace dispatchsim {

// "Довідка": what the two windows do, every field and its range, what the statistics mean, the
// grid's paste and copy, city files and the keys. A window of its own beside the program's
// windows, read with the keyboard as well as the mouse; Esc closes it.
class HelpWindow : public formkit::Form {
public:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* Text;
};

} // namespace dispatchsim
