/*
 * Loads one employee's attendance card for one date from the command line, the way the card window
 * does. It reads the arguments with the shared command-line reader, logs into the company through
 * the login window, and checks the rights to the card menu and to the employee. It then reads the
 * employee, the first attendance record, the comment and the punches in one read-only transaction.
 * The optional overtime and incident overrides are applied before the times are recalculated and
 * printed. --guardar saves like the Save button and --pdf exports the printed card; the exit code
 * is 0 on success, 1 when the card cannot be shown or saved, and 2 for a malformed command.
 */
#include "admin/Tarjeta.h"

#include "admin/EntradaPorVentana.h"
#include "admin/LineaDeOrden.h"
#include "admin/Ordenes.h"
#include "app/Main.h"
#include "app/Password.h"
#include "attendance/DiaDeTarjeta.h"
#include "attendance/RegistroDeChecadas.h"
#include "platform/Preferencias.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Text shown for --help and after every argument error; its exit-code summary matches the returns
// below.
const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin tarjeta RUTA EMPLEADO AAAA-MM-DD [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y carga, como la\n"
    "tarjeta de asistencia, el primer registro del empleado en esa fecha. Muestra\n"
    "«Estatus: », «Retardo: » (minutos), «Tiempo laborado: », «Tiempo Extra: » y\n"
    "«Tiempo extra autorizado: », y después una línea por checada de la lista:\n"
    "marca, fecha y hora, origen y número de checada.\n"
    "Sin --guardar no se escribe nada en la base de datos.\n"
    "\n"
    "Opciones:\n"
    "  --tiempo-extra H:MM  tiempo extra autorizado del día\n"
    "  --incidencia N       incidencia del día (0 la quita)\n"
    "  --guardar            guarda la tarjeta como su botón Guardar y muestra su mensaje\n"
    "  --pdf ARCHIVO        escribe en PDF la tarjeta impresa del día (con foto, o sin\n"
    "                       ella con --sin-foto), con la plantilla de la empresa\n"
    "  --sin-foto           la tarjeta impresa sin la foto del empleado\n"
    "  --servidor S         servidor Firebird; sin servidor se abre el archivo con\n"
    "                       el motor embebido\n"
    "  --usuario U          usuario (SYSDBA si se omite)\n"
    "  --clave C            contraseña; también puede darse en la variable CHELVO_CLAVE\n"
    "\n"
    "Termina con 0 si mostró (y guardó) la tarjeta, 1 si no pudo (empleado o\n"
    "registro inexistente, sin derechos, error de la base de datos) y 2 si la\n"
    "orden está mal escrita.\n");

} // namespace

int tarjeta(const QStringList& args, QTextStream& out, QTextStream& err)
{
    LineaDeOrden linea;
    QString problema = LeeLineaDeOrden(args, {QStringLiteral("guardar"), QStringLiteral("sin-foto")},
                                       {QStringLiteral("servidor"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                        QStringLiteral("tiempo-extra"), QStringLiteral("incidencia"),
                                        QStringLiteral("pdf")},
                                       linea);
    // Help goes to the output with 0 only when the command parsed cleanly; otherwise the problem
    // and the help go to the error stream with 2.
    if (linea.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    const QStringList& pos = linea.posicionales;
    const QHash<QString, QString>& op = linea.v;
    const bool guardar = linea.banderas.contains(QStringLiteral("guardar"));
    const bool sinFoto = linea.banderas.contains(QStringLiteral("sin-foto"));
    // Three positional arguments are expected: path, employee and date. With more, the fourth is
    // named in the message.
    if (problema.isEmpty() && pos.size() != 3)
        problema = pos.size() < 3 ? QStringLiteral("Faltan la ruta, el empleado o la fecha")
                                  : QStringLiteral("Sobra el argumento «%1»").arg(pos[3]);
    // A value of -1 in incidencia and horas means "not given", so the overrides below apply only
    // when the option appeared. An incident of 0 is accepted and applied.
    int empleado = 0, incidencia = -1, horas = -1, minutos = 0;
    QDate fecha;
    if (problema.isEmpty()) {
        bool ok = false;
        empleado = pos[1].toInt(&ok);
        if (!ok)
            problema = QStringLiteral("Clave de empleado inválida: «%1»").arg(pos[1]);
    }
    if (problema.isEmpty()) {
        fecha = QDate::fromString(pos[2].trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            problema = QStringLiteral("Fecha inválida: «%1»; use AAAA-MM-DD").arg(pos[2]);
    }
    if (problema.isEmpty() && op.contains(QStringLiteral("tiempo-extra"))) {
        // The pattern takes one to three hour digits and minutes 00 to 59: "1:30" gives horas 1
        // and minutos 30, while "1:60" and "1:5" are rejected.
        const auto m = QRegularExpression(QStringLiteral("^(\\d{1,3}):([0-5]\\d)$")).match(op.value("tiempo-extra"));
        if (!m.hasMatch())
            problema = QStringLiteral("Tiempo extra inválido: «%1»; use H:MM").arg(op.value("tiempo-extra"));
        else {
            horas = m.captured(1).toInt();
            minutos = m.captured(2).toInt();
        }
    }
    if (problema.isEmpty() && op.contains(QStringLiteral("incidencia"))) {
        bool ok = false;
        incidencia = op.value(QStringLiteral("incidencia")).toInt(&ok);
        if (!ok || incidencia < 0)
            problema = QStringLiteral("Clave de incidencia inválida: «%1»").arg(op.value("incidencia"));
    }
    if (problema.isEmpty() && sinFoto && !op.contains(QStringLiteral("pdf")))
        problema = QStringLiteral("--sin-foto sólo sirve con --pdf");
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    // Checked after the arguments so that a malformed command still returns 2; logging in and the
    // card both run through window classes.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "La tarjeta necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    EntradaPorVentana entrada;
    // entra receives the error stream for its own messages and the connection options from the
    // command line.
    if (!entrada.entra(pos[0], op, err))
        return 1;
    TMainForm& main = entrada.main();
    RegistroDeMensajes& mensajes = entrada.mensajes();
    // The message log is cleared so that later prints show only messages raised by this card.
    mensajes.limpia();
    const TAcceso derechos = main.TraeAcceso(kMenuTarjetaDeAsistencia);
    // Opening the card is always required; the save right is required only with --guardar.
    if (!derechos.Abrir || (guardar && !derechos.Guardar)) {
        err << kSinAcceso << "\n";
        return 1;
    }

    try {
        EmpleadoDeTarjeta emp;
        DiaDeTarjeta dia;
        std::vector<ChecadaDeTarjeta> checadas;
        {
            // Every early return inside this read-only transaction leaves before anything is
            // written.
            Transaccion tr(main.conexion(), ModoTransaccion::SoloLectura);
            const auto e = BuscaEmpleadoDeTarjeta(tr, BusquedaDeEmpleado::Clave, QString::number(empleado));
            if (!e) {
                err << MensajeDeNoEncontrado(BusquedaDeEmpleado::Clave, QString::number(empleado)) << "\n";
                return 1;
            }
            if (!AccesoAlEmpleado(tr, main.sesion(), empleado)) {
                err << kSinAccesoAlEmpleado << "\n";
                return 1;
            }
            emp = *e;
            const std::vector<Fila> filas = DiaDeTarjeta::TraeAsistencia(tr, empleado, fecha);
            if (filas.empty()) {
                err << kSinRegistroDeAsistencia << "\n";
                return 1;
            }
            // The first record of the date is passed in both of the first two arguments.
            dia.ActAsistencia(filas.front(), filas.front(), emp, fecha);
            dia.comentario = LeeComentario(tr, empleado, fecha);
            checadas = TraeChecadas(tr, empleado, fecha);
        }
        // The overrides are set after loading and before ActTiempos, so the recalculated and
        // printed times reflect them.
        if (horas >= 0) {
            dia.horasAutorizadas = horas;
            dia.minutosAutorizados = minutos;
        }
        if (incidencia >= 0)
            dia.incidencia = incidencia;
        dia.ActTiempos(main.conexion(), emp);
        out << "Estatus: " << StatusDeTarjeta().value(dia.status) << "\n";
        out << "Retardo: " << dia.retardo << "\n";
        out << "Tiempo laborado: " << dia.textoLaborado() << "\n";
        out << "Tiempo Extra: " << dia.textoExtra() << "\n";
        out << "Tiempo extra autorizado: " << FormatoDeTiempo(dia.autorizado) << "\n";
        for (const ChecadaDeTarjeta& c : checadas)
            out << MarcaDeChecada(c.tipo) << "\t" << c.fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "\t"
                << OrigenDeChecada(c.origen) << "\t" << c.numChecada << "\n";
        // After saving, pending messages are printed and cleared so they are not repeated with the
        // PDF's. A failed save returns 1 before any PDF is written.
        if (guardar) {
            const GuardadoDeTarjeta g = GuardaDia(main, dia, emp);
            entrada.imprimeMensajes(err);
            mensajes.limpia();
            for (const QString& e : g.errores)
                err << enLineas(e) << "\n";
            if (!g.guardado)
                return 1;
            out << g.mensajeFinal << "\n";
        }
        // The printed card is built from a new read of its data, after the save when --guardar was
        // given; the photo is included unless --sin-foto.
        if (op.contains(QStringLiteral("pdf"))) {
            const ReportePreparado r = ImpresionDeTarjeta(main.conexion(), !sinFoto)
                                           .Prepara(DatosDeTarjetaImpresa(main.conexion(), main.sesion(), empleado, fecha),
                                                    nullptr);
            entrada.imprimeMensajes(err);
            const QString error = ExportaPDF(r, op.value(QStringLiteral("pdf")));
            if (!error.isEmpty()) {
                err << "Error: " << enLineas(error) << "\n";
                return 1;
            }
            out << "Archivo: " << op.value(QStringLiteral("pdf")) << "\n";
        }
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
    return 0;
}
