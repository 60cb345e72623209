/*
 * Imports a punch file from the command line the way the manual punch window's file tab does. The
 * local lee parses the arguments, and the file's existence is checked before any login.
 * EntradaPorVentana then logs in, and ImportaChecadas does the work against the logged-in
 * TMainForm. The import's state picks the exit code. After a read, the report lines and the final
 * count go to out, and the messages shown after login go to err.
 */
#include "admin/ImportarChecadas.h"

#include "admin/EntradaPorVentana.h"
#include "admin/Ordenes.h"
#include "app/Main.h"
#include "app/Password.h"
#include "attendance/RegistroDeChecadas.h"
#include "platform/Preferencias.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>

namespace {

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin importar-checadas RUTA ARCHIVO [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso (derechos,\n"
    "departamento o proyecto del usuario, bitácora) e importa el archivo de\n"
    "checadas como la pestaña «Por Archivo» del registro manual de asistencia:\n"
    "cada línea con clave de empleado (columnas 1 a 15), terminal (16 a 20) y\n"
    "fecha y hora ddmmaaaahhnnss (de la columna 21) se registra por el motor\n"
    "como checada manual, salvo que el empleado ya tenga una checada en ese\n"
    "instante. Muestra «Línea N: motivo» por cada línea que no guardó una\n"
    "checada y al final «Se procesaron n checadas de m registros».\n"
    "\n"
    "Opciones:\n"
    "  --servidor S        servidor Firebird; sin servidor se abre el archivo con\n"
    "                      el motor embebido\n"
    "  --usuario U         usuario (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en la variable CHELVO_CLAVE,\n"
    "                      que no queda a la vista en la lista de procesos\n"
    "\n"
    "Termina con 0 si leyó el archivo hasta el final, 1 si el archivo no existe\n"
    "o no se puede leer, si no se pudo abrir la base de datos o si el usuario\n"
    "no tiene derecho a registrar checadas, y 2 si la orden está mal escrita.\n");

// The problem with the command line, or empty when it reads well.
QString lee(const QStringList& args, QStringList& posicionales, QHash<QString, QString>& opciones, bool& ayuda)
{
    // Returns at the first unknown option or missing value. --help seen before that sets ayuda,
    // which the caller honours ahead of the problem: --help --x prints help and ends with 0, while
    // --x --help returns before --help is read and ends with 2.
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString nombre = x.mid(2);
            if (nombre != u"servidor" && nombre != u"usuario" && nombre != u"clave")
                return QStringLiteral("Opción desconocida: %1").arg(x);
            if (i + 1 >= args.size())
                return QStringLiteral("Falta el valor de %1").arg(x);
            // A repeated option keeps its last value, since insert replaces the existing key.
            opciones.insert(nombre, args[++i]);
        } else {
            posicionales << x;
        }
    }
    // With --help, the positional count is not checked.
    if (ayuda)
        return {};
    if (posicionales.size() < 2)
        return QStringLiteral("Faltan la ruta de la base de datos o el archivo de checadas");
    if (posicionales.size() > 2)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[2]);
    return {};
}

} // namespace

int importarChecadas(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList posicionales;
    QHash<QString, QString> opciones;
    bool ayuda = false;
    const QString problema = lee(args, posicionales, opciones, ayuda);
    if (ayuda) {
        out << kAyuda;
        return 0;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    const QString ruta = posicionales[0];
    const QString archivo = posicionales[1];
    // Checked before the login so that a wrong path opens no database. It ends with 1, not 2,
    // because the command line itself was well formed.
    if (!QFileInfo::exists(archivo)) {
        err << MensajeArchivoNoExiste(archivo) << "\n";
        return 1;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "La importación necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    EntradaPorVentana entrada;
    if (!entrada.entra(ruta, opciones, err))
        return 1;
    TMainForm& main = entrada.main();
    RegistroDeMensajes& mensajes = entrada.mensajes();
    // Clears the login's messages, so the ones printed at the end come only from the import.
    mensajes.limpia();

    const ImportacionDeChecadas r = ImportaChecadas(main, archivo);
    // Cancelado ends like a full read, with the report and exit 0. Every other state ends with 1
    // before anything goes to out.
    switch (r.estado) {
    case EstadoDeImportacion::Leido:
    case EstadoDeImportacion::Cancelado:
        break;
    case EstadoDeImportacion::SinDerechos:
        err << kSinAcceso << "\n";
        return 1;
    case EstadoDeImportacion::SinArchivo:
    case EstadoDeImportacion::NoExiste:
        err << MensajeArchivoNoExiste(archivo) << "\n";
        return 1;
    case EstadoDeImportacion::NoLegible:
        // r.error carries the reason the file could not be read.
        err << "No se pudo leer el archivo " << archivo << ": " << r.error << "\n";
        return 1;
    }
    for (const QString& linea : r.informe())
        out << enLineas(linea) << "\n";
    out << r.mensajeFinal() << "\n";
    // Messages a service showed on the way (the activity log's, the server clock's).
    entrada.imprimeMensajes(err);
    return 0;
}
