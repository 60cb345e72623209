// chelvo-admin: the command-line companion for operators and tests.

#include "app/Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

const char* const kAyuda =
    "Uso: chelvo-admin <orden> [opciones]\n"
    "\n"
    "Compañero de línea de órdenes de Chelvo: crea, actualiza e inspecciona\n"
    "bases de datos de empresa, registra e importa checadas y produce\n"
    "exportaciones sin pantalla.\n"
    "\n"
    "Órdenes:\n"
    "  version     muestra la versión del programa\n"
    "  --help      muestra esta ayuda\n"
    "\n"
    "Cada orden acepta --help.\n";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << QString::fromUtf8(kAyuda);
        return 2;
    }
    const QString orden = args.first();
    if (orden == u"--help" || orden == u"-h" || orden == u"ayuda") {
        out << QString::fromUtf8(kAyuda);
        return 0;
    }
    if (orden == u"version" || orden == u"--version") {
        if (args.contains(QStringLiteral("--help"))) {
            out << "Uso: chelvo-admin version\n\nMuestra la versión del programa.\n";
            return 0;
        }
        out << "Chelvo " << kVersionChelvo << "\n";
        return 0;
    }
    err << QStringLiteral("Orden desconocida: «%1». Use chelvo-admin --help.\n").arg(orden);
    return 2;
}
