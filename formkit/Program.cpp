#include "formkit/Program.h"

#include "formkit/Accessibility.h"
#include "formkit/Boundary.h"
#include "formkit/Dialogs.h"
#include "formkit/detail/Internal.h"

#include "ProjectInfo.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace formkit {

namespace {

bool g_loopRunning = false;
std::vector<std::unique_ptr<Form>>* g_programForms = nullptr;

QIcon ProgramIcon(IconDrawing draw) {
    // The sizes a window's frame, task bar and switcher show; the installed icons serve the
    // larger ones. Every window sends each size to the X server as it is made, and 128 and 256
    // were nine tenths of those bytes.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(IconImage(draw, size)));
    }
    return icon;
}

// The classic style, but for the icon of a menu bar's extension button, which every bar asks
// for when it is made and shows only when its menus do not fit: reading it decodes the style's
// image files through Qt's image readers, about 1.2 ms before the first frame
// (formkit_first_frame). The icon is read from the classic style when it is first drawn.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && option == nullptr) {
            return QIcon(new IconOnFirstUse(which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    class IconOnFirstUse : public QIconEngine {
    public:
        explicit IconOnFirstUse(StandardPixmap which) : which_(which) {}

        void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                   QIcon::State state) override {
            icon().paint(painter, rect, Qt::AlignCenter, mode, state);
        }
        QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
            return icon().pixmap(size, mode, state);
        }
        QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
            return icon().actualSize(size, mode, state);
        }
        QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
            return icon().availableSizes(mode, state);
        }
        QIconEngine* clone() const override { return new IconOnFirstUse(*this); }

    private:
        const QIcon& icon() {
            if (!read_) {
                // The style in use when it is drawn; the classic one under this program's.
                const QStyle* style = QApplication::style();
                if (const auto* program = dynamic_cast<const ProgramStyle*>(style)) {
                    style = program->baseStyle();
                }
                icon_ = style->standardIcon(which_);
                read_ = true;
            }
            return icon_;
        }

        StandardPixmap which_;
        bool read_ = false;
        QIcon icon_;
    };
};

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

// Qt's own texts (dialog buttons, the file dialog) in the programs' language. Installed once per
// application; without Qt's translations installed they stay in English.
void LoadQtTranslations() {
    static QPointer<QTranslator> installed;
    if (installed) {
        return;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_uk"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

// Qt's messages while its platform starts are held back. When the display named cannot be
// reached, Qt ends the process from inside a fatal message (a core dump, after three lines of
// its own); the program says so in one line and exits with 1 instead. Otherwise the messages
// go out as they came once the start is over.
class PlatformStart {
public:
    explicit PlatformStart(const char* programName) : programName_(programName) {
        current_ = this;
        previous_ = qInstallMessageHandler(hold);
    }
    ~PlatformStart() {
        qInstallMessageHandler(previous_);
        const std::lock_guard lock(mutex_);
        current_ = nullptr;
        for (const Held& message : held_) {
            message.passOn(previous_);
        }
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;

        void passOn(QtMessageHandler handler) const {
            const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                             function.isNull() ? nullptr : function.constData(),
                                             category.isNull() ? nullptr : category.constData());
            handler(type, context, text);
        }
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        PlatformStart* start = current_;
        if (start == nullptr) {
            return; // another thread's message, just as the start ended
        }
        const std::lock_guard lock(start->mutex_);
        start->held_.push_back({type, QByteArray(context.file), context.line,
                                QByteArray(context.function), QByteArray(context.category), text});
        if (type == QtFatalMsg) {
            start->fail();
        }
    }

    // Inside Qt's fatal message: Qt aborts once the handler returns.
    void fail() {
        const bool displayUnreachable = std::any_of(held_.begin(), held_.end(), [](const Held& m) {
            return m.category == "qt.qpa.xcb" &&
                   m.text.startsWith(QLatin1String("could not connect to display"));
        });
        if (displayUnreachable) {
            const QByteArray display = qgetenv("DISPLAY");
            std::fprintf(stderr,
                         "%s: графічний сеанс DISPLAY=%s не відповідає / the graphical session "
                         "DISPLAY=%s does not answer\n",
                         programName_, display.constData(), display.constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
        for (const Held& message : held_) {
            message.passOn(previous_);
        }
        held_.clear();
    }

    static inline std::atomic<PlatformStart*> current_ = nullptr;
    const char* programName_;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    std::vector<Held> held_;
};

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
        const QPalette palette = style->standardPalette();
        QApplication::setStyle(new ProgramStyle(style));
        QApplication::setPalette(palette);
    }
}

QImage IconImage(IconDrawing draw, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    draw(painter);
    return image;
}

bool NoGraphicalSession() {
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void InitProgram(const char* name) {
    const QString programName = QString::fromUtf8(name);
    SetProgramName(programName);
    QCoreApplication::setApplicationName(programName);
    QCoreApplication::setApplicationVersion(QStringLiteral(VS_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VS_ID_PREFIX ".") + programName);
    LoadQtTranslations();
    ApplyProgramStyle();
    ApplyProgramFont();
    InstallAccessibility();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

int runProgram(int argc, char** argv, const char* name, IconDrawing icon,
               const std::function<void()>& createForms) {
    std::optional<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Qt would abort with a core dump; a desktop program says what is missing.
        if (NoGraphicalSession()) {
            std::fprintf(stderr,
                         "%s: потрібен графічний сеанс, не задано ні DISPLAY, ні WAYLAND_DISPLAY / "
                         "a graphical session is needed: neither DISPLAY nor WAYLAND_DISPLAY is "
                         "set\n",
                         name);
            return 1;
        }
        const PlatformStart start(name);
        application.emplace(argc, argv);
    }
    std::vector<std::unique_ptr<Form>> forms;
    g_programForms = &forms;
    try {
        InitProgram(name);
        QApplication::setWindowIcon(ProgramIcon(icon));
        createForms();
        // A window the first frame does not show may be made later, on first use, and is owned
        // like the others.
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
