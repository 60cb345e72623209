/*
 * Runs the `nomina` command. A first word of noi5 goes to nominaNOI5, and a line whose payroll
 * word is noi35 goes to the noi35 path; the contpaqi and nomipaq systems are handled here. Each
 * path parses the line and checks its dates and export settings before opening the company
 * database. It then checks the user's right on the matching menu option, and either imports a
 * payroll table into the company or computes the period's rows and writes them to the --salida
 * file. The command exits with 0 on success, 1 for refused, empty or failed work, and 2 for a
 * malformed line.
 */
#include "admin/Nomina.h"

#include "admin/LineaDeOrden.h"

#include "admin/NominaNOI5.h"
#include "admin/Ordenes.h"
#include "app/Accesos.h"
#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "payroll/FuentesDeNomina.h"
#include "payroll/MovimientosContPAQ.h"
#include "payroll/ImportacionNOI.h"
#include "payroll/MovimientosNOI35.h"
#include "payroll/OpcionesDeNomina.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin nomina (contpaqi|nomipaq) RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
    "                         --salida ARCHIVO [opciones]\n"
    "     chelvo-admin nomina contpaqi RUTA --importar TABLA --servidor-nomina S\n"
    "                         --base-nomina B --usuario-nomina U [--odbc-driver D]\n"
    "     chelvo-admin nomina nomipaq RUTA --importar TABLA --tabla ARCHIVO.db\n"
    "     chelvo-admin nomina noi35 RUTA … (NOI 3.5 y NOI 4: nomina noi35 --help)\n"
    "\n"
    "Escribe el archivo de movimientos (MovimientoDYH_N.txt) de los días de\n"
    "asistencia del período como «Calcular» y «Guardar» de la pestaña «Exportar\n"
    "Incidencias» de la ventana de CONTPAQ i Nóminas o de NomiPAQ; con\n"
    "--vacaciones, el archivo de vacaciones del período (Vacaciones.txt). Con\n"
    "--importar copia a la empresa los empleados, departamentos, puestos o tipos\n"
    "de incidencia de la nómina.\n"
    "\n"
    "Opciones de la base de datos de la empresa:\n"
    "  --servidor S        servidor Firebird; sin servidor se abre el archivo con\n"
    "                      el motor embebido\n"
    "  --usuario U         usuario (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en CHELVO_CLAVE\n"
    "\n"
    "Exportación:\n"
    "  --tipo-nomina T     Semanal (si se omite), Decenal, Quincenal o Catorcenal\n"
    "  --periodo N         número del período (1)\n"
    "  --ausentismo C      clave de las faltas por ausentismo (FINJ); --sin-ausentismo\n"
    "  --retardos C        clave de los retardos (RET); --sin-retardos\n"
    "  --dias-trabajados C exporta los días trabajados con esa clave\n"
    "  --incidencias-varias exporta las demás incidencias con su descripción corta\n"
    "  --dobles C          clave de las horas extras dobles (HE1); --sin-dobles\n"
    "                      (sin dobles tampoco hay triples)\n"
    "  --triples C         clave de las horas extras triples (HE2); --sin-triples\n"
    "  --horas-extras N    horas dobles por empleado en el período (9)\n"
    "  --redondeo R        completas, medias o fraccion (si se omite)\n"
    "  --fracciones-decimales  horas en fracciones decimales, no horas.minutos\n"
    "  --sin-referencia    identifica al empleado por su clave y no por su referencia\n"
    "  --departamento N, --calendario N, --puesto N, --sucursal N, --nombre TEXTO,\n"
    "  --empleado-ini N, --empleado-fin N   filtros de empleados\n"
    "  --hoy AAAA-MM-DD    la fecha de hoy (la del servidor si se omite)\n"
    "  --vacaciones        escribe el archivo de vacaciones del período\n"
    "\n"
    "Importación (empleados, departamentos, puestos o incidencias):\n"
    "  --odbc-driver D     controlador ODBC (FreeTDS si se omite)\n"
    "  --servidor-nomina S, --base-nomina B, --usuario-nomina U\n"
    "                      la base de datos de CONTPAQ i Nóminas; la contraseña\n"
    "                      se lee de la variable CHELVO_CLAVE_NOMINA\n"
    "  --tabla ARCHIVO.db  la tabla de NomiPAQ\n"
    "\n"
    "Termina con 0 si escribió el archivo o terminó la importación, 1 con el\n"
    "mensaje de la ventana si no, y 2 si la orden está mal escrita.\n");

// These options consume the next word. esNOI35 also uses this list to skip option values while it
// looks for the payroll word.
const QStringList kConValor = {"servidor", "usuario", "clave", "desde", "hasta", "salida", "tipo-nomina", "periodo",
                               "ausentismo", "retardos", "dias-trabajados", "dobles", "triples", "horas-extras",
                               "redondeo", "departamento", "calendario", "puesto", "sucursal", "nombre",
                               "empleado-ini", "empleado-fin", "hoy", "importar", "odbc-driver", "servidor-nomina",
                               "base-nomina", "usuario-nomina", "tabla"};
// These switches take no value. A --word in neither list makes LeeLineaDeOrden fail.
const QStringList kBanderas = {"sin-ausentismo", "sin-retardos", "incidencias-varias", "sin-dobles", "sin-triples",
                               "fracciones-decimales", "sin-referencia", "vacaciones"};

// Adds the payroll word and the database path to the parsed line. Both stay empty until lee or
// leeNOI35 accept the word count.
struct Linea : LineaDeOrden {
    QString sistema, ruta;
};

// Fills `l` and requires exactly two words, the system and the path, with the system limited to
// contpaqi or nomipaq. A parse problem is returned before the word checks, and help skips them.
QString lee(const QStringList& args, Linea& l)
{
    if (const QString p = LeeLineaDeOrden(args, kBanderas, kConValor, l); !p.isEmpty())
        return p;
    const QStringList& posicionales = l.posicionales;
    if (l.ayuda)
        return {};
    if (posicionales.size() < 2)
        return QStringLiteral("Faltan el sistema de nómina (contpaqi o nomipaq) o la ruta de la base de datos");
    if (posicionales.size() > 2)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[2]);
    l.sistema = posicionales[0];
    l.ruta = posicionales[1];
    if (l.sistema != u"contpaqi" && l.sistema != u"nomipaq")
        return QStringLiteral("Sistema de nómina desconocido: «%1»").arg(l.sistema);
    return {};
}

// The export settings and filters of the line; the problem when they do
// not read.
QString ajustes(const Linea& l, AjustesContPAQ& a, FiltrosDeEmpleados& f)
{
    QString p;
    // The settings' current type goes in as an index. Whatever index ElementoDeOrden leaves is
    // mapped back through kTiposDeNomina.value, which yields an empty name for an index outside
    // the list.
    int tipo = int(kTiposDeNomina.indexOf(a.TipoDeNomina));
    if (p = ElementoDeOrden(l.v, QStringLiteral("tipo-nomina"), kTiposDeNomina, tipo); !p.isEmpty())
        return p;
    a.TipoDeNomina = kTiposDeNomina.value(tipo);
    // Both numbers must be 0 or more. The || stops at the first bad one, and its message is left
    // in p.
    if (!enteroDeOrden(l, "periodo", a.Periodo, p) || !enteroDeOrden(l, "horas-extras", a.HorasExtras, p))
        return p;
    if (p = FiltrosDeOrden(l.v, f); !p.isEmpty())
        return p;
    // For each code option, giving the option turns its export on and stores the trimmed code. The
    // matching --sin- switch is applied after that and turns the export off, so --retardos X
    // --sin-retardos keeps the code X but does not export it. When neither is given, the flag
    // keeps the value AjustesContPAQ starts with.
    auto clave = [&](const char* opcion, const char* sin, bool& exporta, QString& c) {
        if (l.v.contains(QString::fromLatin1(opcion))) {
            exporta = true;
            c = l.v.value(QString::fromLatin1(opcion)).trimmed();
        }
        if (sin && l.banderas.contains(QString::fromLatin1(sin)))
            exporta = false;
    };
    clave("ausentismo", "sin-ausentismo", a.ExportarFaltasPorAusentismo, a.Ausentismo);
    clave("retardos", "sin-retardos", a.ExportarRetardos, a.Retardos);
    // Days worked have no --sin- switch, so only --dias-trabajados can turn them on.
    clave("dias-trabajados", nullptr, a.ExportarDiasTrabajados, a.DiasTrabajados);
    clave("dobles", "sin-dobles", a.ExportarHorasExtrasDobles, a.ClaveTiempoExtraDoble);
    clave("triples", "sin-triples", a.ExportarHorasExtrasTriples, a.ClaveTiempoExtraTriple);
    // Triples depend on doubles: --sin-dobles also drops the triples, even when --triples was
    // given.
    if (!a.ExportarHorasExtrasDobles)
        a.ExportarHorasExtrasTriples = false;
    a.ExportarIncidenciasVarias = l.banderas.contains(QStringLiteral("incidencias-varias"));
    a.FraccionesDecimales = l.banderas.contains(QStringLiteral("fracciones-decimales"));
    // Employees are identified by reference unless --sin-referencia is given.
    a.Referencia = !l.banderas.contains(QStringLiteral("sin-referencia"));
    // RedondeoDeOrden receives Redondeo::ParteFraccionaria, the rounding the help lists for an
    // omitted --redondeo. Its problem text is this function's result.
    return RedondeoDeOrden(l.v, Redondeo::ParteFraccionaria, a.redondeo);
}

ParametrosConexion conexion(const Linea& l)
{
    // The company connection parameters come from the option values and the path word. p.usuario
    // from them is later used for the rights lookup.
    return ParametrosDeOrden(l.v, l.ruta);
}

// The user's right on the window's option, as the login reads it: SYSDBA
// has every right; another login the one its `Usuarios` row gives.
TAcceso derecho(const Conexion& cx, const QString& usuario, const QString& menu)
{
    // The table starts from InitAccesos. For any login other than SYSDBA, it is then filled from
    // the stored Accesos text.
    TablaDeAccesos tabla;
    InitAccesos(tabla);
    if (usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) != 0) {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // The lookup ignores case: the column is uppercased in SQL and the trimmed name is
        // uppercased before binding.
        Consulta q(tr, QStringLiteral("Select Accesos From Usuarios Where Upper(Login) = :Login"));
        q.param(QStringLiteral("Login"), usuario.trimmed().toUpper());
        const auto f = q.primera();
        // No matching row, or Accesos text that PoneAccesos cannot apply, gives a default-built
        // TAcceso rather than a partly filled table.
        if (!f || !PoneAccesos(tabla, (*f)[0].toString()))
            return TAcceso{};
    }
    return TraeAcceso(tabla, menu, usuario);
}

int importa(const Linea& l, const Conexion& cx, QTextStream& out, QTextStream& err)
{
    // Import names must match exactly. A wrong --importar is reported after the connection and
    // rights check, with exit 2.
    const QHash<QString, TipoDeImportacion> tipos = {{QStringLiteral("empleados"), TipoDeImportacion::Empleados},
                                                     {QStringLiteral("departamentos"), TipoDeImportacion::Departamentos},
                                                     {QStringLiteral("puestos"), TipoDeImportacion::Puestos},
                                                     {QStringLiteral("incidencias"), TipoDeImportacion::Incidencias}};
    const QString nombre = l.v.value(QStringLiteral("importar"));
    if (!tipos.contains(nombre)) {
        err << "--importar debe ser empleados, departamentos, puestos o incidencias\n";
        return 2;
    }
    const TipoDeImportacion tipo = tipos.value(nombre);
    ResultadoDeImportacion r;
    if (l.sistema == u"nomipaq") {
        const QString tabla = l.v.value(QStringLiteral("tabla"));
        // For nomipaq the table file is required. Its absence is found only here, after the
        // connection is open.
        if (tabla.isEmpty()) {
            err << "Falta --tabla ARCHIVO.db\n";
            return 2;
        }
        TablaParadox t;
        t.abre(tabla);
        std::function<bool(const FuenteDeNomina&)> acepta;
        // Only employee imports filter rows, keeping those whose trimmed EstadoEmpleado is A.
        // Other kinds pass an empty std::function to ImportaDeNomina.
        if (tipo == TipoDeImportacion::Empleados)
            acepta = [](const FuenteDeNomina& f) { return f.campo(QStringLiteral("EstadoEmpleado")).toString().trimmed() == u"A"; };
        r = ImportaDeNomina(cx, tipo, t, acepta);
    } else {
        DatosOdbc d;
        // value() with a default keeps DatosOdbc's own driver when --odbc-driver is absent.
        d.driver = l.v.value(QStringLiteral("odbc-driver"), d.driver);
        d.servidor = l.v.value(QStringLiteral("servidor-nomina"));
        d.baseDeDatos = l.v.value(QStringLiteral("base-nomina"));
        d.usuario = l.v.value(QStringLiteral("usuario-nomina"));
        // The payroll database password comes only from the environment; no option sets it.
        d.clave = qEnvironmentVariable("CHELVO_CLAVE_NOMINA");
        // An incomplete set of connection data is reported with the text FaltaDatoOdbc returns,
        // and the exit is 1.
        if (const QString falta = FaltaDatoOdbc(d); !falta.isEmpty()) {
            err << falta << "\n";
            return 1;
        }
        ConexionOdbc odbc;
        odbc.abre(CadenaOdbc(d));
        auto fuente = odbc.consulta(SentenciaDeTabla(tipo));
        r = ImportaDeNomina(cx, tipo, *fuente);
    }
    // The count is printed before the error check, so a failed import still prints r.registros.
    out << "Registros importados: " << r.registros << "\n";
    if (!r.error.isEmpty()) {
        err << enLineas(r.error) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

namespace {
int noi35(const QStringList& args, QTextStream& out, QTextStream& err);
bool esNOI35(const QStringList& args);
} // namespace

// Exposes the rights lookup outside this file's anonymous namespace, with the same SYSDBA and
// Usuarios rules.
TAcceso DerechoEnNomina(const Conexion& cx, const QString& usuario, const QString& menu)
{
    return derecho(cx, usuario, menu);
}

int nomina(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // noi5 is recognized only as the very first argument. The rest of the line goes to nominaNOI5
    // without it.
    if (args.value(0) == u"noi5")
        return nominaNOI5(args.mid(1), out, err);
    // noi35 is found after any leading options, and the whole line, noi35 included, goes to the
    // noi35 path.
    if (esNOI35(args))
        return noi35(args, out, err);
    Linea l;
    QString problema = lee(args, l);
    // If --help was read before parsing stopped, help is printed and the exit is 0, even when a
    // problem was also found.
    if (l.ayuda) {
        out << kAyuda;
        return 0;
    }
    AjustesContPAQ ajustesDeLinea;
    FiltrosDeEmpleados filtros;
    QDate desde, hasta, hoy;
    // Imports skip the dates and export settings, while exports need all of --desde, --hasta and
    // --salida. The && chain stops at the first date that fails and leaves its message in
    // problema. --hoy is optional: when it is absent, hoy stays invalid and is taken from the
    // server later.
    if (problema.isEmpty() && !l.v.contains(QStringLiteral("importar"))) {
        if (!l.v.contains(QStringLiteral("desde")) || !l.v.contains(QStringLiteral("hasta")) ||
            !l.v.contains(QStringLiteral("salida")))
            problema = QStringLiteral("Faltan --desde, --hasta o --salida");
        else if (fechaDeOrden(l, "desde", desde, problema) && fechaDeOrden(l, "hasta", hasta, problema) && fechaDeOrden(l, "hoy", hoy, problema))
            problema = ajustes(l, ajustesDeLinea, filtros);
    }
    // Every usage problem is found before the database is opened. It is printed with the help, and
    // the exit is 2.
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    // An ErrorBD thrown by any step below is printed and gives exit 1. Other exceptions are not
    // caught here.
    try {
        const ParametrosConexion p = conexion(l);
        const Conexion cx = Conexion::abre(p);
        // Exports need the option's "Abrir", imports its "Guardar".
        const TAcceso a = derecho(cx, p.usuario, l.sistema == u"nomipaq" ? QStringLiteral("mnuNomiPAQ")
                                                                           : QStringLiteral("mnuContpaqINominas"));
        const bool importar = l.v.contains(QStringLiteral("importar"));
        if (!(importar ? a.Guardar : a.Abrir)) {
            err << kSinAcceso << "\n";
            return 1;
        }
        if (importar)
            return importa(l, cx, out, err);
        // A valid --hoy replaces the server date passed to the period queries.
        if (!hoy.isValid())
            hoy = HoyDelServidor(cx);
        const QString salida = l.v.value(QStringLiteral("salida"));
        QByteArray bytes;
        if (l.banderas.contains(QStringLiteral("vacaciones"))) {
            // The vacations file uses only the filters, the dates and the Referencia setting; the
            // other export settings do not reach it.
            const auto filas = VacacionesDelPeriodo(cx, filtros, desde, hasta, hoy);
            if (filas.empty()) {
                err << kNoHayRegistros << "\n";
                return 1;
            }
            bytes = ArchivoDeVacaciones(filas, ajustesDeLinea.Referencia);
        } else {
            bool sinDias = false;
            // MovimientosDelPeriodo sets sinDias. It is checked before the empty list, so the two
            // cases give different messages.
            const auto filas = MovimientosDelPeriodo(cx, filtros, desde, hasta, hoy, ajustesDeLinea, &sinDias);
            if (sinDias) {
                err << kNoHayRegistros << "\n";
                return 1;
            }
            // As the window: days without movements leave nothing to save.
            if (filas.empty()) {
                err << kCalculePrimero << "\n";
                return 1;
            }
            bytes = ArchivoDeMovimientos(filas, ajustesDeLinea);
        }
        // No write is attempted before this point, so an earlier failure neither creates nor
        // changes the output file.
        if (const QString error = EscribeArchivoDeNomina(salida, bytes); !error.isEmpty()) {
            err << "No se pudo escribir " << salida << ": " << error << "\n";
            return 1;
        }
        out << enLineas(kSeGeneroArchivo + QStringLiteral("\n\r") + salida) << "\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << enLineas(e.mensaje()) << "\n";
        return 1;
    }
}

// ---- NOI 3.5 and NOI 4: the ".dat" movement file and the table imports --

namespace {

const QString kAyudaNOI35 = QString::fromUtf8(
    "Uso: chelvo-admin nomina noi35 RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
    "                         --salida ARCHIVO.dat [opciones]\n"
    "     chelvo-admin nomina noi35 RUTA --importar empleados|departamentos|puestos\n"
    "                         --tabla ARCHIVO.db\n"
    "\n"
    "Escribe el archivo de movimientos de NOI 3.5 y NOI 4 (.dat) del período\n"
    "(28 días a lo más) como «Calcular» y «Guardar» de la pestaña «Exportar\n"
    "incidencias» de la ventana NOI 4.0 y 4.5 / NOI 3.5. Con --importar copia a\n"
    "la empresa los empleados (solo con Status A o R), departamentos o puestos de\n"
    "una tabla Paradox de NOI (tb*.db, deptos*.db, puestos*.db).\n"
    "\n"
    "Opciones de la base de datos de la empresa: --servidor S, --usuario U,\n"
    "--clave C (o la variable CHELVO_CLAVE), como en las demás nóminas.\n"
    "\n"
    "Exportación:\n"
    "  --tipo-nomina T     Todos (si se omite), Semanal, Quincenal, Mensual,\n"
    "                      Catorcenal o Especial\n"
    "  --sueldo C          concepto de las horas de labor (P001)\n"
    "  --dobles C          concepto de las horas extras dobles (P003); --sin-dobles\n"
    "                      (sin dobles tampoco hay triples)\n"
    "  --triples C         concepto de las horas extras triples (P005); --sin-triples\n"
    "  --ausentismo C      tipo de falta de las faltas injustificadas (2);\n"
    "                      --sin-ausentismo\n"
    "  --redondeo R        completas, medias o fraccion (si se omite)\n"
    "  --incapacidad-p N, --incapacidad-q N, --incapacidad-r N\n"
    "                      porcentaje de las incapacidades p, q y r (100, 50, 100)\n"
    "  --desplazar N       mueve todas las fechas N días\n"
    "  --referencia        identifica al trabajador por su referencia\n"
    "  --referencia-izquierda  la referencia alineada a la izquierda\n"
    "  --destajo           nómina a destajo: también las horas de labor\n"
    "  --departamento N, --calendario N, --puesto N, --sucursal N, --nombre TEXTO,\n"
    "  --empleado-ini N, --empleado-fin N   filtros de empleados\n"
    "  --hoy AAAA-MM-DD    la fecha de hoy (la del servidor si se omite)\n"
    "\n"
    "Termina con 0 si escribió el archivo o terminó la importación, 1 con el\n"
    "mensaje de la ventana si no, y 2 si la orden está mal escrita.\n");

// This option set replaces kConValor for the noi35 path, so contpaqi options such as --periodo are
// rejected here.
const QStringList kConValorNOI35 = {"servidor", "usuario", "clave", "desde", "hasta", "salida", "tipo-nomina", "sueldo",
                                    "dobles", "triples", "ausentismo", "redondeo", "incapacidad-p", "incapacidad-q",
                                    "incapacidad-r", "desplazar", "departamento", "calendario", "puesto", "sucursal",
                                    "nombre", "empleado-ini", "empleado-fin", "hoy", "importar", "tabla"};
const QStringList kBanderasNOI35 = {"sin-dobles", "sin-triples", "sin-ausentismo", "referencia",
                                    "referencia-izquierda", "destajo"};

// The payroll system is the first word that is neither an option nor the
// value of one.
bool esNOI35(const QStringList& args)
{
    // Only leading options are scanned. An option from either value list also skips its value, so
    // in "--servidor S noi35 RUTA" the word after S decides. Switches and --help skip nothing, so
    // the word after them is tested as the system.
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(u"--"))
            return args[i] == u"noi35";
        if (kConValor.contains(args[i].mid(2)) || kConValorNOI35.contains(args[i].mid(2)))
            ++i;
    }
    return false;
}

// The first word is stored without a check, because this path is entered only when esNOI35 found
// noi35 as the payroll word.
QString leeNOI35(const QStringList& args, Linea& l)
{
    if (const QString p = LeeLineaDeOrden(args, kBanderasNOI35, kConValorNOI35, l); !p.isEmpty())
        return p;
    const QStringList& posicionales = l.posicionales;
    if (l.ayuda)
        return {};
    // Two words are needed because noi35 itself is the first one and the path is the second.
    if (posicionales.size() < 2)
        return QStringLiteral("Falta la ruta de la base de datos");
    if (posicionales.size() > 2)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[2]);
    l.sistema = posicionales[0];
    l.ruta = posicionales[1];
    return {};
}

QString ajustesNOI35(const Linea& l, AjustesNOI35& a, FiltrosDeEmpleados& f)
{
    QString p;
    // Unlike ajustes, the setting itself is passed to ElementoDeOrden as the index into
    // kTiposNominaNOI.
    if (p = ElementoDeOrden(l.v, QStringLiteral("tipo-nomina"), kTiposNominaNOI, a.TipoNomina); !p.isEmpty())
        return p;
    if (!enteroDeOrden(l, "incapacidad-p", a.IncapacidadP, p) || !enteroDeOrden(l, "incapacidad-q", a.IncapacidadQ, p) ||
        !enteroDeOrden(l, "incapacidad-r", a.IncapacidadR, p))
        return p;
    if (p = FiltrosDeOrden(l.v, f); !p.isEmpty())
        return p;
    // The three percentages are already 0 or more from enteroDeOrden and must be at most 100 here,
    // so --incapacidad-q 150 exits with 2.
    for (int x : {a.IncapacidadP, a.IncapacidadQ, a.IncapacidadR})
        if (x > 100)
            return QStringLiteral("Los porcentajes de incapacidad van de 0 a 100");
    // Only --desplazar may be negative, because it is read with toInt rather than enteroDeOrden.
    // Giving it also turns Desplazar on.
    if (l.v.contains(QStringLiteral("desplazar"))) {
        bool ok = false;
        a.DiasDesplazar = l.v.value(QStringLiteral("desplazar")).trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("--desplazar debe ser un número entero");
        a.Desplazar = true;
    }
    // A code only replaces its default. Unlike ajustes, giving a code does not turn its export on.
    auto clave = [&](const char* opcion, QString& c) {
        if (l.v.contains(QString::fromLatin1(opcion)))
            c = l.v.value(QString::fromLatin1(opcion)).trimmed();
    };
    clave("sueldo", a.ClaveSueldo);
    clave("dobles", a.ClaveTiempoExtraDoble);
    clave("triples", a.ClaveTiempoExtraTriple);
    clave("ausentismo", a.Ausentismo);
    // The export flags come only from the switches. Doubles, triples and absences export unless
    // their --sin- switch is given, and triples also need doubles.
    a.ExportarHorasExtrasDobles = !l.banderas.contains(QStringLiteral("sin-dobles"));
    a.ExportarHorasExtrasTriples = a.ExportarHorasExtrasDobles && !l.banderas.contains(QStringLiteral("sin-triples"));
    a.ExportarFaltasPorAusentismo = !l.banderas.contains(QStringLiteral("sin-ausentismo"));
    // Identification by reference is off unless --referencia is given, the reverse of the contpaqi
    // and nomipaq default.
    a.Referencia = l.banderas.contains(QStringLiteral("referencia"));
    a.ReferenciaALaIzquierda = l.banderas.contains(QStringLiteral("referencia-izquierda"));
    a.AplicaDestajo = l.banderas.contains(QStringLiteral("destajo"));
    return RedondeoDeOrden(l.v, Redondeo::ParteFraccionaria, a.redondeo);
}

int noi35(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Linea l;
    QString problema = leeNOI35(args, l);
    if (l.ayuda) {
        out << kAyudaNOI35;
        return 0;
    }
    // importar decides both which checks run and which right is required.
    const bool importar = l.v.contains(QStringLiteral("importar"));
    AjustesNOI35 a;
    FiltrosDeEmpleados filtros;
    QDate desde, hasta, hoy;
    TablaNOI tabla = TablaNOI::Empleados;
    // The table name and the file are checked before the database opens.
    if (problema.isEmpty() && importar) {
        const QHash<QString, TablaNOI> tablas = {{QStringLiteral("empleados"), TablaNOI::Empleados},
                                                 {QStringLiteral("departamentos"), TablaNOI::Departamentos},
                                                 {QStringLiteral("puestos"), TablaNOI::Puestos}};
        if (!tablas.contains(l.v.value(QStringLiteral("importar"))))
            problema = QStringLiteral("--importar debe ser empleados, departamentos o puestos");
        else if (l.v.value(QStringLiteral("tabla")).isEmpty())
            problema = QStringLiteral("Falta --tabla ARCHIVO.db");
        // tabla is assigned even when the name was rejected, but problema then ends the command
        // before tabla is used.
        tabla = tablas.value(l.v.value(QStringLiteral("importar")));
    } else if (problema.isEmpty()) {
        // These are the same export checks as in nomina, with ajustesNOI35 in place of ajustes.
        if (!l.v.contains(QStringLiteral("desde")) || !l.v.contains(QStringLiteral("hasta")) ||
            !l.v.contains(QStringLiteral("salida")))
            problema = QStringLiteral("Faltan --desde, --hasta o --salida");
        else if (fechaDeOrden(l, "desde", desde, problema) && fechaDeOrden(l, "hasta", hasta, problema) && fechaDeOrden(l, "hoy", hoy, problema))
            problema = ajustesNOI35(l, a, filtros);
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaNOI35;
        return 2;
    }
    try {
        const ParametrosConexion p = conexion(l);
        const Conexion cx = Conexion::abre(p);
        // The right of either option: exports need "Abrir", imports "Guardar".
        const TAcceso noi4 = derecho(cx, p.usuario, QStringLiteral("mnuNOI4"));
        const TAcceso noi35 = derecho(cx, p.usuario, QStringLiteral("mnuNOI35"));
        // Either menu option grants the right, so a user with Abrir on only one of mnuNOI4 and
        // mnuNOI35 may export.
        if (!(importar ? noi4.Guardar || noi35.Guardar : noi4.Abrir || noi35.Abrir)) {
            err << kSinAcceso << "\n";
            return 1;
        }
        if (importar) {
            TablaParadox t;
            t.abre(l.v.value(QStringLiteral("tabla")));
            // No row filter is passed here. ImportaDeNOI35 receives only the connection, the table
            // kind and the opened file.
            const ResultadoDeImportacion r = ImportaDeNOI35(cx, tabla, t);
            out << "Registros importados: " << r.registros << "\n";
            if (!r.error.isEmpty()) {
                err << enLineas(r.error) << "\n";
                return 1;
            }
            return 0;
        }
        // The period length is checked after the connection and the rights, so it needs a working
        // login. A period that is too long exits with 1.
        if (!PeriodoNOI35Valido(desde, hasta)) {
            err << kPeriodoMayor << "\n";
            return 1;
        }
        if (!hoy.isValid())
            hoy = HoyDelServidor(cx);
        bool sinDias = false;
        const auto filas = MovimientosNOI35DelPeriodo(cx, filtros, desde, hasta, hoy, a, &sinDias);
        if (sinDias) {
            err << kNoHayRegistros << "\n";
            return 1;
        }
        // As the window: days without movements leave nothing to save.
        if (filas.empty()) {
            err << kCalculePrimero << "\n";
            return 1;
        }
        // EscribeMovimientosNOI35 can itself refuse the rows. Its error is printed as it is, and
        // nothing is written.
        const ArchivoNOI35 archivo = EscribeMovimientosNOI35(filas, a);
        if (!archivo.error.isEmpty()) {
            err << archivo.error << "\n";
            return 1;
        }
        const QString salida = l.v.value(QStringLiteral("salida"));
        // The .dat bytes are written only here, after every check has passed.
        if (const QString error = EscribeArchivoDeNomina(salida, archivo.bytes); !error.isEmpty()) {
            err << "No se pudo escribir " << salida << ": " << error << "\n";
            return 1;
        }
        out << enLineas(kSeGeneroArchivo + QStringLiteral("\n\r") + salida) << "\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << enLineas(e.mensaje()) << "\n";
        return 1;
    }
}

} // namespace
