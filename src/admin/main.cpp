// chelvo-admin: the command-line companion for operators and tests.

#include "admin/Ordenes.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Chelvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Chelvo"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    return ejecutaOrden(app.arguments().mid(1), salida, errores);
}
