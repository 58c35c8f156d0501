// The bare Qt window a program's first frame is measured against: a QMainWindow with a QLabel.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Автопарк")));
    window.resize(640, 480);
    window.show();
    return application.exec();
}
