// The yardstick for start-up time and memory: a Qt Widgets program whose whole window is
// one empty table view, started and measured exactly as the real program is.

#include <QApplication>
#include <QTableView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTableView view;
    view.setWindowTitle(QStringLiteral("bare"));
    view.show();
    return app.exec();
}
