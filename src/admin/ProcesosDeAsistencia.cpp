/*
 * Implements the chelvo-admin attendance commands: applying or removing an incidence,
 * reprocessing, the day's attendance board, and manual check-ins. Each command follows the same
 * order. First `lee` and the small parsing helpers fill an `Argumentos`, keeping only the first
 * problem found, and any problem exits with 2 and the command's help. Then the command requires a
 * QApplication, logs in through `EntradaPorVentana`, checks the user's menu rights, builds the
 * list of employee keys, and hands them to the attendance engine. Engine answers go to `out` and
 * failures to `err`. `reprocesar` alone installs a SIGINT handler, which sets the shared
 * `interrumpido` flag so the run stops between employees.
 */
#include "admin/ProcesosDeAsistencia.h"

#include "admin/EntradaPorVentana.h"
#include "admin/Ordenes.h"
#include "attendance/AplicacionDeIncidencias.h"
#include "attendance/ConsultaDeEmpleados.h"
#include "attendance/RegistroDeChecadas.h"
#include "attendance/Reproceso.h"
#include "attendance/TableroDelDia.h"
#include "db/Consulta.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>

#include <csignal>

namespace {

// Login options every command accepts, even when the command's own list of valued options omits
// them; their values stay in `opciones` and reach `EntradaPorVentana::entra` unchanged.
const QStringList kOpcionesDeEntrada = {QStringLiteral("servidor"), QStringLiteral("usuario"), QStringLiteral("clave")};

// Appended to each command's help so all four describe the login options the same way.
const QString kOpcionesDeEntradaAyuda = QString::fromUtf8(
    "  --servidor S         servidor Firebird; sin servidor se abre el archivo con\n"
    "                       el motor embebido\n"
    "  --usuario U          usuario (SYSDBA si se omite)\n"
    "  --clave C            contraseña; también puede darse en la variable CHELVO_CLAVE\n");

// The arguments of a command: one path, options with a value, switches.
struct Argumentos {
    // Arguments not starting with "--"; once `lee` returns with no problem and no help request,
    // this holds exactly one entry, the database path.
    QStringList posicionales;
    // Option name without the dashes, mapped to its value; a repeated option keeps its last value
    // because `insert` replaces.
    QHash<QString, QString> opciones;
    // Switches that were present; a switch takes no value.
    QSet<QString> banderas;
    // First error found, in the words shown to the operator; empty means valid so far, and every
    // helper below does nothing once it is set.
    QString problema;
    // Set by --help or -h; the problem and positional checks are then skipped, so callers test it
    // before `problema`.
    bool ayuda = false;
};

// Splits `args` into positionals, valued options and switches, stopping at the first error. Names
// in `banderas` are tested before valued names, so a name in both lists counts as a switch. A
// valued option takes the following argument whatever it looks like: "--recorrer -1:30" stores
// "-1:30", and "--folio --grupo" stores "--grupo" as the folio. A single dash is not an option
// marker, so "-x" becomes a positional.
Argumentos lee(const QStringList& args, const QStringList& conValor, const QStringList& banderas)
{
    Argumentos a;
    // The `problema` test ends the scan at the first error, so "--x --help" reports the unknown
    // option instead of showing help.
    for (int i = 0; i < args.size() && a.problema.isEmpty(); ++i) {
        const QString& x = args[i];
        // Returning at once skips the positional-count check, so "--help" with no path still shows
        // help.
        if (x == u"--help" || x == u"-h") {
            a.ayuda = true;
            return a;
        }
        if (!x.startsWith(u"--")) {
            a.posicionales << x;
            continue;
        }
        const QString nombre = x.mid(2);
        if (banderas.contains(nombre))
            a.banderas.insert(nombre);
        else if (!conValor.contains(nombre) && !kOpcionesDeEntrada.contains(nombre))
            a.problema = QStringLiteral("Opción desconocida: %1").arg(x);
        else if (i + 1 >= args.size())
            a.problema = QStringLiteral("Falta el valor de %1").arg(x);
        else
            a.opciones.insert(nombre, args[++i]);
    }
    // Runs only after the whole list is scanned: ["ruta", "otra"] gives «Sobra el argumento
    // «otra»», and no positional gives the missing-path message.
    if (a.problema.isEmpty() && a.posicionales.size() != 1)
        a.problema = a.posicionales.isEmpty() ? QStringLiteral("Falta la ruta de la base de datos")
                                               : QStringLiteral("Sobra el argumento «%1»").arg(a.posicionales[1]);
    return a;
}

// "--claves A-B" into `inicial` and `final_` (left alone without the option);
// `desdeUno` asks for A of 1 or more, as a list whose range starts at 0 takes none.
void claves(Argumentos& a, bool desdeUno, int& inicial, int& final_)
{
    // Leaving `inicial` and `final_` untouched when the option is absent keeps the filter's own
    // defaults; an earlier problem is never overwritten.
    if (!a.problema.isEmpty() || !a.opciones.contains(QStringLiteral("claves")))
        return;
    const QString texto = a.opciones.value(QStringLiteral("claves"));
    // At most nine digits per end keeps `toInt` inside int range; the text is trimmed, so " 5-20 "
    // matches and gives 5 and 20.
    const auto m = QRegularExpression(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$")).match(texto.trimmed());
    // Rejects a reversed range such as "20-5", and "0-3" only when `desdeUno` is set.
    if (!m.hasMatch() || (desdeUno && m.captured(1).toInt() < 1) || m.captured(2).toInt() < m.captured(1).toInt()) {
        a.problema = desdeUno ? QStringLiteral("Claves inválidas: «%1»; use A-B, de 1 en adelante").arg(texto)
                              : QStringLiteral("Claves inválidas: «%1»; use A-B").arg(texto);
        return;
    }
    inicial = m.captured(1).toInt();
    final_ = m.captured(2).toInt();
}

// Parses the option `nombre` as yyyy-MM-dd. It returns an invalid QDate when the option is
// missing, when the text is not a real date (for example a 30th of February), or when an earlier
// problem exists. With `requerida` false, a missing option sets no problem.
QDate fecha(Argumentos& a, const QString& nombre, bool requerida = true)
{
    if (!a.problema.isEmpty())
        return {};
    if (!a.opciones.contains(nombre)) {
        if (requerida)
            a.problema = QStringLiteral("Falta --%1 AAAA-MM-DD").arg(nombre);
        return {};
    }
    const QDate d = QDate::fromString(a.opciones.value(nombre).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        a.problema = QStringLiteral("Fecha inválida en --%1: «%2»; use AAAA-MM-DD").arg(nombre, a.opciones.value(nombre));
    return d;
}

// Returns `porOmision` when the option is missing or a problem already exists. On a bad value it
// sets the problem but still returns the parsed number: 0 when the text is not a number, or the
// out-of-range value, such as 8 for --dia limited to 1..7. Callers must not use that result,
// because the command then exits with 2.
int entero(Argumentos& a, const QString& nombre, int porOmision, int minimo, int maximo)
{
    if (!a.problema.isEmpty() || !a.opciones.contains(nombre))
        return porOmision;
    bool ok = false;
    const int v = a.opciones.value(nombre).trimmed().toInt(&ok);
    if (!ok || v < minimo || v > maximo)
        a.problema = QStringLiteral("Valor inválido en --%1: «%2»").arg(nombre, a.opciones.value(nombre));
    return v;
}

// "H:MM" as minutes; 0 when the option is missing.
int minutos(Argumentos& a, const QString& nombre)
{
    // Hours take one or two digits and minutes 00 to 59, so "1:05" gives 65 and the largest
    // accepted value, "99:59", gives 5999.
    if (!a.problema.isEmpty() || !a.opciones.contains(nombre))
        return 0;
    const auto m = QRegularExpression(QStringLiteral("^(\\d{1,2}):([0-5]\\d)$")).match(a.opciones.value(nombre).trimmed());
    if (!m.hasMatch()) {
        a.problema = QStringLiteral("Tiempo inválido en --%1: «%2»; use H:MM").arg(nombre, a.opciones.value(nombre));
        return 0;
    }
    return m.captured(1).toInt() * 60 + m.captured(2).toInt();
}

// The commands log in through a window-based entry, so a plain QCoreApplication is not enough;
// `qobject_cast` yields null unless the running instance is a QApplication.
bool conVentanas(QTextStream& err)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    err << "Esta orden necesita la biblioteca de ventanas de Qt\n";
    return false;
}

// Prints the messages shown since the last call, one per line.
class Avisos {
public:
    // Holds references only, so the message list and the stream must outlive the object.
    Avisos(RegistroDeMensajes& m, QTextStream& out) : m_(m), out_(out) {}
    // Prints the entries from index `visto_` to the end and then advances `visto_`, so each
    // message is printed once and in order across calls.
    void vuelca()
    {
        const auto& l = m_.mensajes();
        for (; visto_ < l.size(); ++visto_)
            out_ << enLineas(l[visto_].texto) << "\n";
        out_.flush();
    }

private:
    RegistroDeMensajes& m_;
    QTextStream& out_;
    // Number of messages already printed, counted from the start of the list.
    qsizetype visto_ = 0;
};

// An employee the user may reach; the window's refusal otherwise.
bool empleadoAlcanzable(const Conexion& cx, const Sesion& s, int empleado, QTextStream& err)
{
    // Read-only transaction; the existence check runs before the access check, so an unknown key
    // reports "no ha sido registrada" rather than the access refusal.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select ClaveEmpleado From Empleados Where ClaveEmpleado = :Clave"));
    q.param(QStringLiteral("Clave"), empleado);
    if (!q.primera()) {
        err << "La clave de Empleado " << empleado << " no ha sido registrada\n";
        return false;
    }
    // An existing employee outside the session's reach gets the window's refusal text.
    if (!AccesoAlEmpleado(tr, s, empleado)) {
        err << kSinAccesoAlEmpleado << "\n";
        return false;
    }
    return true;
}

// Written from the signal handler, so it uses the one type the language lets a handler assign; it
// lives for the whole process and is reset before each run.
volatile std::sig_atomic_t interrumpido = 0;

// Only sets the flag; the per-employee callback of `reprocesar` reads it and decides whether to go
// on.
extern "C" void alInterrumpir(int)
{
    interrumpido = 1;
}

// ---------------------------------------------------------------------------

const QString kAyudaAplicar = QString::fromUtf8(
    "Uso: chelvo-admin aplicar-incidencia RUTA --incidencia N --del AAAA-MM-DD --al AAAA-MM-DD\n"
    "         (--empleado N | --grupo [--nombre T] [--claves A-B]) [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y aplica (o con\n"
    "--suprimir quita) la incidencia en cada fecha del periodo, como la ventana\n"
    "Aplicar Incidencias: a un empleado, revisando las reglas del catálogo, o a\n"
    "cada empleado activo del grupo (nombre que empieza con T, claves de A a B,\n"
    "en orden de clave), sin revisarlas. Muestra la memoria de resultados y, cada\n"
    "uno en su línea, los mensajes que la ventana mostraría.\n"
    "\n"
    "Opciones:\n"
    "  --suprimir           quita la incidencia en lugar de aplicarla\n"
    "  --segunda            aplica en la segunda incidencia del día\n"
    "  --llegar-tarde H:MM  permiso para llegar tarde\n"
    "  --salir-temprano H:MM permiso para salir temprano\n"
    "  --folio T            folio (hasta 10 caracteres)\n"
    "  --observaciones T    observaciones (hasta 250 caracteres)\n"
    "  --por-cien-falta N, --paga-empresa, --por-cien-empresa N, --certificado T,\n"
    "  --por-cien-imss N    datos de nómina de la falta (sólo con NOI 5 y una\n"
    "                       incidencia que es falta), como el grupo de nómina de\n"
    "                       la ventana: se escriben cuando el motor la aplica\n")
    + kOpcionesDeEntradaAyuda
    + QString::fromUtf8(
        "\n"
        "Termina con 0 si se llamó al motor para todas las fechas (aunque rechazara\n"
        "alguna), 1 si no pudo (incidencia o empleado inexistente, sin derechos,\n"
        "error de la base de datos) y 2 si la orden está mal escrita.\n");

// Help for `reprocesar`, printed on --help to `out` and after a usage error to `err`.
const QString kAyudaReprocesar = QString::fromUtf8(
    "Uso: chelvo-admin reprocesar RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y reprocesa,\n"
    "como la ventana Reprocesos y sin preguntar, a cada empleado (en orden de\n"
    "clave) o sólo al indicado. Por omisión recalcula los calendarios del periodo\n"
    "y vuelve a registrar sus checadas. Cada empleado se confirma al terminar;\n"
    "Ctrl+C detiene el proceso entre un empleado y el siguiente. Muestra una\n"
    "línea por empleado y después «Fin».\n"
    "\n"
    "Opciones:\n"
    "  --empleado N         sólo ese empleado\n"
    "  --nombre T           los empleados cuyo nombre empieza con T\n"
    "  --claves A-B         los empleados de claves A a B (A de 1 en adelante)\n"
    "  --desplazados        los empleados activos con horarios desplazados (sólo SYSDBA)\n"
    "  --sin-regenerar      vuelve a registrar las checadas sin recalcular calendarios\n"
    "  --tipo T             tiempo-extra, retardos o incidencias (sólo SYSDBA)\n"
    "  --dia N              día del calendario que corresponde a --desde (1 a 7;\n"
    "                       por omisión el día de la semana de --desde)\n"
    "  --semana N           semana del calendario que corresponde a --desde (1)\n")
    + kOpcionesDeEntradaAyuda
    + QString::fromUtf8(
        "\n"
        "Termina con 0 si reprocesó a todos, 1 si no pudo o se detuvo (los empleados\n"
        "ya terminados quedan guardados) y 2 si la orden está mal escrita.\n");

// Help for `asistenciaDelDia`, used the same way.
const QString kAyudaTablero = QString::fromUtf8(
    "Uso: chelvo-admin asistencia-del-dia RUTA [--ahora \"AAAA-MM-DD HH:MM:SS\"] [--lista L]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y muestra las\n"
    "cuentas de la ventana Asistencia del Día: «Por asistir», «Ya llegaron»,\n"
    "«No han llegado» y «Ya no llegaron». --ahora toma el lugar de la fecha y\n"
    "hora del servidor. --lista ya-llegaron, no-han-llegado o ya-no-llegaron\n"
    "muestra además, una línea por renglón y separados por tabuladores, la clave,\n"
    "el nombre, la entrada, el puesto, el departamento y la sucursal de la lista\n"
    "de la ventana, por clave.\n"
    "\n"
    "Opciones:\n")
    + kOpcionesDeEntradaAyuda
    + QString::fromUtf8("\nTermina con 0 si mostró las cuentas, 1 si no pudo y 2 si la orden está mal escrita.\n");

// Help for `registroManual`, used the same way.
const QString kAyudaRegistroManual = QString::fromUtf8(
    "Uso: chelvo-admin registro-manual RUTA --fecha AAAA-MM-DD\n"
    "         (--empleado N | --grupo [--nombre T] [--claves A-B])\n"
    "         (--hora HH:MM | --generar | --recorrer [-]H:MM | --comentario T)\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y hace lo que\n"
    "el botón de registrar de la ventana Registro Manual de Asistencia: con\n"
    "--hora registra una checada manual a esa hora (con el segundo 1); con\n"
    "--generar registra la entrada, la comida (si el día la tiene) y la salida\n"
    "del horario del día. A un empleado, o a cada empleado activo del bloque\n"
    "(nombre que empieza con T, claves de A a B, en orden de clave). Con\n"
    "--recorrer mueve el horario del día del empleado las horas y minutos dados,\n"
    "como «Recorrer horario». Con --comentario guarda el comentario del día del\n"
    "empleado o de cada empleado del bloque, como «Guardar Comentarios» (vacío lo\n"
    "borra). Muestra una línea por checada con la respuesta del motor y cada\n"
    "mensaje que la ventana mostraría.\n"
    "\n"
    "Opciones:\n")
    + kOpcionesDeEntradaAyuda
    + QString::fromUtf8(
        "\n"
        "Termina con 0 si se llamó al motor para todas las checadas (aunque no las\n"
        "guardara), 1 si no pudo (empleado inexistente o fuera de su alcance, sin\n"
        "derechos, día sin calendario, error de la base de datos) y 2 si la orden\n"
        "está mal escrita.\n");

} // namespace

// Applies or, with --suprimir, removes one catalog incidence on each date from --del to --al. It
// targets either one employee or the employees matched by the group filter. Every option is
// validated before logging in. After login it checks rights, checks the incidence against the
// catalog and checks the employee list, and only then calls the engine.
int aplicarIncidencia(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a = lee(args,
                       {QStringLiteral("incidencia"), QStringLiteral("del"), QStringLiteral("al"),
                        QStringLiteral("empleado"), QStringLiteral("nombre"), QStringLiteral("claves"),
                        QStringLiteral("llegar-tarde"), QStringLiteral("salir-temprano"), QStringLiteral("folio"),
                        QStringLiteral("observaciones"), QStringLiteral("por-cien-falta"),
                        QStringLiteral("por-cien-empresa"), QStringLiteral("por-cien-imss"),
                        QStringLiteral("certificado")},
                       {QStringLiteral("grupo"), QStringLiteral("suprimir"), QStringLiteral("segunda"),
                        QStringLiteral("paga-empresa")});
    if (a.ayuda) {
        out << kAyudaAplicar;
        return 0;
    }
    PeticionDeIncidencia p;
    // Checked here because `entero` treats a missing option as its default 0 without raising a
    // problem.
    if (a.problema.isEmpty() && !a.opciones.contains(QStringLiteral("incidencia")))
        a.problema = QStringLiteral("Falta --incidencia N");
    p.incidencia = entero(a, QStringLiteral("incidencia"), 0, 1, 32767);
    p.del = fecha(a, QStringLiteral("del"));
    p.al = fecha(a, QStringLiteral("al"));
    // When either date failed, `problema` is already set and this invalid-date comparison is
    // skipped.
    if (a.problema.isEmpty() && p.del > p.al)
        a.problema = QStringLiteral("--del es posterior a --al");
    p.porGrupo = a.banderas.contains(QStringLiteral("grupo"));
    // The two sides are equal when both or neither of --grupo and --empleado were given, and both
    // cases are rejected.
    if (a.problema.isEmpty() && p.porGrupo == a.opciones.contains(QStringLiteral("empleado")))
        a.problema = QStringLiteral("Indique --empleado N o --grupo");
    if (a.problema.isEmpty() && !p.porGrupo
        && (a.opciones.contains(QStringLiteral("nombre")) || a.opciones.contains(QStringLiteral("claves"))))
        a.problema = QStringLiteral("--nombre y --claves son del grupo");
    // Stays 0 in group mode, where --empleado was refused above.
    const int empleado = entero(a, QStringLiteral("empleado"), 0, 1, 999999999);
    FiltroDeEmpleados filtro;
    filtro.nombre = a.opciones.value(QStringLiteral("nombre"));
    // `desdeUno` is false here, so "0-B" is accepted for the incidence group.
    claves(a, false, filtro.claveInicial, filtro.claveFinal);
    p.segunda = a.banderas.contains(QStringLiteral("segunda"));
    p.minutosEntrarTarde = minutos(a, QStringLiteral("llegar-tarde"));
    p.minutosSalirTemprano = minutos(a, QStringLiteral("salir-temprano"));
    p.folio = a.opciones.value(QStringLiteral("folio"));
    p.observaciones = a.opciones.value(QStringLiteral("observaciones"));
    if (a.problema.isEmpty() && p.folio.size() > 10)
        a.problema = QStringLiteral("El folio tiene más de 10 caracteres");
    if (a.problema.isEmpty() && p.observaciones.size() > 250)
        a.problema = QStringLiteral("Las observaciones tienen más de 250 caracteres");
    // The payroll group of NOI 5 absences: percentages 0 to 100.
    const QStringList deNomina = {QStringLiteral("por-cien-falta"), QStringLiteral("por-cien-empresa"),
                                  QStringLiteral("por-cien-imss"), QStringLiteral("certificado")};
    // Any single payroll option, including the --paga-empresa switch alone, builds a
    // `DatosDeNomina` and makes the NOI and absence check after login apply.
    bool conNomina = a.banderas.contains(QStringLiteral("paga-empresa"));
    for (const QString& n : deNomina)
        conNomina = conNomina || a.opciones.contains(n);
    if (conNomina) {
        DatosDeNomina d;
        d.pagaEmpresa = a.banderas.contains(QStringLiteral("paga-empresa"));
        d.certificadoIMSS = a.opciones.value(QStringLiteral("certificado"));
        // Pointer order must match the first three names of `deNomina`, because the loop pairs
        // them by index.
        double* const porCien[] = {&d.porCienFalta, &d.porCienEmpresa, &d.porCienIMSS};
        for (int i = 0; i < 3 && a.problema.isEmpty(); ++i) {
            if (!a.opciones.contains(deNomina[i]))
                continue;
            bool ok = false;
            *porCien[i] = a.opciones.value(deNomina[i]).trimmed().toDouble(&ok);
            if (!ok || *porCien[i] < 0 || *porCien[i] > 100)
                a.problema = QStringLiteral("Valor inválido en --%1: «%2»; use 0 a 100")
                                 .arg(deNomina[i], a.opciones.value(deNomina[i]));
        }
        if (a.problema.isEmpty() && d.certificadoIMSS.size() > 20)
            a.problema = QStringLiteral("El certificado tiene más de 20 caracteres");
        // Removing an incidence carries no payroll data, so mixing the two is a usage error.
        if (a.problema.isEmpty() && a.banderas.contains(QStringLiteral("suprimir")))
            a.problema = QStringLiteral("Los datos de nómina son de la aplicación, no de --suprimir");
        p.nomina = d;
    }
    // Every usage error exits with 2 before any database work.
    if (!a.problema.isEmpty()) {
        err << a.problema << "\n\n" << kAyudaAplicar;
        return 2;
    }
    if (!conVentanas(err))
        return 1;

    EntradaPorVentana entrada;
    // Logs in with the path and the --servidor, --usuario and --clave values kept in `opciones`;
    // `entra` reports its own failure on `err`.
    if (!entrada.entra(a.posicionales[0], a.opciones, err))
        return 1;
    TMainForm& main = entrada.main();
    // Clears the messages left by logging in, so the `Avisos` below prints only those raised while
    // the command runs.
    entrada.mensajes().limpia();
    const bool suprimir = a.banderas.contains(QStringLiteral("suprimir"));
    const TAcceso derechos = main.TraeAcceso(kMenuAplicarIncidencias);
    // Needs the right to open the menu plus Suprimir when removing or Guardar when applying.
    if (!derechos.Abrir || !(suprimir ? derechos.Suprimir : derechos.Guardar)) {
        err << kSinAcceso << "\n";
        return 1;
    }
    try {
        // Catalog lookup, employee listing and the reach check share one try block, so any
        // database error gives exit 1 before the engine is called.
        const std::optional<IncidenciaDelCatalogo> incidencia = TraeIncidenciaDelCatalogo(main.conexion(), p.incidencia);
        if (!incidencia) {
            err << MensajeIncidenciaDesconocida(p.incidencia) << "\n" << kClaveNoRegistrada << "\n";
            return 1;
        }
        // The window shows the payroll group only for NOI 5 and absences.
        if (p.nomina && !(main.sesion().TipoNominaActual == 0 && incidencia->esFalta)) {
            err << "Los datos de nómina sólo se registran para las faltas (Es Falta) con NOI 5\n";
            return 1;
        }
        if (p.porGrupo) {
            Transaccion tr(main.conexion(), ModoTransaccion::SoloLectura);
            // Group keys come from the session's employee query with the name and key filter,
            // ordered by the first column.
            p.empleados = ClavesDeConsulta(
                tr, ConsultaDeEmpleados(main.sesion(), filtro, ClausulaDeOrden::dePosicion(1)));
        } else {
            if (!empleadoAlcanzable(main.conexion(), main.sesion(), empleado, err))
                return 1;
            p.empleados = {empleado};
        }
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
    Avisos avisos(entrada.mensajes(), out);
    // Flushes pending window messages before each engine line, so messages appear before the
    // result line that follows them.
    auto linea = [&](const QString& l) {
        avisos.vuelca();
        out << l << "\n";
        out.flush();
    };
    // The server's date and time, not the local clock, are passed to the engine.
    const QDateTime ahora = main.FechaServidor();
    const ProcesoDeIncidencias r =
        suprimir ? SuprimeIncidencia(main, p, ahora, linea) : AplicaIncidencia(main, p, ahora, linea);
    // Prints any messages raised after the last result line.
    avisos.vuelca();
    // `completo` decides the code, so dates the engine refused still end in 0, as the help states.
    return r.completo ? 0 : 1;
}

// Reprocesses a date range for one employee or for a filtered list, asking no questions. Each
// employee is reported by the callback as it finishes, and SIGINT stops the run between employees.
// Exits 0 only when `Reprocesa` reports success.
int reprocesar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a = lee(args,
                       {QStringLiteral("desde"), QStringLiteral("hasta"), QStringLiteral("empleado"),
                        QStringLiteral("dia"), QStringLiteral("semana"), QStringLiteral("tipo"),
                        QStringLiteral("nombre"), QStringLiteral("claves")},
                       {QStringLiteral("sin-regenerar"), QStringLiteral("desplazados")});
    if (a.ayuda) {
        out << kAyudaReprocesar;
        return 0;
    }
    PeticionDeReproceso p;
    p.desde = fecha(a, QStringLiteral("desde"));
    p.hasta = fecha(a, QStringLiteral("hasta"));
    const int empleado = entero(a, QStringLiteral("empleado"), 0, 1, 999999999);
    // The default day is the weekday of --desde, from 1 (Monday) to 7 (Sunday), so a --desde
    // falling on a Wednesday gives 3; the default 1 applies only when --desde already failed.
    p.numDia = entero(a, QStringLiteral("dia"), p.desde.isValid() ? p.desde.dayOfWeek() : 1, 1, 7);
    p.semana = entero(a, QStringLiteral("semana"), 1, 1, 99);
    // Default type, changed below by --tipo or --sin-regenerar.
    p.tipo = TipoDeReproceso::ChecadasRecalculando;
    if (a.problema.isEmpty() && a.opciones.contains(QStringLiteral("tipo"))) {
        const QString t = a.opciones.value(QStringLiteral("tipo")).trimmed().toLower();
        if (t == u"tiempo-extra")
            p.tipo = TipoDeReproceso::TiempoExtra;
        else if (t == u"retardos")
            p.tipo = TipoDeReproceso::Retardos;
        else if (t == u"incidencias")
            p.tipo = TipoDeReproceso::Incidencias;
        else
            a.problema = QStringLiteral("Tipo inválido: «%1»; use tiempo-extra, retardos o incidencias").arg(t);
        // Tested after the type is parsed, so with a bad --tipo and --sin-regenerar together this
        // message replaces the type message.
        if (a.banderas.contains(QStringLiteral("sin-regenerar")))
            a.problema = QStringLiteral("--sin-regenerar no va con --tipo");
    } else if (a.banderas.contains(QStringLiteral("sin-regenerar"))) {
        p.tipo = TipoDeReproceso::ChecadasSinRecalcular;
    }
    // The window's list: any status, name prefix, a range of keys above 0,
    // and for SYSDBA the employees with shifted days.
    FiltroDeEmpleados lista;
    // Unlike the group lists of the other commands, this list is not limited to active employees.
    lista.soloActivos = false;
    lista.rango = RangoDeClaves::ConAmbosExtremos;
    lista.nombre = a.opciones.value(QStringLiteral("nombre"));
    lista.desplazados = a.banderas.contains(QStringLiteral("desplazados"));
    // `empleado` is nonzero only when --empleado was given and valid, since `entero` rejects
    // values below 1.
    if (a.problema.isEmpty() && empleado != 0
        && (a.opciones.contains(QStringLiteral("nombre")) || a.opciones.contains(QStringLiteral("claves")) || lista.desplazados))
        a.problema = QStringLiteral("--nombre, --claves y --desplazados no van con --empleado");
    // `desdeUno` is true here: "0-5" is rejected, following the existing comment that the range
    // starts above 0.
    claves(a, true, lista.claveInicial, lista.claveFinal);
    if (!a.problema.isEmpty()) {
        err << a.problema << "\n\n" << kAyudaReprocesar;
        return 2;
    }
    if (!conVentanas(err))
        return 1;

    EntradaPorVentana entrada;
    if (!entrada.entra(a.posicionales[0], a.opciones, err))
        return 1;
    TMainForm& main = entrada.main();
    entrada.mensajes().limpia();
    const TAcceso derechos = main.TraeAcceso(kMenuGenerarCalendarios);
    // Users other than SYSDBA may only run the default recalculating type, and without
    // --desplazados.
    if (!derechos.Abrir || !derechos.Guardar
        || (!main.sesion().esSysdba() && (p.tipo != TipoDeReproceso::ChecadasRecalculando || lista.desplazados))) {
        err << kSinAcceso << "\n";
        return 1;
    }
    // Date order is not checked for the Incidencias type; both dates are still required by
    // `fecha`.
    if (p.tipo != TipoDeReproceso::Incidencias && p.desde > p.hasta) {
        err << kVerifiqueFechas << "\n";
        return 1;
    }
    try {
        if (empleado != 0) {
            if (!empleadoAlcanzable(main.conexion(), main.sesion(), empleado, err))
                return 1;
            p.empleados = {empleado};
        } else {
            Transaccion tr(main.conexion(), ModoTransaccion::SoloLectura);
            p.empleados = ClavesDeConsulta(tr, ConsultaDeEmpleados(main.sesion(), lista, ClausulaDeOrden::dePosicion(1)));
        }
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
    // An empty selection is a failure with the window's "select a group" text, and `Reprocesa` is
    // not called.
    if (p.empleados.empty()) {
        err << kSeleccioneGrupo << "\n";
        return 1;
    }

    // Reset on every call, because the flag is global and several commands may run in one process,
    // as the tests do.
    interrumpido = 0;
    // Keeps the previous handler so it can be restored once the run ends, whatever the result.
    const auto anterior = std::signal(SIGINT, alInterrumpir);
    // The callback prints one line per finished employee, counting incidences for the Incidencias
    // type and records otherwise, plus generated days when recalculating. Its return value lets
    // `Reprocesa` continue, so a Ctrl+C during an employee takes effect once that employee is
    // done.
    const ResultadoDeReproceso r = Reprocesa(main, p, [&](int, const EmpleadoReprocesado& e) {
        out << "Empleado " << e.empleado << ": ";
        if (p.tipo == TipoDeReproceso::Incidencias)
            out << e.incidencias << " incidencias repuestas";
        else
            out << e.registros << " registros";
        if (p.tipo == TipoDeReproceso::ChecadasRecalculando)
            out << ", " << e.diasGenerados << " días generados";
        out << "\n";
        out.flush();
        return interrumpido == 0;
    });
    std::signal(SIGINT, anterior);
    // Window messages collected during login and the run go to `err`, after all the per-employee
    // lines.
    entrada.imprimeMensajes(err);
    // An error tied to an employee gets the window's per-employee text; other errors get the
    // generic update message.
    if (r.empleadoConError != 0)
        err << enLineas(MensajeDeErrorDeReproceso(r.empleadoConError, r.error)) << "\n";
    else if (!r.error.isEmpty())
        err << "Error al actualizar los datos\n\n" << enLineas(r.error) << "\n";
    // Reports how many employees finished before the stop, for example "Detenido después de 3 de
    // 10 empleados".
    if (r.cancelado)
        err << "Detenido después de " << r.hechos.size() << " de " << p.empleados.size() << " empleados\n";
    // "Fin" is printed on every path that reached `Reprocesa`, including errors and stops.
    out << kFin << "\n";
    return r.ok() ? 0 : 1;
}

// Prints the four counts of the Asistencia del Día window for a moment, which is --ahora or else
// the server's date and time. With --lista it also prints that group's rows, one per line and
// separated by tabs.
int asistenciaDelDia(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a = lee(args, {QStringLiteral("ahora"), QStringLiteral("lista")}, {});
    if (a.ayuda) {
        out << kAyudaTablero;
        return 0;
    }
    QDateTime ahora;
    // The value must include seconds, as in "AAAA-MM-DD HH:MM:SS"; a valid value is turned into
    // the instant the queries use through `instante`.
    if (a.problema.isEmpty() && a.opciones.contains(QStringLiteral("ahora"))) {
        const QDateTime t = QDateTime::fromString(a.opciones.value(QStringLiteral("ahora")).trimmed(),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            a.problema = QStringLiteral("Fecha y hora inválidas: «%1»; use \"AAAA-MM-DD HH:MM:SS\"")
                             .arg(a.opciones.value(QStringLiteral("ahora")));
        else
            ahora = instante(t.date(), t.time());
    }
    // Maps the --lista names to the window's groups; the "Por asistir" count has no list here.
    static const QHash<QString, GrupoDelDia> grupos = {{QStringLiteral("ya-llegaron"), GrupoDelDia::YaLlegaron},
                                                        {QStringLiteral("no-han-llegado"), GrupoDelDia::NoHanLlegado},
                                                        {QStringLiteral("ya-no-llegaron"), GrupoDelDia::YaNoLlegaron}};
    const QString lista = a.opciones.value(QStringLiteral("lista"));
    if (a.problema.isEmpty() && a.opciones.contains(QStringLiteral("lista")) && !grupos.contains(lista))
        a.problema = QStringLiteral("Lista desconocida: «%1»; use ya-llegaron, no-han-llegado o ya-no-llegaron").arg(lista);
    if (!a.problema.isEmpty()) {
        err << a.problema << "\n\n" << kAyudaTablero;
        return 2;
    }
    if (!conVentanas(err))
        return 1;
    EntradaPorVentana entrada;
    if (!entrada.entra(a.posicionales[0], a.opciones, err))
        return 1;
    TMainForm& main = entrada.main();
    entrada.mensajes().limpia();
    // Only the right to open the menu is needed, because this command writes nothing.
    if (!main.TraeAcceso(QStringLiteral("mnuAsistenciaDelDia")).Abrir) {
        err << kSinAcceso << "\n";
        return 1;
    }
    // The server time is read only after login, and only when --ahora was not given.
    if (!ahora.isValid())
        ahora = main.FechaServidor();
    try {
        // The counts and the optional list share one read-only transaction.
        Transaccion tr(main.conexion(), ModoTransaccion::SoloLectura);
        const CuentasDelDia c = Generales(tr, main.sesion(), ahora);
        out << "Por asistir: " << c.porAsistir << "\n"
            << "Ya llegaron: " << c.yaLlegaron << "\n"
            << "No han llegado: " << c.noHanLlegado << "\n"
            << "Ya no llegaron: " << c.yaNoLlegaron << "\n";
        // Without --lista, `lista` matches none of the three names, so only the counts are
        // printed.
        if (grupos.contains(lista)) {
            for (const Fila& f : FilasDeConsulta(tr, ConsultaDelDia(grupos.value(lista), main.sesion(), ahora))) {
                QStringList campos;
                // Six columns in the order the help gives: key, name, entry, post, department and
                // branch. Column 2, the entry, is printed as HH:mm, and the rest are trimmed text.
                for (int i = 0; i < 6; ++i)
                    campos << (i == 2 ? f[i].toDateTime().toString(QStringLiteral("HH:mm")) : f[i].toString().trimmed());
                out << campos.join(u'\t') << "\n";
            }
        }
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
    return 0;
}

// Does one of the Registro Manual window's actions for a date. It can record a check-in at a given
// time, generate the day's schedule check-ins, shift one employee's schedule, or save the day's
// comment. The action applies to one employee or to a group, except the shift, which takes one
// employee only. Exits 1 if any step failed.
int registroManual(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a = lee(args,
                       {QStringLiteral("fecha"), QStringLiteral("empleado"), QStringLiteral("nombre"),
                        QStringLiteral("claves"), QStringLiteral("hora"), QStringLiteral("recorrer"),
                        QStringLiteral("comentario")},
                       {QStringLiteral("grupo"), QStringLiteral("generar")});
    if (a.ayuda) {
        out << kAyudaRegistroManual;
        return 0;
    }
    const QDate dia = fecha(a, QStringLiteral("fecha"));
    const bool porGrupo = a.banderas.contains(QStringLiteral("grupo"));
    if (a.problema.isEmpty() && porGrupo == a.opciones.contains(QStringLiteral("empleado")))
        a.problema = QStringLiteral("Indique --empleado N o --grupo");
    if (a.problema.isEmpty() && !porGrupo
        && (a.opciones.contains(QStringLiteral("nombre")) || a.opciones.contains(QStringLiteral("claves"))))
        a.problema = QStringLiteral("--nombre y --claves son del grupo");
    const int empleado = entero(a, QStringLiteral("empleado"), 0, 1, 999999999);
    const bool generar = a.banderas.contains(QStringLiteral("generar"));
    const bool recorrer = a.opciones.contains(QStringLiteral("recorrer"));
    const bool conHora = a.opciones.contains(QStringLiteral("hora"));
    const bool comentario = a.opciones.contains(QStringLiteral("comentario"));
    // Exactly one action: "--hora 08:00 --generar" adds up to 2 and is refused, as is giving none.
    if (a.problema.isEmpty() && int(generar) + int(recorrer) + int(conHora) + int(comentario) != 1)
        a.problema = QStringLiteral("Indique una de --hora HH:MM, --generar, --recorrer H:MM o --comentario T");
    if (a.problema.isEmpty() && comentario && a.opciones.value(QStringLiteral("comentario")).size() > 250)
        a.problema = QStringLiteral("El comentario tiene más de 250 caracteres");
    if (a.problema.isEmpty() && recorrer && porGrupo)
        a.problema = QStringLiteral("--recorrer es de un empleado");
    QTime hora;
    if (a.problema.isEmpty() && conHora) {
        // The format needs two-digit hours and minutes, so "8:00" is refused and "08:00" accepted.
        hora = QTime::fromString(a.opciones.value(QStringLiteral("hora")).trimmed(), QStringLiteral("HH:mm"));
        if (!hora.isValid())
            a.problema = QStringLiteral("Hora inválida: «%1»; use HH:MM").arg(a.opciones.value(QStringLiteral("hora")));
    }
    // The window's "Recorrer horario": hours -8 ... 8 and minutes -60 ... 60.
    int desplazamiento = 0;
    if (a.problema.isEmpty() && recorrer) {
        // The sign is optional and the hours take one or two digits. A text that does not match
        // gets 99 in both parts, so the range check below rejects it.
        const auto m = QRegularExpression(QStringLiteral("^([+-]?)(\\d{1,2}):(\\d{2})$"))
                           .match(a.opciones.value(QStringLiteral("recorrer")).trimmed());
        const int h = m.hasMatch() ? m.captured(2).toInt() : 99;
        const int mi = m.hasMatch() ? m.captured(3).toInt() : 99;
        // Minutes up to 60 are allowed: "-1:30" gives -90 and "8:60" gives 540.
        if (h > 8 || mi > 60)
            a.problema = QStringLiteral("Desplazamiento inválido en --recorrer: «%1»; use [-]H:MM (hasta 8:60)")
                             .arg(a.opciones.value(QStringLiteral("recorrer")));
        else
            desplazamiento = (m.captured(1) == u"-" ? -1 : 1) * (h * 60 + mi);
    }
    FiltroDeEmpleados filtro;
    filtro.nombre = a.opciones.value(QStringLiteral("nombre"));
    // `desdeUno` is false, so "0-B" is accepted for the group.
    claves(a, false, filtro.claveInicial, filtro.claveFinal);
    if (!a.problema.isEmpty()) {
        err << a.problema << "\n\n" << kAyudaRegistroManual;
        return 2;
    }
    if (!conVentanas(err))
        return 1;

    EntradaPorVentana entrada;
    if (!entrada.entra(a.posicionales[0], a.opciones, err))
        return 1;
    TMainForm& main = entrada.main();
    entrada.mensajes().limpia();
    const TAcceso derechos = main.TraeAcceso(kMenuRegistroManual);
    if (!derechos.Abrir || !derechos.Guardar) {
        err << kSinAcceso << "\n";
        return 1;
    }
    const Conexion& cx = main.conexion();
    std::vector<int> empleados;
    try {
        // Group keys come from the session's employee query, ordered by the first column.
        if (porGrupo) {
            Transaccion tr(cx, ModoTransaccion::SoloLectura);
            empleados = ClavesDeConsulta(tr, ConsultaDeEmpleados(main.sesion(), filtro, ClausulaDeOrden::dePosicion(1)));
        } else {
            if (!empleadoAlcanzable(cx, main.sesion(), empleado, err))
                return 1;
            empleados = {empleado};
            // Choosing the employee in the window generates his days when
            // the date has none.
            Transaccion tr(cx);
            if (!LeeHorarioDelDia(tr, empleado, dia))
                GeneraDiasDelEmpleado(tr, empleado);
            tr.commit();
        }
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
    if (empleados.empty()) {
        err << kGrupoVacio << "\n";
        return 1;
    }

    // Each employee's comment is saved in its own transaction. The first database error stops the
    // loop with exit 1, and the comments already committed remain.
    if (comentario) {
        const QString texto = a.opciones.value(QStringLiteral("comentario"));
        for (int clave : empleados) {
            try {
                Transaccion tr(cx);
                EscribeComentario(tr, clave, dia, texto, main.sesion().UsuarioActual);
                tr.commit();
            } catch (const ErrorBD& e) {
                err << "Error al actualizar los datos.\n\n" << enLineas(e.mensaje()) << "\n";
                return 1;
            }
            out << "Empleado " << clave << ": comentario guardado\n";
        }
        return 0;
    }

    // Only a single employee can reach this branch, because --recorrer with --grupo is refused
    // earlier. The schedule is read again inside the same write transaction that moves it.
    if (recorrer) {
        try {
            Transaccion tr(cx);
            if (!LeeHorarioDelDia(tr, empleado, dia)) {
                err << kSinHorarioDefinido << "\n";
                return 1;
            }
            RecorreHorario(tr, empleado, dia, desplazamiento);
            tr.commit();
        } catch (const ErrorBD& e) {
            err << "Error al limpiar las checadas del empleado " << empleado << " \n\n" << enLineas(e.mensaje()) << "\n";
            return 1;
        }
        out << kHorarioModificado << "\n";
        return 0;
    }

    // Becomes false on any failed check-in or missing schedule; the loop still goes on to the
    // remaining employees and check-ins.
    bool todas = true;
    // Each check-in is committed on its own and its answer goes to `out`, including database
    // errors, so a failure leaves the earlier check-ins saved.
    auto checa = [&](int clave, const QDateTime& instante) {
        out << "Empleado " << clave << " " << instante.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << ": ";
        try {
            Transaccion tr(cx);
            const RespuestaDeChecada r = RegistraChecada(tr, clave, instante, kEstacionManual);
            tr.commit();
            out << r.texto() << "\n";
            if (!r.aviso.trimmed().isEmpty())
                out << r.aviso.trimmed() << "\n";
        } catch (const ErrorBD& e) {
            out << "Error: " << enLineas(e.mensaje()) << "\n";
            todas = false;
        }
        out.flush();
    };
    for (int clave : empleados) {
        // With --hora, each employee gets one check-in at the typed time on `dia`.
        if (!generar) {
            checa(clave, HoraTecleada(dia, hora));
            continue;
        }
        // With --generar, each employee's schedule for the date is read in its own read-only
        // transaction. A missing schedule prints the window's message and moves on.
        std::optional<HorarioDelDia> h;
        try {
            Transaccion tr(cx, ModoTransaccion::SoloLectura);
            h = LeeHorarioDelDia(tr, clave, dia);
        } catch (const ErrorBD& e) {
            out << "Error: " << enLineas(e.mensaje()) << "\n";
            todas = false;
            continue;
        }
        if (!h) {
            out << MensajeSinCalendarioDelDia(clave, dia) << "\n";
            todas = false;
            continue;
        }
        for (const QDateTime& t : ChecadasDelHorario(*h))
            checa(clave, t);
    }
    // The log entry is written after the loop: one shared entry for a group, or one entry with the
    // employee's key appended for a single employee.
    if (porGrupo) {
        main.RegistraBitacora(kBitacoraRegistroManualVarios);
        out << kFinDelProceso << "\n";
    } else {
        main.RegistraBitacora(kBitacoraRegistroManual + QString::number(empleado));
    }
    return todas ? 0 : 1;
}
