/*
 * Implements one payroll subcommand in two modes: writing an absence or overtime workbook for a
 * date range, or copying absence types, employees, departments or positions from a second payroll
 * database into the company. nominaNOI5 parses the line with lee and checks the options the chosen
 * mode requires. It then opens the company connection inside a ContextoNOI5, checks the login's
 * right on the option, and either calls importa or builds the period's rows and saves the
 * workbook. Exit codes follow one pattern: 0 on success, 2 for a malformed line (message plus
 * help), and 1 for rights, database and writing failures.
 */
#include "admin/NominaNOI5.h"

#include "admin/LineaDeOrden.h"
#include "admin/Nomina.h"
#include "admin/Ordenes.h"
#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "payroll/BaseNOI.h"
#include "payroll/ExportacionNOI5.h"
#include "payroll/OpcionesDeNomina.h"
#include "reports/LibroXls.h"
#include "ui/ContextoDeVentana.h"

#include <QHash>

namespace {

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin nomina noi5 RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
    "                         --tipo faltas|horas-extra --salida ARCHIVO [opciones]\n"
    "     chelvo-admin nomina noi5 RUTA --importar faltas|empleados|departamentos|puestos\n"
    "                         --noi RUTA_NOI [--noi-servidor S] [--noi-usuario U]\n"
    "                         [--tabla NOMBRE] [--status A]\n"
    "\n"
    "Escribe el libro de Excel 97-2003 de faltas (Faltas.xls) o de horas extras\n"
    "(HorasExtras.xls) del período como «Calcular» y «Guardar» de la ventana\n"
    "NOI 5. Con --importar copia a la empresa los tipos de falta, empleados,\n"
    "departamentos o puestos de la base de datos de NOI 5.\n"
    "\n"
    "Opciones de la base de datos de la empresa:\n"
    "  --servidor S        servidor Firebird; sin servidor se abre el archivo con\n"
    "                      el motor embebido\n"
    "  --usuario U         usuario (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en CHELVO_CLAVE\n"
    "\n"
    "Exportación:\n"
    "  --ausentismo N      tipo de falta de NOI de las faltas injustificadas (2)\n"
    "  --dias-por-semana N, --horas-por-dia N   valores de la hoja de horas (3, 3)\n"
    "  --redondeo R        completas (si se omite), medias o fraccion\n"
    "  --referencia        identifica al trabajador por su referencia\n"
    "  --departamento N, --calendario N, --puesto N, --sucursal N, --nombre TEXTO,\n"
    "  --empleado-ini N, --empleado-fin N   filtros de empleados\n"
    "  --hoy AAAA-MM-DD    la fecha de hoy (la del servidor si se omite)\n"
    "\n"
    "Importación:\n"
    "  --noi RUTA_NOI      la base de datos de NOI 5\n"
    "  --noi-servidor S    su servidor (sin servidor, el motor embebido)\n"
    "  --noi-usuario U     su usuario (SYSDBA si se omite); la contraseña se lee\n"
    "                      de la variable CHELVO_CLAVE_NOI\n"
    "  --tabla NOMBRE      la tabla de NOI (la primera de su tipo si se omite)\n"
    "  --status A          importa empleados nuevos con ese STATUS (A)\n"
    "\n"
    "Termina con 0 si escribió el libro o terminó la importación, 1 con el\n"
    "mensaje de la ventana si no, y 2 si la orden está mal escrita.\n");

// Options that take the following argument as their value; "referencia" is the one valueless flag
// and is passed to LeeLineaDeOrden on its own.
const QStringList kConValor = {"servidor", "usuario", "clave", "desde", "hasta", "tipo", "salida", "ausentismo",
                               "dias-por-semana", "horas-por-dia", "redondeo", "departamento", "calendario",
                               "puesto", "sucursal", "nombre", "empleado-ini", "empleado-fin", "hoy", "importar",
                               "noi", "noi-servidor", "noi-usuario", "tabla", "status"};

// The windows' context for the import: the connection, no main window.
class ContextoNOI5 : public ContextoDeVentana {
public:
    // Takes ownership of the connection by moving it into the session, together with the login
    // name that TraeAcceso later looks up.
    ContextoNOI5(Conexion cx, const QString& usuario)
    {
        sesion_.cx = std::move(cx);
        sesion_.UsuarioActual = usuario;
    }
    // Rights are not granted wholesale here: each lookup goes through DerechoEnNomina with the
    // stored connection and login.
    TAcceso TraeAcceso(const QString& menu) const override
    {
        return DerechoEnNomina(sesion_.cx, sesion_.UsuarioActual, menu);
    }
    // With no main window there is nothing for these hooks to do, so period recalculation and help
    // are no-ops and opening an option yields no widget.
    void CalculaPeriodos(const QDateTime&) override {}
    QWidget* abreOpcion(int) override { return nullptr; }
    void Ayuda(const QString&) override {}
};

// The parsed line: the shared fields, plus the single positional database path and whether
// --referencia was present.
struct Linea : LineaDeOrden {
    QString ruta;
    bool referencia = false;
};

QString lee(const QStringList& args, Linea& l)
{
    // A parse error from the shared reader is returned as is, before referencia or ruta are set.
    if (const QString p = LeeLineaDeOrden(args, {QStringLiteral("referencia")}, kConValor, l); !p.isEmpty())
        return p;
    l.referencia = l.banderas.contains(QStringLiteral("referencia"));
    const QStringList& posicionales = l.posicionales;
    // With --help the positional checks are skipped, so "noi5 --help" works without a path; the
    // caller prints help whenever l.ayuda is set.
    if (l.ayuda)
        return {};
    if (posicionales.isEmpty())
        return QStringLiteral("Falta la ruta de la base de datos");
    // Exactly one positional is accepted; for "base.fdb extra" the message names «extra».
    if (posicionales.size() > 1)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    l.ruta = posicionales[0];
    return {};
}

QString ajustes(const Linea& l, AjustesNOI5& a, FiltrosDeEmpleados& f, bool& horasExtra)
{
    QString p;
    // DiasPorSemana and HorasPorDia are read through int locals seeded with the current settings.
    // They are stored only after ausentismo, both numbers and the filters have been read without
    // error, while ausentismo is written straight into a.
    int dias = int(a.DiasPorSemana), horas = int(a.HorasPorDia);
    // Short-circuit order: the first failing number stops the chain and leaves its message in p.
    if (!enteroDeOrden(l, "ausentismo", a.Ausentismo, p) || !enteroDeOrden(l, "dias-por-semana", dias, p) ||
        !enteroDeOrden(l, "horas-por-dia", horas, p))
        return p;
    if (p = FiltrosDeOrden(l.v, f); !p.isEmpty())
        return p;
    a.DiasPorSemana = dias;
    a.HorasPorDia = horas;
    const QString tipo = l.v.value(QStringLiteral("tipo"));
    // Only these exact spellings are accepted; "Faltas" or "horas_extra" fail here.
    if (tipo != u"faltas" && tipo != u"horas-extra")
        return QStringLiteral("--tipo debe ser faltas o horas-extra");
    horasExtra = tipo == u"horas-extra";
    a.Referencia = l.referencia;
    // Rounding defaults to whole hours when --redondeo is absent; the reader's message, or an
    // empty string, is the function's result.
    return RedondeoDeOrden(l.v, Redondeo::HorasCompletas, a.redondeo);
}

// Runs one import and returns its exit code. The caller has already checked that --importar names
// a known kind and that --noi is not blank, so the hash lookup below always finds its key.
int importa(const Linea& l, ContextoNOI5& ctx, QTextStream& out, QTextStream& err)
{
    const QHash<QString, ImportacionNOI> tipos = {{QStringLiteral("faltas"), ImportacionNOI::Faltas},
                                                  {QStringLiteral("empleados"), ImportacionNOI::Empleados},
                                                  {QStringLiteral("departamentos"), ImportacionNOI::Departamentos},
                                                  {QStringLiteral("puestos"), ImportacionNOI::Puestos}};
    const ImportacionNOI tipo = tipos.value(l.v.value(QStringLiteral("importar")));
    DatosNOI d;
    d.servidor = l.v.value(QStringLiteral("noi-servidor"));
    d.baseDeDatos = l.v.value(QStringLiteral("noi"));
    d.usuario = l.v.value(QStringLiteral("noi-usuario"), QStringLiteral("SYSDBA"));
    // The password for the second database comes only from CHELVO_CLAVE_NOI; no option sets it.
    d.clave = qEnvironmentVariable("CHELVO_CLAVE_NOI");
    Conexion noi;
    QStringList tablas;
    // Opening the database and listing its tables share one handler: either failure prints the
    // message with its line breaks normalised and exits 1.
    try {
        noi = Conexion::abre(ParametrosNOI(d));
        tablas = TablasDeNOI(noi);
    } catch (const ErrorBD& e) {
        err << enLineas(QStringLiteral("Error: ") + e.mensaje()) << "\n";
        return 1;
    }
    const TablasNOI c = ClasificaTablasNOI(tablas);
    // Picks the table list classified under the requested kind; Puestos is the final branch.
    const QStringList& ofrecidas = tipo == ImportacionNOI::Faltas          ? c.faltas
                                   : tipo == ImportacionNOI::Empleados     ? c.empleados
                                   : tipo == ImportacionNOI::Departamentos ? c.departamentos
                                                                           : c.puestos;
    // Without --tabla the first offered table is used. When none is offered, value(0) is empty and
    // contains fails, which selects the "no tables of that type" message; a named table outside
    // the list gets the other message.
    const QString tabla = l.v.value(QStringLiteral("tabla"), ofrecidas.value(0));
    if (!ofrecidas.contains(tabla)) {
        err << (tabla.isEmpty() ? QStringLiteral("La base de datos de NOI no tiene tablas de ese tipo")
                                : QStringLiteral("La tabla «%1» no es de ese tipo en la base de datos de NOI").arg(tabla))
            << "\n";
        return 1;
    }
    std::unique_ptr<FuenteDeNomina> fuente;
    try {
        fuente = AbreTablaNOI(noi, tabla);
    } catch (const ErrorBD& e) {
        err << enLineas(QStringLiteral("Error: ") + e.mensaje()) << "\n";
        return 1;
    }
    // New employees get --status, which defaults to "A". Whenever ImportaDeNOI invokes the
    // callback with a key, a name and a department, the context's ActualizaASUsuario receives them
    // with an empty third argument.
    const ResultadoDeImportacion r = ImportaDeNOI(
        ctx.conexion(), tipo, *fuente, l.v.value(QStringLiteral("status"), QStringLiteral("A")),
        [&ctx](int clave, const QString& nombre, int departamento) {
            ctx.ActualizaASUsuario(clave, nombre, QString(), departamento);
        });
    // The count is printed before the error check, so a failed import still reports how many
    // records it counted.
    out << "Tabla " << tabla << ". Registros importados: " << r.registros << "\n";
    if (!r.error.isEmpty()) {
        err << enLineas(r.error) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Parse problems are collected in problema and reported only after --help has had its chance.
int nominaNOI5(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Linea l;
    QString problema = lee(args, l);
    // Help wins over any parse problem and exits 0.
    if (l.ayuda) {
        out << kAyuda;
        return 0;
    }
    AjustesNOI5 a;
    FiltrosDeEmpleados filtros;
    QDate desde, hasta, hoy;
    bool horasExtra = false;
    const bool importar = l.v.contains(QStringLiteral("importar"));
    // The import and export branches require different options; problema stays empty only if the
    // chosen branch finds everything it needs.
    if (problema.isEmpty() && importar) {
        if (!QStringList{"faltas", "empleados", "departamentos", "puestos"}.contains(l.v.value(QStringLiteral("importar"))))
            problema = QStringLiteral("--importar debe ser faltas, empleados, departamentos o puestos");
        else if (l.v.value(QStringLiteral("noi")).trimmed().isEmpty())
            problema = QStringLiteral("Falta --noi RUTA_NOI");
    } else if (problema.isEmpty()) {
        // All four of --desde, --hasta, --tipo and --salida must be present. The three dates are
        // then read in order, the first bad one stops the chain, and only after that does ajustes
        // read the remaining settings.
        if (!l.v.contains(QStringLiteral("desde")) || !l.v.contains(QStringLiteral("hasta")) ||
            !l.v.contains(QStringLiteral("tipo")) || !l.v.contains(QStringLiteral("salida")))
            problema = QStringLiteral("Faltan --desde, --hasta, --tipo o --salida");
        else if (fechaDeOrden(l, "desde", desde, problema) && fechaDeOrden(l, "hasta", hasta, problema) && fechaDeOrden(l, "hoy", hoy, problema))
            problema = ajustes(l, a, filtros, horasExtra);
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    try {
        // Connection options come from the line plus the path; the context keeps the login name
        // the parameters actually used.
        const ParametrosConexion p = ParametrosDeOrden(l.v, l.ruta);
        ContextoNOI5 ctx(Conexion::abre(p), p.usuario);
        // Exports need the option's "Abrir", imports its "Guardar".
        const TAcceso derecho = ctx.TraeAcceso(QStringLiteral("mnuNOI5"));
        if (!(importar ? derecho.Guardar : derecho.Abrir)) {
            err << kSinAcceso << "\n";
            return 1;
        }
        // An import returns straight from importa, so --hoy and the workbook steps below apply
        // only to exports.
        if (importar)
            return importa(l, ctx, out, err);
        // When no valid --hoy was read, the server's date is used instead.
        if (!hoy.isValid())
            hoy = HoyDelServidor(ctx.conexion());
        bool sinDias = false;
        const std::vector<FilaDeTextos> filas =
            FilasNOI5DelPeriodo(ctx.conexion(), filtros, desde, hasta, hoy, a, horasExtra, &sinDias);
        // As the window: days that give no row still write the header.
        if (sinDias) {
            err << kNoHayRegistrosNOI5 << "\n";
            return 1;
        }
        const QString salida = l.v.value(QStringLiteral("salida"));
        // The overtime workbook needs the rounding mode, while the absence workbook needs only the
        // rows; guarda returns an error text, empty on success.
        const QString error =
            horasExtra ? LibroDeHorasExtra(filas, a.redondeo).guarda(salida) : LibroDeFaltas(filas).guarda(salida);
        if (!error.isEmpty()) {
            err << "No se pudo escribir " << salida << ": " << error << "\n";
            return 1;
        }
        // Success prints the row count and the output path on separate lines.
        out << "Renglones: " << filas.size() << "\n" << salida << "\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << enLineas(e.mensaje()) << "\n";
        return 1;
    }
}
