// calvera: program entry. Starts the Qt application and shows the main window.
#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // removes Qt's own options such as -platform
    QApplication::setApplicationName("calvera");

    std::vector<std::string> args;
    const QStringList qargs = QApplication::arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    const calvera::command_line cl = calvera::parse_command_line(args);
    (void)cl;  // the design-file reader and the host link act on it once they exist

    QMainWindow window;
    window.setWindowTitle("calvera");
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
