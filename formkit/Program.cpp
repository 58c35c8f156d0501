#include "formkit/Program.h"

#include "formkit/Boundary.h"
#include "formkit/Dialogs.h"
#include "formkit/detail/Internal.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

#include <optional>
#include <stdexcept>
#include <vector>

namespace formkit {

namespace {

bool g_loopRunning = false;
std::vector<std::unique_ptr<Form>>* g_programForms = nullptr;

} // namespace

namespace detail {

bool programLoopRunning() {
    return g_loopRunning;
}

Form* adoptForm(std::unique_ptr<Form> form) {
    if (g_programForms == nullptr) {
        throw std::logic_error("formkit::CreateForm is for runProgram's createForms only");
    }
    g_programForms->push_back(std::move(form));
    return g_programForms->back().get();
}

} // namespace detail

void ApplyProgramFont() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

void ApplyProgramStyle() {
    // The classic style draws controls as the programs' users know them: group-box captions on
    // the frame line, sunken edit fields, grey 3D buttons.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
}

void InitProgram(const char* name) {
    const QString programName = QString::fromUtf8(name);
    SetProgramName(programName);
    QCoreApplication::setApplicationName(programName);
    ApplyProgramStyle();
    ApplyProgramFont();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

int runProgram(int argc, char** argv, const char* name, const std::function<void()>& createForms) {
    std::optional<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        application.emplace(argc, argv);
    }
    std::vector<std::unique_ptr<Form>> forms;
    g_programForms = &forms;
    try {
        InitProgram(name);
        createForms();
        g_programForms = nullptr;
        if (Form* mainForm = Form::MainForm()) {
            g_loopRunning = true;
            mainForm->Show();
            // Its activation may already have closed it.
            if (mainForm->isVisible()) {
                QApplication::exec();
            }
        }
    } catch (...) {
        detail::reportEscapedError(std::current_exception());
    }
    g_loopRunning = false;
    g_programForms = nullptr;
    while (!forms.empty()) {
        forms.pop_back();
    }
    return 0;
}

} // namespace formkit
