// chelvo-admin: the command-line companion for operators and tests.

#include "admin/Ordenes.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // Only "captura" draws windows, "ficha" lays out pages, "importar-checadas"
    // and "tarjeta" log in through the login window, "reporte-general"
    // builds the grid its exports read and "reporte" runs a report window;
    // never on a screen.
    const bool ventanas = argc > 1 && (qstrcmp(argv[1], "captura") == 0 || qstrcmp(argv[1], "ficha") == 0 ||
                                       qstrcmp(argv[1], "importar-checadas") == 0 ||
                                       qstrcmp(argv[1], "tarjeta") == 0 || qstrcmp(argv[1], "reporte-general") == 0 ||
                                       qstrcmp(argv[1], "aplicar-incidencia") == 0 ||
                                       qstrcmp(argv[1], "reprocesar") == 0 ||
                                       qstrcmp(argv[1], "asistencia-del-dia") == 0 ||
                                       qstrcmp(argv[1], "reporte") == 0 ||
                                       qstrcmp(argv[1], "consulta") == 0 ||
                                       qstrcmp(argv[1], "importar-listas") == 0 ||
                                       qstrcmp(argv[1], "registro-manual") == 0 ||
                                       qstrcmp(argv[1], "diccionario") == 0);
    if (ventanas) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform's notes (no runtime folder, no size hints)
        // are noise between the command's own lines.
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
            if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
                fprintf(stderr, "%s\n", qPrintable(texto));
        });
    }
    std::unique_ptr<QCoreApplication> app(ventanas ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Chelvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Chelvo"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    return ejecutaOrden(app->arguments().mid(1), salida, errores);
}
