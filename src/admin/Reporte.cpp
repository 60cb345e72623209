/*
 * Runs a report window from the command line. It parses the arguments with LeeLineaDeOrden, then
 * checks the option number, the output file's extension, and whether each option suits the chosen
 * report. Any failed check prints the help and returns 2. Next it logs in through
 * EntradaPorVentana, opens the option's window, fills its parameter widgets, and clicks its query
 * button as a person would. Finally it writes the grid, the printed report or a DAT file according
 * to the extension, or a "|"-separated listing to standard output for "-". The order matters:
 * messages are cleared after login, parameters are set before the click, and the window's messages
 * are checked after the query and again after printing, any of them returning 1.
 */
#include "admin/Reporte.h"

#include "admin/LineaDeOrden.h"

#include "admin/EntradaPorVentana.h"
#include "admin/Ordenes.h"
#include "reports/Exportar.h"
#include "reports/MotorDeReporte.h"
#include "reports/ReporteBitacora.h"
#include "reports/ReporteEmpleados.h"
#include "reports/ReportesDeCatalogos.h"
#include "reports/ReportesDeTiempo.h"
#include "ui/DialogoArchivo.h"
#include "ui/RejillaDeDatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string_view>

namespace {

// Help text: printed for --help, and after a usage problem on the error stream.
const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin reporte RUTA OPCION ARCHIVO [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso, abre sin\n"
    "pantalla la ventana de la opción (un reporte de empleados, de catálogos o\n"
    "de tiempo), llena sus parámetros, ejecuta la consulta y escribe ARCHIVO\n"
    "según su extensión con el código de la ventana:\n"
    "  .html .txt .xml .xlsx  las exportaciones de la rejilla, con el título del reporte\n"
    "  .pdf                   lo que imprime «Imprimir»\n"
    "  .dat                   el archivo DAT (Uno interno) del reporte de checadas,\n"
    "                         agregado al final si ya existe\n"
    "Con ARCHIVO «-» escribe en la salida estándar la lista del resultado: una\n"
    "línea con los nombres de columna y una por renglón, con «|» entre valores.\n"
    "Muestra «Registros: » y el número de renglones.\n"
    "\n"
    "Reportes (OPCION):\n"
    "  2 General de empleados, 3 Abreviado de empleados,\n"
    "  20 Calendarios de asistencia, 21 Calendarios de vacaciones,\n"
    "  22 Días festivos, 31 Departamentos, 32 Puestos, 33 Sucursales,\n"
    "  34 Catálogo de incidencias, 35 Centros de costo, 36 Proyectos,\n"
    "  37 Supervisores,\n"
    "  9 Puntualidad, 10 Tiempo extra, 11 Tiempo laborado, 12 Checadas,\n"
    "  13 Incidencias, 15 Días incompletos,\n"
    "  16 Tickets, 44 Resumen de puntualidad, 45 Resumen de tiempo extra,\n"
    "  46 Resumen de tiempo laborado, 47 Resumen de incidencias,\n"
    "  49 Bitácora de actividades\n"
    "\n"
    "Opciones:\n"
    "  --texto T        descripción que contiene T (catálogos) o nombre que empieza\n"
    "                   con T (empleados)\n"
    "  --estatus N      0 Alta (si se omite), 1 Baja Temporal, 2 Baja (empleados)\n"
    "  --sexo F|M       sólo mujeres u hombres (empleados)\n"
    "  --de N --a N     claves de empleado de N a N (empleados)\n"
    "  --por-proyecto   ordena por proyecto; el PDF es el reporte por proyecto\n"
    "                   (opción 2)\n"
    "  --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
    "                   periodo de los reportes de tiempo (hoy si se omite);\n"
    "                   en ellos --texto es el nombre y --de/--a las claves\n"
    "  --rangos 1,2,…   rangos de puntualidad, numerados como en la ventana\n"
    "                   (1 A tiempo … 7 Más de 60 minutos; 1,2,3 si se omite)\n"
    "  --eventos 1,…    1 Al Entrar, 2 Al Salir, 3 Al Entrar a comer, 4 Al Salir\n"
    "                   de comer (1 si se omite)\n"
    "  --descontar-retardos S|N  tiempo laborado y su resumen (S si se omite)\n"
    "  --bitacora       incidencias: la bitácora en vez de las aplicadas\n"
    "  --hora-desde HH:MM --hora-hasta HH:MM  horas del periodo (checadas)\n"
    "  --empleado N     sólo ese empleado (días incompletos)\n"
    "  --incompletos N  1 Falta la Entrada, 2 Falta la Salida (si se omite),\n"
    "                   3 Falta el Inicio de Comida, 4 Falta el Final de Comida\n"
    "  --tipo-checada N sólo las checadas de ese tipo (checadas; todas si se omite)\n"
    "  --corvena        el PDF es la tarjeta «Instituto Corvena» (checadas)\n"
    "  --usuario-bitacora T  usuarios cuyo nombre empieza con T (bitácora de\n"
    "                   actividades; todos si se omite)\n"
    "  --servidor S     servidor Firebird; sin servidor se abre el archivo con\n"
    "                   el motor embebido\n"
    "  --usuario U      usuario (SYSDBA si se omite); sus derechos y su\n"
    "                   departamento o proyecto valen como en la ventana\n"
    "  --clave C        contraseña; también en la variable CHELVO_CLAVE\n"
    "\n"
    "Termina con 0 si escribió el archivo, 1 si no pudo (sin derechos, error de\n"
    "la base de datos o del archivo) y 2 si la orden está mal escrita, la opción\n"
    "no es uno de estos reportes o la extensión no es una de las de arriba.\n");

// Options 2 and 3 are the only ones that accept --estatus and --sexo, and the only non-time
// reports that accept --de and --a.
bool esReporteDeEmpleados(int opcion) { return opcion == 2 || opcion == 3; }

// "1,2,3" as numbers from 1 to `maximo`; nullopt when it is not.
std::optional<QList<int>> lista(const QString& texto, int maximo)
{
    // Entries are split on commas, trimmed, and kept in order; duplicates stay. For example, "1,
    // 3,3" gives [1,3,3], while "1,8" with maximo 7 gives nullopt.
    QList<int> r;
    // SkipEmptyParts means "1,,3" gives [1,3]. An empty string gives an empty list rather than
    // nullopt, so it passes validation and later unchecks every item.
    for (const QString& x : texto.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = x.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > maximo)
            return std::nullopt;
        r << n;
    }
    return r;
}

// The options only the time reports take, and only those that take each.
QString validaOpcionesDeTiempo(const InformeDeTiempo* informe, bool diasIncompletos, bool bitacoraDeActividades,
                               const QHash<QString, QString>& op, bool bitacora)
{
    // Returns the first problem found, or an empty string. The order of the checks decides which
    // message the user sees when several options are wrong.
    if (op.contains(QStringLiteral("usuario-bitacora")) && !bitacoraDeActividades)
        return QStringLiteral("--usuario-bitacora es sólo para la bitácora de actividades");
    // --empleado and --incompletos are accepted only when diasIncompletos is set (option 15).
    // --incompletos must be 1 to 4 and --empleado must not be negative; for example,
    // "--incompletos 5" is rejected.
    for (const char* n : {"empleado", "incompletos"}) {
        const QString nombre = QString::fromLatin1(n);
        if (!op.contains(nombre))
            continue;
        if (!diasIncompletos)
            return QStringLiteral("--%1 es sólo para el reporte de días incompletos").arg(nombre);
        bool ok = false;
        const int v = op.value(nombre).toInt(&ok);
        if (!ok || v < 0 || (nombre == u"incompletos" && (v < 1 || v > 4)))
            return nombre == u"empleado" ? QStringLiteral("Clave de empleado inválida en --empleado")
                                          : QStringLiteral("--incompletos lleva un número del 1 al 4");
    }
    // --desde and --hasta are also let through for options 15 and 49, whose informe is null. Every
    // other name here needs a time report, and then the report's flag for that option.
    for (const char* n : {"desde", "hasta", "rangos", "eventos", "descontar-retardos", "hora-desde", "hora-hasta",
                          "tipo-checada"}) {
        const QString nombre = QString::fromLatin1(n);
        if (!op.contains(nombre))
            continue;
        // Skipping these two names here still leaves their date format checked further down.
        if ((diasIncompletos || bitacoraDeActividades) && (nombre == u"desde" || nombre == u"hasta"))
            continue;
        if (!informe)
            return QStringLiteral("--%1 es sólo para los reportes de tiempo").arg(nombre);
        if ((nombre == u"rangos" || nombre == u"eventos") && !informe->conRangos)
            return QStringLiteral("--%1 es sólo para el reporte de puntualidad").arg(nombre);
        if (nombre == u"descontar-retardos" && !informe->conDescontar)
            return QStringLiteral("--descontar-retardos es sólo para el tiempo laborado y su resumen");
        if (nombre.startsWith(u"hora") || nombre == u"tipo-checada") {
            if (!informe->conChecadas)
                return QStringLiteral("--%1 es sólo para el reporte de checadas").arg(nombre);
            // The hour must parse with the HH:mm pattern, so "25:00" is rejected.
            if (nombre.startsWith(u"hora") && !QTime::fromString(op.value(nombre), QStringLiteral("HH:mm")).isValid())
                return QStringLiteral("Hora inválida en --%1: «%2»; use HH:MM").arg(nombre, op.value(nombre));
            bool ok = false;
            // A non-numeric value returns 0 with ok false, so it is rejected through the !ok test.
            // A negative number is rejected by the first test.
            if (nombre == u"tipo-checada" && (op.value(nombre).toInt(&ok) < 0 || !ok))
                return QStringLiteral("--tipo-checada lleva el número de un tipo de checada");
        }
    }
    // --bitacora is a flag with no value. It is accepted only by a time report whose conBitacora
    // is set.
    if (bitacora && (!informe || !informe->conBitacora))
        return QStringLiteral("--bitacora es sólo para el reporte de incidencias");
    // Date formats are checked after the per-report checks, so an option given to the wrong report
    // reports that first.
    for (const char* n : {"desde", "hasta"}) {
        const QString nombre = QString::fromLatin1(n);
        if (op.contains(nombre) && !QDate::fromString(op.value(nombre), QStringLiteral("yyyy-MM-dd")).isValid())
            return QStringLiteral("Fecha inválida en --%1: «%2»; use AAAA-MM-DD").arg(nombre, op.value(nombre));
    }
    // The lists are validated here so that llenaParametrosDeTiempo can dereference lista's result
    // without checking it again.
    if (op.contains(QStringLiteral("rangos")) && !lista(op.value(QStringLiteral("rangos")), 7))
        return QStringLiteral("--rangos lleva números del 1 al 7 separados por comas");
    if (op.contains(QStringLiteral("eventos")) && !lista(op.value(QStringLiteral("eventos")), 4))
        return QStringLiteral("--eventos lleva números del 1 al 4 separados por comas");
    if (op.contains(QStringLiteral("descontar-retardos"))) {
        const QString d = op.value(QStringLiteral("descontar-retardos")).toUpper();
        if (d != u"S" && d != u"N")
            return QStringLiteral("--descontar-retardos debe ser S o N");
    }
    return {};
}

// Item i (0-based) is checked when i+1 is in the list, and every other item is unchecked. For
// example, [1,3] checks rows 0 and 2. A null list widget does nothing.
void marca(QListWidget* l, const QList<int>& items)
{
    for (int i = 0; l && i < l->count(); ++i)
        l->item(i)->setCheckState(items.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
}

// The name and both key bounds are always written, as 0 when --de or --a was omitted. Dates,
// lists, hours and the delay option are written only when given, so the window keeps its own
// values otherwise. This function relies on validaOpcionesDeTiempo having already accepted every
// value.
void llenaParametrosDeTiempo(TfrmReporteDeTiempo& w, const QString& texto, int de, int a,
                             const QHash<QString, QString>& op, bool bitacora)
{
    w.edNombre()->setText(texto);
    w.edClaveEmpleadoINI()->setText(QString::number(de));
    w.edClaveEmpleadoFIN()->setText(QString::number(a));
    if (op.contains(QStringLiteral("desde")))
        w.dtFechaINI()->setDate(QDate::fromString(op.value(QStringLiteral("desde")), QStringLiteral("yyyy-MM-dd")));
    if (op.contains(QStringLiteral("hasta")))
        w.dtFechaFIN()->setDate(QDate::fromString(op.value(QStringLiteral("hasta")), QStringLiteral("yyyy-MM-dd")));
    if (op.contains(QStringLiteral("rangos")))
        marca(w.clbRango(), *lista(op.value(QStringLiteral("rangos")), 7));
    if (op.contains(QStringLiteral("eventos")))
        marca(w.cblTipoAsistencia(), *lista(op.value(QStringLiteral("eventos")), 4));
    // Not every time window has this checkbox, so the pointer is tested before use.
    if (w.cbDescontarRetardos() && op.contains(QStringLiteral("descontar-retardos")))
        w.cbDescontarRetardos()->setChecked(op.value(QStringLiteral("descontar-retardos")).toUpper() == u"S");
    // When the window has this checkbox, it is set to the --bitacora flag, so it is unchecked
    // whenever the flag is absent.
    if (w.cbBitacora())
        w.cbBitacora()->setChecked(bitacora);
    if (op.contains(QStringLiteral("hora-desde")))
        w.dtHoraINI()->setTime(QTime::fromString(op.value(QStringLiteral("hora-desde")), QStringLiteral("HH:mm")));
    if (op.contains(QStringLiteral("hora-hasta")))
        w.dtHoraFIN()->setTime(QTime::fromString(op.value(QStringLiteral("hora-hasta")), QStringLiteral("HH:mm")));
}

// The punch type's item of the combo; false when the table has no such type.
bool eligeTipoDeChecada(TfrmReporteDeTiempo& w, int tipo)
{
    // The punch type is matched against the combo's item data, not its visible text. findData
    // returns -1 when no item carries that number.
    const int i = w.cbTipoChecada()->findData(tipo);
    if (i < 0)
        return false;
    w.cbTipoChecada()->setCurrentIndex(i);
    return true;
}

} // namespace

int reporte(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // These options take a value. The three names passed separately below are flags without one.
    const QStringList conValor = {"texto", "estatus", "sexo", "de", "a", "servidor", "usuario", "clave",
                                  "desde", "hasta", "rangos", "eventos", "descontar-retardos",
                                  "hora-desde", "hora-hasta", "tipo-checada", "empleado", "incompletos",
                                  "usuario-bitacora"};
    LineaDeOrden linea;
    // LeeLineaDeOrden fills linea and returns a problem text, which is empty when parsing
    // succeeded.
    QString problema =
        LeeLineaDeOrden(args, {QStringLiteral("por-proyecto"), QStringLiteral("bitacora"), QStringLiteral("corvena")},
                        conValor, linea);
    // Help is shown only when parsing succeeded. Otherwise the parse problem is reported with exit
    // code 2.
    if (linea.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    const QStringList& pos = linea.posicionales;
    const QHash<QString, QString>& op = linea.v;
    const bool porProyecto = linea.banderas.contains(QStringLiteral("por-proyecto"));
    const bool bitacora = linea.banderas.contains(QStringLiteral("bitacora"));
    const bool corvena = linea.banderas.contains(QStringLiteral("corvena"));
    // Exactly three positionals are required: path, option and file. With more, the fourth is
    // named in the message.
    if (problema.isEmpty() && pos.size() != 3)
        problema = pos.size() < 3 ? QStringLiteral("Faltan la ruta, la opción o el archivo")
                                  : QStringLiteral("Sobra el argumento «%1»").arg(pos[3]);
    int opcion = 0;
    if (problema.isEmpty()) {
        bool ok = false;
        // The number must be an employee report, a catalog listing, a time report, or option 15 or
        // 49. Those last two are accepted by number alone because neither lookup covers them.
        opcion = pos[1].toInt(&ok);
        if (!ok || (!esReporteDeEmpleados(opcion) && !ListadoDeOpcion(opcion) && !InformeDeTiempoDeOpcion(opcion) &&
                    opcion != 15 && opcion != 49))
            problema = QStringLiteral("La opción %1 no es un reporte de empleados, de catálogos o de tiempo").arg(pos[1]);
    }
    // A file name of "-" sends the listing to standard output, and then no extension is computed.
    const bool aSalida = problema.isEmpty() && pos[2] == u"-";
    // The suffix after the last dot, lowercased. For example, "Salida.PDF" gives "pdf".
    const QString extension = problema.isEmpty() && !aSalida ? QFileInfo(pos[2]).suffix().toLower() : QString();
    // .dat is accepted only for a time report whose conChecadas is set.
    if (problema.isEmpty() && !aSalida && !QStringList{"html", "txt", "xml", "xlsx", "pdf"}.contains(extension) &&
        !(extension == u"dat" && InformeDeTiempoDeOpcion(opcion) && InformeDeTiempoDeOpcion(opcion)->conChecadas))
        problema = QStringLiteral("Extensión no reconocida: «%1»; use .html, .txt, .xml, .xlsx o .pdf (.dat en el "
                                  "reporte de checadas)").arg(pos[2]);
    // deTiempo is null for every report that is not a time report, including 15 and 49.
    const InformeDeTiempo* deTiempo = problema.isEmpty() ? InformeDeTiempoDeOpcion(opcion) : nullptr;
    if (problema.isEmpty())
        problema = validaOpcionesDeTiempo(deTiempo, opcion == 15, opcion == 49, op, bitacora);
    // --corvena needs all three: a time report, with punches, written to .pdf.
    if (problema.isEmpty() && corvena && (!deTiempo || !deTiempo->conChecadas || extension != u"pdf"))
        problema = QStringLiteral("--corvena es sólo para el PDF del reporte de checadas");
    // The loop does not stop at the first match, so with both --estatus and --sexo the message
    // names sexo. A --por-proyecto here replaces either message.
    if (problema.isEmpty() && !esReporteDeEmpleados(opcion)) {
        // The time reports take key ranges too.
        const QStringList soloEmpleados = deTiempo ? QStringList{"estatus", "sexo"} : QStringList{"estatus", "sexo", "de", "a"};
        for (const QString& n : soloEmpleados)
            if (op.contains(n))
                problema = QStringLiteral("--%1 es sólo para los reportes de empleados").arg(n);
        if (porProyecto)
            problema = QStringLiteral("--por-proyecto es sólo para el reporte general de empleados");
    }
    // This catches option 3, which passed the block above because it is an employee report.
    if (problema.isEmpty() && porProyecto && opcion != 2)
        problema = QStringLiteral("--por-proyecto es sólo para el reporte general de empleados");
    // These defaults are used when the options are omitted: status index 0, sex index 0, and key
    // bounds 0.
    int estatus = 0, sexo = 0, de = 0, a = 0;
    if (problema.isEmpty() && op.contains(QStringLiteral("estatus"))) {
        bool ok = false;
        estatus = op.value(QStringLiteral("estatus")).toInt(&ok);
        if (!ok || estatus < 0 || estatus > 2)
            problema = QStringLiteral("El estatus debe ser 0, 1 o 2");
    }
    // F and M become combo indexes 1 and 2, with index 0 left for the omitted case. Lowercase
    // letters are accepted.
    if (problema.isEmpty() && op.contains(QStringLiteral("sexo"))) {
        const QString s = op.value(QStringLiteral("sexo")).toUpper();
        if (s != u"F" && s != u"M")
            problema = QStringLiteral("El sexo debe ser F o M");
        else
            sexo = s == u"F" ? 1 : 2;
    }
    // Both bounds are parsed the same way. A failure on --de skips --a because the problem is then
    // non-empty.
    for (const char* n : {"de", "a"}) {
        const QString nombre = QString::fromLatin1(n);
        if (!problema.isEmpty() || !op.contains(nombre))
            continue;
        bool ok = false;
        const int v = op.value(nombre).toInt(&ok);
        if (!ok || v < 0)
            problema = QStringLiteral("Clave de empleado inválida en --%1: «%2»").arg(nombre, op.value(nombre));
        (nombre == u"de" ? de : a) = v;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    // The windows need a QApplication. A QCoreApplication-only instance stops here with exit code
    // 1.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "El reporte necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    // Logs in with the same op hash, which carries servidor, usuario and clave. entra writes its
    // own failure text to err.
    EntradaPorVentana entrada;
    if (!entrada.entra(pos[0], op, err))
        return 1;
    // Messages from the login are cleared so that the later checks see only those raised by the
    // report.
    entrada.mensajes().limpia();
    // When abreOpcion gives no report window, the collected messages are printed to explain why,
    // before the generic line.
    QWidget* ventana = entrada.main().abreOpcion(opcion);
    auto* informe = dynamic_cast<TVentanaDeReporte*>(ventana);
    if (!informe) {
        entrada.imprimeMensajes(err);
        err << "No se pudo abrir la opción " << opcion << "\n";
        return 1;
    }
    const QString texto = op.value(QStringLiteral("texto"));
    auto* empleados = dynamic_cast<TfrmReporteEmpleados*>(informe);
    // Exactly one branch fills parameters, chosen by the window's dynamic type. A window matching
    // none is queried with its own defaults.
    if (empleados) {
        empleados->edNombre()->setText(texto);
        empleados->cbStatus()->setCurrentIndex(estatus);
        empleados->cbSexo()->setCurrentIndex(sexo);
        empleados->edClaveEmpleadoINI()->setText(QString::number(de));
        empleados->edClaveEmpleadoFIN()->setText(QString::number(a));
    } else if (auto* listado = dynamic_cast<TfrmReporteCatalogo*>(informe)) {
        listado->edDescripcion()->setText(texto);
    } else if (auto* tiempo = dynamic_cast<TfrmReporteDeTiempo*>(informe)) {
        llenaParametrosDeTiempo(*tiempo, texto, de, a, op, bitacora);
        if (op.contains(QStringLiteral("tipo-checada")) &&
            !eligeTipoDeChecada(*tiempo, op.value(QStringLiteral("tipo-checada")).toInt())) {
            err << "No existe el tipo de checada " << op.value(QStringLiteral("tipo-checada")) << "\n";
            return 1;
        }
    } else if (auto* incompletos = dynamic_cast<TfrmReporteDiasIncompletos*>(informe)) {
        // The employee key defaults to "0". --incompletos defaults to 2, which selects combo index
        // 1.
        incompletos->edClaveEmpleado()->setText(op.value(QStringLiteral("empleado"), QStringLiteral("0")));
        for (const char* n : {"desde", "hasta"})
            if (op.contains(QString::fromLatin1(n)))
                (n == std::string_view("desde") ? incompletos->dtFechaINI() : incompletos->dtFechaFIN())
                    ->setDate(QDate::fromString(op.value(QString::fromLatin1(n)), QStringLiteral("yyyy-MM-dd")));
        incompletos->cbTipo()->setCurrentIndex(op.value(QStringLiteral("incompletos"), QStringLiteral("2")).toInt() - 1);
    } else if (auto* actividades = dynamic_cast<TfrmReporteBitacora*>(informe)) {
        actividades->edUserName()->setText(op.value(QStringLiteral("usuario-bitacora")));
        for (const char* n : {"desde", "hasta"})
            if (op.contains(QString::fromLatin1(n)))
                (n == std::string_view("desde") ? actividades->dtFechaINI() : actividades->dtFechaFIN())
                    ->setDate(QDate::fromString(op.value(QString::fromLatin1(n)), QStringLiteral("yyyy-MM-dd")));
    }
    // "Ejecutar Consulta", as a person presses it.
    informe->bbBuscar()->click();
    // Ordering by project happens after the query, on the rows it produced.
    if (empleados && porProyecto)
        empleados->OrdenarPorProyecto();
    // Any message the window raised during the query counts as a failure, even if rows were
    // returned.
    if (!entrada.mensajes().mensajes().empty()) {
        entrada.imprimeMensajes(err);
        return 1;
    }

    const QString archivo = pos[2];
    TRejillaDeDatos& rejilla = *informe->rejilla();
    QString error;
    // The standard-output listing comes from datosActuales, not the grid. It returns 0 without the
    // "Registros:" line.
    if (aSalida) {
        const DatosDeReporte datos = informe->datosActuales();
        out << TextoDeLista(datos.campos, datos.filas);
        return 0;
    }
    if (extension == u"dat") {
        // The punches appended to ARCHIVO, as "Exportar a DAT (Uno interno)" writes them.
        const std::vector<ChecadaDat> filas = ChecadasDat(informe->datosActuales());
        // With no punches, nothing is written; kSeleccioneChecadas is printed and the exit code is
        // 1.
        if (filas.empty()) {
            err << kSeleccioneChecadas << "\n";
            return 1;
        }
        error = EscribeDat(filas, archivo);
    } else if (extension == u"pdf") {
        // The print variant is chosen first. Messages are then checked again, because printing can
        // raise them, before ultimoReporte is exported.
        if (empleados && porProyecto)
            empleados->ImprimirPorProyecto();
        else if (auto* tiempo = dynamic_cast<TfrmReporteDeTiempo*>(informe); tiempo && corvena)
            tiempo->InstitutoCorvena();
        else
            informe->Imprimir();
        if (!entrada.mensajes().mensajes().empty()) {
            entrada.imprimeMensajes(err);
            return 1;
        }
        error = ExportaPDF(informe->ultimoReporte(), archivo);
    } else if (extension == u"html") {
        // Only HTML and TXT receive the Ahora() timestamp. The final else is always xlsx, since
        // the extension was validated earlier.
        error = EscribeHTML(rejilla, informe->titulo(), archivo, Ahora());
    } else if (extension == u"txt") {
        error = EscribeTXT(rejilla, informe->titulo(), archivo, Ahora());
    } else if (extension == u"xml") {
        error = EscribeXML(rejilla, informe->titulo(), archivo);
    } else {
        error = EscribeExcel(rejilla, informe->titulo(), archivo);
    }
    // Each writer returns an empty string on success and error text otherwise.
    if (!error.isEmpty()) {
        err << "Error: " << enLineas(error) << "\n";
        return 1;
    }
    // leeTodo runs before the count, so the "Registros:" number is the size of filasDeDatos after
    // it.
    rejilla.modelo()->leeTodo();
    out << "Registros: " << rejilla.modelo()->filasDeDatos().size() << "\n";
    return 0;
}
