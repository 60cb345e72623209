/*
 * Runs two orders of the admin tool from the command line: creating a company with the new-company
 * wizard's choices, and saving or deleting a user as the users window does. Both read their
 * arguments with leeLinea into a Linea, where value options keep every occurrence and valor takes
 * the last one, and then build the connection with conexion. crearConAsistente turns the options
 * into OpcionesDeAsistente and EmpresaNueva, checking each one, before it calls
 * creaEmpresaConAsistente and prints each step as it is reported. usuario opens a connection whose
 * role depends on the login, wraps it in ContextoDeUsuarios and passes that to GuardaUsuario or
 * SuprimeUsuario. Exit codes are 0 for done or help, 2 for a badly written command and 1 for a
 * database error or a refusal.
 */
#include "admin/Asistente.h"

#include "admin/Ordenes.h"
#include "app/Accesos.h"
#include "app/NuevaEmpresa.h"
#include "app/Usuarios.h"
#include "db/Consulta.h"
#include "platform/Rutas.h"
#include "ui/Mensaje.h"

#include <QDir>
#include <QHash>

namespace {

// Printed to out on --help, and to err after any problem with the command line.
const QString kAyudaAsistente = QString::fromUtf8(
    "Uso: chelvo-admin crear RUTA --asistente --razon-social T [opciones]\n"
    "\n"
    "Crea la empresa como el asistente de empresa nueva: la base de datos completa,\n"
    "los departamentos, puestos y sucursales propuestos, los seis calendarios de\n"
    "asistencia, los días festivos oficiales y no oficiales desde el año de --hoy,\n"
    "las consultas de fotos, la falta por retardos (FXR), el catálogo de incidencias\n"
    "del sistema de nómina y el usuario administrador con una contraseña al azar,\n"
    "que se muestra una sola vez. Sin servidor la contraseña se guarda cifrada\n"
    "(hash) en la base de datos y la revisa el programa al entrar; la de SYSDBA\n"
    "también, y entonces --clave (o CHELVO_CLAVE) es obligatoria.\n"
    "\n"
    "Opciones:\n"
    "  --servidor S               servidor Firebird; sin él, motor embebido\n"
    "  --usuario U, --clave C     administrador del servidor (SYSDBA; clave también en CHELVO_CLAVE);\n"
    "                             sin servidor, la contraseña que tendrá SYSDBA (obligatoria)\n"
    "  --razon-social T           nombre de la empresa (obligatorio)\n"
    "  --rfc R                    RFC\n"
    "  --tipo-nomina N            0 NOI 5; 1 NOI 3.5, 4.0 y 4.5; 2 ContPAQ iNominas y NomiPAQ\n"
    "  --excluir-departamento T   no incluye ese departamento (se repite)\n"
    "  --excluir-puesto T         no incluye ese puesto (se repite)\n"
    "  --excluir-calendario N     no incluye el calendario del renglón N, 1 a 6 (se repite)\n"
    "  --sin-departamentos, --sin-puestos, --sin-sucursales, --sin-calendarios\n"
    "  --hasta-anio N             días festivos hasta ese año (el de --hoy si se omite)\n"
    "  --hoy AAAA-MM-DD           la fecha cuyo año inicia los días festivos (hoy si se omite)\n"
    "  --administrador LOGIN      usuario administrador (\"Chelvo\" si se omite)\n");

const QString kAyudaUsuario = QString::fromUtf8(
    "Uso: chelvo-admin usuario RUTA --login L --nivel 0|1 [opciones]\n"
    "\n"
    "Hace lo que «Guardar» (o «Suprimir») de la ventana de usuarios: el usuario\n"
    "del servidor (sin servidor, su contraseña cifrada en la base de datos), sus\n"
    "derechos y su registro en Usuarios. La contraseña se toma de la variable\n"
    "CHELVO_CLAVE_USUARIO. Las negativas muestran el texto de la ventana y\n"
    "terminan con 1.\n"
    "\n"
    "Opciones:\n"
    "  --servidor S, --usuario U, --clave C   conexión (SYSDBA; clave también en CHELVO_CLAVE)\n"
    "  --login L            login del usuario\n"
    "  --nivel N            0 Normal, 1 Administrador\n"
    "  --nombre T, --paterno T, --materno T\n"
    "  --departamento N     acceso solo a ese departamento (0 sin restricción)\n"
    "  --proyecto N         acceso solo a ese proyecto (0 sin restricción)\n"
    "  --suprimir           suprime el usuario\n");

// The parsed command line: the one positional argument as ruta, value options by name without
// their dashes, the flags seen, and whether help was asked for. Each value option keeps every
// occurrence in order, so repeatable options such as --excluir-puesto collect them all.
struct Linea {
    QString ruta;
    QHash<QString, QStringList> valores;
    QStringList banderas;
    bool ayuda = false;
};

// Returns the problem as text, or empty when the line reads well. Asking for help does not stop
// the parsing, but callers check ayuda before the problem, so help wins. Example: {"emp.fdb",
// "--rfc", "X", "--asistente"} gives ruta "emp.fdb", valores["rfc"] = {"X"} and banderas
// {"asistente"}.
QString leeLinea(const QStringList& args, const QStringList& conValor, const QStringList& banderas, Linea& l)
{
    QStringList posicionales;
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            l.ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString n = x.mid(2);
            if (banderas.contains(n)) {
                l.banderas << n;
            } else if (conValor.contains(n)) {
                // A value option in the last position has nothing left to take.
                if (i + 1 >= args.size())
                    return QStringLiteral("Falta el valor de %1").arg(x);
                // Advancing i consumes the value, so it is never read as a positional or an
                // option, even when it starts with "--".
                l.valores[n] << args[++i];
            } else {
                return QStringLiteral("Opción desconocida: %1").arg(x);
            }
        } else {
            posicionales << x;
        }
    }
    // Only one positional argument is allowed; the second one is named in the message.
    if (posicionales.size() > 1)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    l.ruta = posicionales.value(0);
    // A missing path is a problem only when help was not asked for.
    if (!l.ayuda && l.ruta.trimmed().isEmpty())
        return QStringLiteral("Falta la ruta de la base de datos");
    return {};
}

// The last occurrence wins: "--rfc A --rfc B" gives "B". porOmision applies only when the option
// never appeared; an empty value that was given stays empty.
QString valor(const Linea& l, const QString& n, const QString& porOmision = {})
{
    return l.valores.contains(n) ? l.valores[n].last() : porOmision;
}

// The user defaults to SYSDBA. A --clave that is present, even if empty, overrides CHELVO_CLAVE.
// The server stays empty when it is not given.
ParametrosConexion conexion(const Linea& l)
{
    ParametrosConexion p;
    p.servidor = valor(l, QStringLiteral("servidor"));
    p.baseDeDatos = l.ruta;
    p.usuario = valor(l, QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
    p.clave = l.valores.contains(QStringLiteral("clave")) ? valor(l, QStringLiteral("clave"))
                                                          : qEnvironmentVariable("CHELVO_CLAVE");
    return p;
}

// Surrounding spaces are accepted. On failure, v receives toInt's 0 and false is returned, so
// callers must test the result and not v.
bool entero(const QString& t, int& v)
{
    bool ok = false;
    v = t.trimmed().toInt(&ok);
    return ok;
}

// The users window's context for a command: the connection, the login's
// rights (SYSDBA all) and the company's activity-log switch.
class ContextoDeUsuarios : public ContextoDeVentana {
public:
    // Loads the company's activity-log switch and the rights from one read-only transaction.
    // SYSDBA gets the administrator's rights. Any other login gets the Accesos of its Usuarios
    // row, matched case-insensitively through Upper; when there is no row it keeps the InitAccesos
    // defaults.
    ContextoDeUsuarios(Conexion cx, const ParametrosConexion& p)
    {
        sesion_.cx = std::move(cx);
        sesion_.UsuarioActual = p.usuario;
        sesion_.ClaveActual = p.clave;
        sesion_.ServidorActual = p.servidor.trimmed();
        InitAccesos(sesion_.Accesos);
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        if (auto f = Consulta(tr, QStringLiteral("Select Bitacora From Empresa")).primera())
            sesion_.BitacoraActiva = (*f)[0].toInt();
        if (sesion_.esSysdba()) {
            PoneAccesos(sesion_.Accesos, AccesosAdministrador());
        } else {
            Consulta q(tr, QStringLiteral("Select Accesos From Usuarios Where Upper(Login) = :Login"));
            q.param(QStringLiteral("Login"), p.usuario.trimmed().toUpper());
            if (auto f = q.primera())
                PoneAccesos(sesion_.Accesos, (*f)[0].toString());
        }
    }
    // Answers from the rights loaded in the constructor, for the connected user.
    TAcceso TraeAcceso(const QString& menu) const override
    {
        return ::TraeAcceso(sesion_.Accesos, menu, sesion_.UsuarioActual);
    }
    // These window hooks do nothing: without a screen there are no periods to calculate, no
    // windows to open and no help to show.
    void CalculaPeriodos(const QDateTime&) override {}
    QWidget* abreOpcion(int) override { return nullptr; }
    void Ayuda(const QString&) override {}
};

} // namespace

// Checks run in order: help, parse problems, --listar, dates, exclusions, payroll type and
// password. Every rejection returns 2 before the database is touched.
int crearConAsistente(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Linea l;
    const QString problema =
        leeLinea(args,
                 {"servidor", "usuario", "clave", "razon-social", "rfc", "tipo-nomina", "excluir-departamento",
                  "excluir-puesto", "excluir-calendario", "hasta-anio", "administrador", "hoy"},
                 {"asistente", "sin-departamentos", "sin-puestos", "sin-sucursales", "sin-calendarios", "listar"}, l);
    if (l.ayuda) {
        out << kAyudaAsistente;
        return 0;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaAsistente;
        return 2;
    }
    // The parser accepts --listar only so that it can be rejected here with its own message.
    if (l.banderas.contains(QStringLiteral("listar"))) {
        err << "--listar no se combina con --asistente\n";
        return 2;
    }
    // Defaults to today. --hoy must match yyyy-MM-dd exactly and be a real calendar date.
    QDate hoy = QDate::currentDate();
    if (l.valores.contains(QStringLiteral("hoy"))) {
        hoy = QDate::fromString(valor(l, QStringLiteral("hoy")), QStringLiteral("yyyy-MM-dd"));
        if (!hoy.isValid()) {
            err << "La fecha de --hoy debe ser AAAA-MM-DD\n";
            return 2;
        }
    }
    OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(hoy);
    // Without --hasta-anio the holidays cover only the year of hoy. A given year must parse and
    // lie within 2000 to 2200.
    int hasta = hoy.year();
    if (l.valores.contains(QStringLiteral("hasta-anio")) &&
        (!entero(valor(l, QStringLiteral("hasta-anio")), hasta) || hasta < 2000 || hasta > 2200)) {
        err << "El año de --hasta-anio debe estar entre 2000 y 2200\n";
        return 2;
    }
    o.festivos = festivosOficialesDesde(hoy.year(), hasta);
    o.festivosNoOficiales = festivosNoOficialesDesde(hoy.year(), hasta);
    // Each text given must match, after trimming, at least one proposed row regardless of case.
    // Every matching row is cleared. The first text with no match is reported and makes the lambda
    // return false.
    auto excluye = [&](std::vector<RenglonDeCatalogo>& filas, const QString& opcion) {
        for (const QString& t : l.valores.value(opcion)) {
            bool hallado = false;
            for (RenglonDeCatalogo& r : filas)
                if (r.texto.compare(t.trimmed(), Qt::CaseInsensitive) == 0) {
                    r.incluir = false;
                    hallado = true;
                }
            if (!hallado) {
                err << QStringLiteral("No hay «%1» entre los propuestos de --%2\n").arg(t, opcion);
                return false;
            }
        }
        return true;
    };
    // Short-circuit: the departments are checked first, and a bad department stops before the
    // positions are read.
    if (!excluye(o.departamentos, QStringLiteral("excluir-departamento")) ||
        !excluye(o.puestos, QStringLiteral("excluir-puesto")))
        return 2;
    // Rows are numbered from 1 up to the size of the proposed calendar list; "--excluir-calendario
    // 3" clears o.calendarios[2]. Repeating a number is harmless.
    for (const QString& t : l.valores.value(QStringLiteral("excluir-calendario"))) {
        int n = 0;
        if (!entero(t, n) || n < 1 || n > static_cast<int>(o.calendarios.size())) {
            err << QStringLiteral("El renglón de --excluir-calendario debe ser de 1 a %1\n").arg(o.calendarios.size());
            return 2;
        }
        o.calendarios[static_cast<size_t>(n - 1)] = false;
    }
    // The sin-* flags are independent of the exclusions above and are simply copied.
    o.sinDepartamentos = l.banderas.contains(QStringLiteral("sin-departamentos"));
    o.sinPuestos = l.banderas.contains(QStringLiteral("sin-puestos"));
    o.sinSucursales = l.banderas.contains(QStringLiteral("sin-sucursales"));
    o.sinCalendarios = l.banderas.contains(QStringLiteral("sin-calendarios"));
    // No cost centre is proposed: nothing to write.
    o.sinCentrosDeCosto = true;
    EmpresaNueva e;
    e.razonSocial = valor(l, QStringLiteral("razon-social")).trimmed();
    e.rfc = valor(l, QStringLiteral("rfc")).trimmed();
    // The payroll type defaults to "0" and must be 0, 1 or 2.
    if (!entero(valor(l, QStringLiteral("tipo-nomina"), QStringLiteral("0")), e.tipoNomina) || e.tipoNomina < 0 ||
        e.tipoNomina > 2) {
        err << "El tipo de nómina debe ser 0, 1 o 2\n";
        return 2;
    }
    o.tipoNomina = e.tipoNomina;
    const QString login = valor(l, QStringLiteral("administrador"), QStringLiteral("Chelvo"));
    const ParametrosConexion p = conexion(l);
    // Without a server a SYSDBA password is required, because the help text says it is stored for
    // the program to check at login. This check comes after all other validation.
    if (p.servidor.trimmed().isEmpty() && p.clave.trimmed().isEmpty()) {
        err << QString::fromUtf8("Sin servidor hace falta la contraseña de SYSDBA (--clave o la variable CHELVO_CLAVE): "
                                 "es la que Chelvo le pedirá a SYSDBA al entrar\n");
        return 2;
    }
    try {
        // The callback flushes after each step, so progress appears while the creation is still
        // running.
        const AdministradorNuevo a = creaEmpresaConAsistente(p, e, o, login, [&](const QString& paso) {
            out << paso << "\n";
            out.flush();
        });
        out << "Base de datos creada: " << l.ruta << "\n";
        out << "Usuario administrador: " << a.login << "\n";
        // For an administrator who already existed, no password is printed. A new password is
        // shown only here.
        if (a.yaExistia)
            out << kUsuarioYaExistia << "\n";
        else
            out << QString::fromUtf8("Contraseña: ") << a.clave << "\n"
                << QString::fromUtf8("Le sugerimos que cambie posteriormente la contraseña") << "\n";
    } catch (const ErrorBD& error) {
        // Only ErrorBD is caught; its message is split into lines and the exit code is 1.
        err << enLineas(error.mensaje()) << "\n";
        return 1;
    }
    return 0;
}

// The password comes only from CHELVO_CLAVE_USUARIO and is copied into repeticion, so the window's
// matching check passes. nivel is required unless the user is being deleted. departamento and
// proyecto are parsed only when given.
int usuario(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Linea l;
    const QString problema = leeLinea(args,
                                      {"servidor", "usuario", "clave", "login", "nivel", "nombre", "paterno",
                                       "materno", "departamento", "proyecto"},
                                      {"suprimir"}, l);
    if (l.ayuda) {
        out << kAyudaUsuario;
        return 0;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaUsuario;
        return 2;
    }
    const bool suprimir = l.banderas.contains(QStringLiteral("suprimir"));
    DatosDeUsuario d;
    d.login = valor(l, QStringLiteral("login"));
    d.clave = qEnvironmentVariable("CHELVO_CLAVE_USUARIO");
    d.repeticion = d.clave;
    d.nombre = valor(l, QStringLiteral("nombre"));
    d.paterno = valor(l, QStringLiteral("paterno"));
    d.materno = valor(l, QStringLiteral("materno"));
    if (!suprimir) {
        if (!entero(valor(l, QStringLiteral("nivel")), d.nivel) || d.nivel < 0 || d.nivel > 1) {
            err << "--nivel debe ser 0 (Normal) o 1 (Administrador)\n";
            return 2;
        }
        if ((l.valores.contains(QStringLiteral("departamento")) &&
             !entero(valor(l, QStringLiteral("departamento")), d.departamento)) ||
            (l.valores.contains(QStringLiteral("proyecto")) && !entero(valor(l, QStringLiteral("proyecto")), d.proyecto))) {
            err << "--departamento y --proyecto llevan un número\n";
            return 2;
        }
    }
    // Messages gathered here are printed after the work. The early returns below skip that
    // printing.
    RegistroDeMensajes mensajes;
    bool hecho = false;
    try {
        const ParametrosConexion p = conexion(l);
        ParametrosConexion conRol = p;
        // SYSDBA, in any case, connects with the Administrador role and anyone else with Normal.
        // The context receives p, which carries no role.
        conRol.rol = p.usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("Administrador")
                         : QStringLiteral("Normal");
        // Building the context is what reads the company switch and the rights, so a failure there
        // is caught as ErrorBD.
        ContextoDeUsuarios ctx(Conexion::abre(conRol), p);
        if (!suprimir) {
            // The window checks keys through its look-ups before saving.
            if (d.departamento > 0) {
                TDepartamento dep;
                // AvisoDeClave::Callar keeps the look-up quiet, and this order prints its own
                // message and exits with 1 before anything is saved. proyecto is not looked up
                // here.
                if (!ctx.TraeDepartamento(d.departamento, dep, AvisoDeClave::Callar)) {
                    err << "Esta clave no ha sido registrada\n";
                    return 1;
                }
            }
            hecho = GuardaUsuario(ctx, d);
        } else {
            hecho = SuprimeUsuario(ctx, d.login);
        }
    } catch (const ErrorBD& error) {
        err << enLineas(QStringLiteral("Error: ") + error.mensaje()) << "\n";
        return 1;
    }
    // Confirmations are left out. Other messages go to out on success and to err on refusal.
    for (const auto& m : mensajes.mensajes()) {
        if (m.tipo == TipoMensaje::Confirmacion)
            continue;
        (hecho ? out : err) << enLineas(m.texto) << "\n";
    }
    return hecho ? 0 : 1;
}
