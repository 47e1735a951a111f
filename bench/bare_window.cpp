// The yardstick of the cold-start benchmark: a bare Qt window of the table's size.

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
