#pragma once

#include "formkit/Form.h"

class QTextEdit;

namespace drivesim {

// The help window "Справка": the keys and what they do.
class TForm2 : public formkit::Form {
public:
    TForm2();
    ~TForm2() override;

    QTextEdit* RichEdit1;
};

extern TForm2* Form2;

} // namespace drivesim
