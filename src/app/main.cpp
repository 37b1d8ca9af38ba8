// calvera: program entry. Starts the Qt application and runs the program's windows.
#include <QApplication>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // removes Qt's own options such as -platform
    QApplication::setApplicationName("calvera");

    std::vector<std::string> args;
    const QStringList qargs = QApplication::arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    return run_program(calvera::parse_command_line(args));
}
