// Program entry. The full main window arrives with the window's own module;
// until then Quandor opens a plain main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quandor");
    QApplication::setApplicationVersion(QUANDOR_VERSION);
    QMainWindow window;
    window.setWindowTitle("Quandor");
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
