/*
 * Parses the `terminal` command line, reads one time clock through LectorDeTerminal at the given
 * IP, port and password, and prints its serial number and model. Help exits with 0, a malformed
 * line with 2, and a blank IP or a failed connection with 1.
 */
#include "admin/LeerTerminal.h"

#include "admin/LineaDeOrden.h"
#include "masterdata/Estaciones.h"

namespace {

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin terminal IP [--puerto N] [--clave C]\n"
    "\n"
    "Se conecta a la terminal (reloj checador) de la dirección IP, como el botón\n"
    "«Leer datos de la terminal» de la ventana Estaciones, y muestra su número de\n"
    "serie y su modelo:\n"
    "  Serial: …\n"
    "  Modelo: …\n"
    "Si no puede conectarse muestra el mensaje de la ventana y termina con 1.\n"
    "IP es una dirección (192.168.1.201), no un nombre; no se consulta ningún\n"
    "otro equipo.\n"
    "\n"
    "Opciones:\n"
    "  --puerto N   puerto de la terminal (4370 si se omite)\n"
    "  --clave C    contraseña numérica de comunicación de la terminal; también\n"
    "               en la variable CHELVO_CLAVE_TERMINAL, que no queda a la vista\n"
    "               en la lista de procesos\n"
    "\n"
    "Termina con 0 si leyó la terminal, 1 si no pudo conectarse y 2 si la orden\n"
    "está mal escrita.\n");

} // namespace

int leerTerminal(const QStringList& args, QTextStream& out, QTextStream& err)
{
    LineaDeOrden l;
    // No switches are known, and only --puerto and --clave take a value, so any other --word is a
    // usage problem.
    QString problema = LeeLineaDeOrden(args, {}, {QStringLiteral("puerto"), QStringLiteral("clave")}, l);
    // Help is printed only when the line also parsed, so --help next to an unknown option still
    // exits with 2.
    if (l.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    int puerto = kPuertoDeTerminal;
    if (problema.isEmpty() && l.posicionales.isEmpty())
        problema = QStringLiteral("Falta la dirección IP de la terminal");
    if (problema.isEmpty() && l.posicionales.size() > 1)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(l.posicionales[1]);
    // enteroDeOrden already rejects negatives and non-numbers; this range test adds zero and the
    // upper bound, so --puerto 0 or --puerto 70000 exits with 2.
    if (problema.isEmpty() && enteroDeOrden(l, "puerto", puerto, problema) && (puerto < 1 || puerto > 65535))
        problema = QStringLiteral("--puerto debe estar entre 1 y 65535");
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    // An IP made only of spaces passes the word count above but is caught here, with exit 1 rather
    // than 2.
    const QString ip = l.posicionales.first().trimmed();
    if (ip.isEmpty()) {
        err << kSinIPValida << "\n";
        return 1;
    }
    // An explicit --clave wins over the environment variable, even when it is given empty.
    const QString clave = l.v.contains(QStringLiteral("clave")) ? l.v.value(QStringLiteral("clave"))
                                                                 : qEnvironmentVariable("CHELVO_CLAVE_TERMINAL");
    LectorDeTerminal lector;
    const LecturaDeTerminal r = lector.Lee(ip, puerto, clave);
    if (!r.conectada) {
        err << MensajeDeConexion(r.codigo) << "\n";
        return 1;
    }
    out << "Serial: " << r.serial.value_or(QString()) << "\n";
    out << "Modelo: " << r.modelo.value_or(QString()) << "\n";
    return 0;
}
