/*
 * Checks from the command line whether an incident may be applied to an employee on a date. It
 * first reads the arguments into four positionals (database path, incident key, employee key,
 * date) and up to three connection options. It then opens a connection with the fixed role
 * "Administrador" and passes the keys and date to EvaluaReglasIncidencia, printing its message, if
 * any, and the verdict. Usage problems print the help text on the error stream and return 2. An
 * ErrorBD from connecting or evaluating returns 1. Either verdict returns 0.
 */
#include "admin/Regla.h"

#include "admin/Ordenes.h"
#include "db/Conexion.h"
#include "masterdata/ReglasDeIncidencia.h"

#include <QDate>
#include <QHash>

namespace {

// Help text: written to the output stream for --help, and to the error stream after any usage
// problem.
const QString kAyudaRegla = QString::fromUtf8(
    "Uso: chelvo-admin regla RUTA INCIDENCIA EMPLEADO AAAA-MM-DD [opciones]\n"
    "\n"
    "Revisa, como lo hacen las ventanas que aplican incidencias, si la incidencia\n"
    "puede aplicarse al empleado en esa fecha: los máximos al año, al mes, a la\n"
    "quincena, a la semana y de días consecutivos, los días permitidos y las reglas\n"
    "SQL del catálogo de incidencias. Las reglas se ejecutan en una transacción de\n"
    "solo lectura: la revisión no cambia nada en la base de datos.\n"
    "Muestra el mensaje que mostraría la ventana, si lo hay, y después\n"
    "«Se puede aplicar» o «No se puede aplicar». Termina con 0 en ambos casos,\n"
    "con 1 y «Error: » más el texto del servidor si una regla falla (una regla sin\n"
    "la columna Valor, un error de sintaxis) y con 2 si la orden está mal escrita.\n"
    "\n"
    "Opciones:\n"
    "  --servidor S        servidor Firebird (\"localhost\", \"10.0.0.5\", \"equipo/3051\");\n"
    "                      sin servidor se abre el archivo con el motor embebido\n"
    "  --usuario U         usuario del servidor (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en la variable CHELVO_CLAVE,\n"
    "                      que no queda a la vista en la lista de procesos\n");

} // namespace

int regla(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Only these three options are accepted, and each one must be followed by its value.
    const QStringList validas = {QStringLiteral("servidor"), QStringLiteral("usuario"), QStringLiteral("clave")};
    QStringList posicionales;
    QHash<QString, QString> opciones;
    QString problema;
    // The loop stops at the first problem, so a later --help is never reached: "--foo x --help"
    // reports "Opción desconocida" and returns 2.
    for (int i = 0; i < args.size() && problema.isEmpty(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            out << kAyudaRegla;
            return 0;
        }
        // The next argument is always taken as the value, even if it starts with "--". For
        // example, "--clave --x" stores "--x". A repeated option overwrites the earlier one in the
        // hash, so the last value wins.
        if (x.startsWith(u"--")) {
            const QString nombre = x.mid(2);
            if (!validas.contains(nombre))
                problema = QStringLiteral("Opción desconocida: %1").arg(x);
            else if (i + 1 >= args.size())
                problema = QStringLiteral("Falta el valor de %1").arg(x);
            else
                opciones.insert(nombre, args[++i]);
        } else {
            // Any argument not starting with "--" is positional, including a single-dash one like
            // "-x" (only "-h" is handled above).
            posicionales << x;
        }
    }
    // Exactly four positionals are required. With five or more, the fifth is the one named in the
    // message.
    if (problema.isEmpty() && posicionales.size() < 4)
        problema = QStringLiteral("Faltan la ruta, la incidencia, el empleado o la fecha");
    if (problema.isEmpty() && posicionales.size() > 4)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[4]);
    int incidencia = 0, empleado = 0;
    QDate fecha;
    if (problema.isEmpty()) {
        bool ok = false;
        // QString::toInt rejects trailing text, so "12a" fails. A negative key such as "-5" is
        // positional and still parses.
        incidencia = posicionales[1].toInt(&ok);
        if (!ok)
            problema = QStringLiteral("Clave de incidencia inválida: «%1»").arg(posicionales[1]);
    }
    if (problema.isEmpty()) {
        bool ok = false;
        empleado = posicionales[2].toInt(&ok);
        if (!ok)
            problema = QStringLiteral("Clave de empleado inválida: «%1»").arg(posicionales[2]);
    }
    if (problema.isEmpty()) {
        // The text is trimmed first; after that, it must match the exact yyyy-MM-dd pattern.
        fecha = QDate::fromString(posicionales[3].trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            problema = QStringLiteral("Fecha inválida: «%1»; use AAAA-MM-DD").arg(posicionales[3]);
    }
    // Every usage problem takes the same path: its message, a blank line, the help text, and exit
    // code 2.
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaRegla;
        return 2;
    }
    try {
        ParametrosConexion p;
        p.servidor = opciones.value(QStringLiteral("servidor"));
        p.baseDeDatos = posicionales[0];
        p.usuario = opciones.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
        // An explicit --clave takes precedence over CHELVO_CLAVE. If neither is given, the
        // password is empty.
        p.clave = opciones.contains(QStringLiteral("clave")) ? opciones.value(QStringLiteral("clave"))
                                                             : qEnvironmentVariable("CHELVO_CLAVE");
        p.rol = QStringLiteral("Administrador");
        // The connection is opened inline. An ErrorBD thrown by Conexion::abre or by the
        // evaluation goes to the catch below.
        const ResultadoDeReglas r = EvaluaReglasIncidencia(Conexion::abre(p), incidencia, empleado, fecha);
        // The message is printed only when the rules produced one. It passes through enLineas
        // first.
        if (!r.mensaje.isEmpty())
            out << enLineas(r.mensaje) << "\n";
        out << (r.aplica ? "Se puede aplicar" : "No se puede aplicar") << "\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
}
