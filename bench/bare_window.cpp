// The bare yardstick of the cold-start benchmark: an empty Qt window of the table's size, the
// least any window of that size pays.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Black Jack"));
    window.setFixedSize(695, 565); // the table's client area
    window.show();
    return QApplication::exec();
}
