/*
 * Writes one employee's sheet as PDF from the command line without opening a window. It opens the
 * connection directly with Conexion::abre under the Administrador role, builds the sheet with
 * PreparaHojaDeEmpleado and saves it with ExportaPDF. Messages recorded during preparation are
 * printed to out. A database error is caught so that those messages still appear, followed by the
 * error on err.
 */
#include "admin/Ficha.h"

#include "admin/Ordenes.h"
#include "db/Conexion.h"
#include "db/ErrorBD.h"
#include "masterdata/HojaDeEmpleado.h"
#include "ui/Mensaje.h"

namespace {

const QString kAyudaFicha = QString::fromUtf8(
    "Uso: chelvo-admin ficha RUTA EMPLEADO ARCHIVO.pdf [opciones]\n"
    "\n"
    "Escribe en ARCHIVO.pdf la ficha del empleado que muestra «Imprimir» en la\n"
    "ventana de empleados: la plantilla guardada de la ficha si la hay, si no\n"
    "la original. Sirve para imprimir expedientes de personal en lote.\n"
    "Muestra los mensajes que la ventana habría mostrado. Termina con 0 si\n"
    "escribió el archivo, 1 si el empleado no existe o algo falló y 2 si la\n"
    "orden está mal escrita.\n"
    "\n"
    "Opciones:\n"
    "  --servidor S        servidor Firebird (\"localhost\", \"10.0.0.5\", \"equipo/3051\");\n"
    "                      sin servidor se abre el archivo con el motor embebido\n"
    "  --usuario U         usuario del servidor (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en la variable CHELVO_CLAVE,\n"
    "                      que no queda a la vista en la lista de procesos\n");

} // namespace

int ficha(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList posicionales;
    ParametrosConexion p;
    p.usuario = QStringLiteral("SYSDBA");
    // The environment variable is only the default; a --clave given on the command line overrides
    // it.
    p.clave = qEnvironmentVariable("CHELVO_CLAVE");
    p.rol = QStringLiteral("Administrador");
    QString problema;
    // Parsing stops at the first problem. So --x --help never reaches --help and ends with 2,
    // while --help --x prints help and ends with 0.
    for (int i = 0; i < args.size() && problema.isEmpty(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            out << kAyudaFicha;
            return 0;
        }
        if (!x.startsWith(u"--")) {
            posicionales << x;
            continue;
        }
        const QString nombre = x.mid(2);
        if (nombre != u"servidor" && nombre != u"usuario" && nombre != u"clave") {
            problema = QStringLiteral("Opción desconocida: %1").arg(x);
        } else if (i + 1 >= args.size()) {
            problema = QStringLiteral("Falta el valor de %1").arg(x);
        } else {
            const QString valor = args[++i];
            (nombre == u"servidor" ? p.servidor : nombre == u"usuario" ? p.usuario : p.clave) = valor;
        }
    }
    bool ok = false;
    int clave = 0;
    if (problema.isEmpty() && posicionales.size() < 3)
        problema = QStringLiteral("Faltan la ruta, el empleado o el archivo PDF");
    if (problema.isEmpty() && posicionales.size() > 3)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[3]);
    if (problema.isEmpty()) {
        // toInt refuses text such as 12a, leaving ok false; a signed number such as -5 still
        // reads.
        clave = posicionales[1].toInt(&ok);
        if (!ok)
            problema = QStringLiteral("El empleado debe ser un número: «%1»").arg(posicionales[1]);
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaFicha;
        return 2;
    }
    p.baseDeDatos = posicionales[0];

    RegistroDeMensajes mensajes;
    const auto imprime = [&] {
        for (const RegistroDeMensajes::Registro& m : mensajes.mensajes())
            out << enLineas(m.texto) << "\n";
    };
    try {
        Conexion cx = Conexion::abre(p);
        Plantilla plantilla;
        const auto hoja = PreparaHojaDeEmpleado(cx, clave, p.usuario, plantilla);
        // Messages are printed whether or not a sheet came back; a null sheet then ends with 1.
        imprime();
        if (!hoja)
            return 1;
        const QString error = ExportaPDF(*hoja, posicionales[2]);
        if (!error.isEmpty()) {
            err << error << "\n";
            return 1;
        }
        return 0;
    } catch (const ErrorBD& e) {
        imprime();
        err << enLineas(QStringLiteral("Error: ") + e.mensaje()) << "\n";
        return 1;
    }
}
