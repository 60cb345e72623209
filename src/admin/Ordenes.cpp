/*
 * Dispatches the command-line companion's commands and implements those that work on the company
 * database directly: creating, verifying and updating the schema, recording a punch, saving
 * holidays, regenerating future days and printing statistics. ejecutaOrden takes the first
 * argument as the command and hands the rest to a handler. Most handlers parse with
 * leePosicionales or lee into Argumentos, let ayudaOError print help or the parse problem, build
 * connection parameters with conexionDe and catch ErrorBD. Handlers that reuse window logic run it
 * through ContextoDeOrden, which reads the company's activity-log switch once. Exit codes are 0 on
 * success, 2 for a malformed line and 1 for failures after parsing.
 */
#include "admin/Ordenes.h"

#include "admin/Captura.h"
#include "admin/Regla.h"
#include "admin/Tarjeta.h"
#include "admin/ImportarChecadas.h"
#include "admin/Ficha.h"
#include "admin/ReporteGeneral.h"
#include "admin/Nomina.h"
#include "admin/ProcesosDeAsistencia.h"
#include "admin/Asistente.h"
#include "admin/ConsultaPersonalizada.h"
#include "admin/Diccionario.h"
#include "admin/Reporte.h"
#include "admin/ImportarListas.h"
#include "admin/LeerTerminal.h"

#include "app/Actualizacion.h"
#include "app/Calculos.h"
#include "app/ListaEmpresas.h"
#include "app/Estadisticas.h"
#include "attendance/MensajeDelMotor.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "masterdata/Festivos.h"
#include "masterdata/Reanclaje.h"
#include "platform/Cifrado.h"
#include "platform/ClavePrograma.h"
#include "platform/Preferencias.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "schema/ClavesDeUsuario.h"
#include "schema/Creacion.h"
#include "schema/Demo.h"
#include "schema/Estadisticas.h"
#include "schema/Verificacion.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <optional>

// Turns database line breaks into plain newlines: "\n\r" pairs become one "\n" first, then any
// remaining "\r" becomes "\n". For "A\n\rB\rC" the result is "A\nB\nC"; replacing "\r" first would
// turn the pair into "\n\n" and leave a blank line. A doubled "\r\r", as in the update error
// prefix, still yields a blank line.
QString enLineas(QString s)
{
    return s.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

namespace {

// The general help, printed to standard output for --help and to standard error when no command is
// given.
const char* const kAyuda =
    "Uso: chelvo-admin <orden> [opciones]\n"
    "\n"
    "Compañero de línea de órdenes de Chelvo: crea, actualiza e inspecciona\n"
    "bases de datos de empresa, registra e importa checadas y produce\n"
    "exportaciones sin pantalla.\n"
    "\n"
    "Órdenes:\n"
    "  crear RUTA       crea la base de datos de una empresa nueva\n"
    "  verificar RUTA   muestra lo que le falta o tiene distinto al esquema\n"
    "  actualizar RUTA  actualiza una base de datos de una versión anterior\n"
    "  checar RUTA EMPLEADO \"AAAA-MM-DD HH:MM:SS\"\n"
    "                   registra una checada por el motor de asistencia\n"
    "  festivos RUTA AÑO [--no-oficiales] [--no-aplicar]\n"
    "                   registra los días festivos del año y regenera los días\n"
    "  reanclar RUTA (--calendario N | --vacaciones N | --todos)\n"
    "                   borra y vuelve a generar los días futuros de empleados\n"
    "  regla RUTA INCIDENCIA EMPLEADO AAAA-MM-DD\n"
    "                   revisa si una incidencia puede aplicarse al empleado en la fecha\n"
    "  importar-checadas RUTA ARCHIVO\n"
    "                   importa un archivo de checadas (Checadas.dat)\n"
    "  tarjeta RUTA EMPLEADO AAAA-MM-DD [--tiempo-extra H:MM] [--incidencia N] [--guardar]\n"
    "                   muestra (y guarda) la tarjeta de asistencia de un día\n"
    "  ficha RUTA EMPLEADO ARCHIVO.pdf\n"
    "                   escribe la ficha impresa de un empleado\n"
    "  reporte-general RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD --formato F --salida ARCHIVO\n"
    "                   reporte general de asistencia: DUROD, DIZI, prenómina y exportaciones\n"
    "  nomina (contpaqi|nomipaq) RUTA --desde F --hasta F --salida ARCHIVO\n"
    "                   archivo de movimientos o de vacaciones para la nómina;\n"
    "                   con --importar, empleados y catálogos de la nómina\n"
    "  aplicar-incidencia RUTA --incidencia N --del F --al F (--empleado N | --grupo)\n"
    "                   aplica o suprime una incidencia en un periodo\n"
    "  reprocesar RUTA --desde F --hasta F [--empleado N] [--tipo T]\n"
    "                   reprocesa checadas, tiempo extra, retardos o incidencias\n"
    "  asistencia-del-dia RUTA [--ahora \"AAAA-MM-DD HH:MM:SS\"]\n"
    "                   cuentas de la asistencia del día\n"
    "  registro-manual RUTA --fecha F (--empleado N | --grupo) ACCION\n"
    "                   registra checadas manuales (--hora, --generar), recorre el horario\n"
    "                   (--recorrer) o guarda el comentario (--comentario) de un día\n"
    "  usuario RUTA --login L --nivel N\n"
    "                   agrega, modifica o suprime un usuario del programa\n"
    "  nomina noi5 RUTA --desde F --hasta F --tipo faltas|horas-extra --salida ARCHIVO.xls\n"
    "                   libro de faltas o de horas extras para NOI 5; con --importar,\n"
    "                   tipos de falta, empleados y catálogos de la base de NOI 5\n"
    "  captura RUTA OPCION ARCHIVO.png\n"
    "                   guarda la imagen de la ventana de una opción\n"
    "  reporte RUTA OPCION ARCHIVO [--texto T] [--estatus N] [--sexo F|M] [--de N] [--a N] [--por-proyecto]\n"
    "                   reporte de empleados o de catálogos como exportación o PDF\n"
    "  estadisticas RUTA --anio N --medida 0..4 --periodo mensual|quincenal|semanal\n"
    "                   tabla anual de faltas, retardos u horas por periodo\n"
    "  consulta RUTA (--sql TEXTO | --clave N) [--salida ARCHIVO]\n"
    "                   ejecuta una consulta personalizada de sólo lectura\n"
    "  importar-listas RUTA empleados|departamentos|puestos|proyectos|supervisores ARCHIVO\n"
    "                   importa una lista de otro sistema como la ventana Importar Datos\n"
    "  terminal IP [--puerto N] [--clave C]\n"
    "                   lee el número de serie y el modelo de una terminal\n"
    "  diccionario RUTA [--cargar ARCHIVO]\n"
    "                   lista el diccionario de datos o guarda sus títulos como la ventana\n"
    "  version          muestra la versión del programa\n"
    "  --help           muestra esta ayuda\n"
    "\n"
    "Cada orden acepta --help.\n";

// Connection options shared by the help texts that are concatenated below; conexionDe reads
// CHELVO_CLAVE only when --clave is absent.
const char* const kOpcionesConexion =
    "  --servidor S        servidor Firebird (\"localhost\", \"10.0.0.5\", \"equipo/3051\");\n"
    "                      sin servidor se abre el archivo con el motor embebido\n"
    "  --usuario U         usuario del servidor (SYSDBA si se omite)\n"
    "  --clave C           contraseña; también puede darse en la variable CHELVO_CLAVE,\n"
    "                      que no queda a la vista en la lista de procesos\n";

const QString kAyudaCrear = QString::fromUtf8(
    "Uso: chelvo-admin crear RUTA [opciones]\n"
    "\n"
    "Crea la base de datos de una empresa nueva (dialecto 3, página de 4096,\n"
    "ISO8859_1) con sus tablas, catálogos del sistema, diccionario de datos,\n"
    "roles y derechos, y el registro de la empresa. Nunca sobrescribe un\n"
    "archivo; si algo falla no deja nada a medias.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion) + QString::fromUtf8(
    "  --razon-social T    nombre de la empresa\n"
    "  --rfc R             RFC de la empresa\n"
    "  --tipo-nomina N     0 NOI 5; 1 NOI 3.5, 4.0 y 4.5; 2 ContPAQ i Nóminas y NomiPAQ (0 si se omite)\n"
    "  --listar            la agrega a la lista de empresas de la ventana de acceso\n"
    "  --demo              llena la empresa con datos de demostración: departamentos,\n"
    "                      puestos, calendarios, días festivos del año y 29 empleados;\n"
    "                      sin --razon-social la empresa es \"Muebles Finos de Jalisco,\n"
    "                      S.A. de C.V.\", RFC MFJ920315AB1 y tipo de nómina 2; genera\n"
    "                      los días de asistencia desde el inicio del mes pasado y\n"
    "                      registra por el motor las checadas, incidencias y bitácora\n"
    "                      de ese mes y del actual hasta ayer\n"
    "  --asistente         como el asistente de empresa nueva (ver crear --asistente --help)\n");

const QString kAyudaChecar = QString::fromUtf8(
    "Uso: chelvo-admin checar RUTA EMPLEADO \"AAAA-MM-DD HH:MM:SS\" [opciones]\n"
    "\n"
    "Registra una checada del empleado por el motor de asistencia, como la\n"
    "registra la ventana de checadas manuales, y muestra el mensaje, el nombre\n"
    "y el aviso que el motor devuelve.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion) + QString::fromUtf8(
    "  --origen N          0 reloj (toma la hora del servidor), 1 manual (si se omite),\n"
    "                      10 ChelvoServer; otro número: por archivo\n"
    "  --estacion N        número de la terminal (0 si se omite)\n");

const QString kAyudaActualizar = QString::fromUtf8(
    "Uso: chelvo-admin actualizar RUTA [opciones]\n"
    "\n"
    "Hace lo que hace el acceso de SYSDBA a una base de datos de otra versión:\n"
    "agrega las tablas, columnas, índices y registros que le falten, reinstala\n"
    "los procedimientos y la vista de asistencia y anota la versión del programa.\n"
    "Con SYSDBA o el dueño de la base de datos recalcula además las estadísticas\n"
    "de todos los índices (también cuando ya está en la versión del programa).\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion);

const QString kAyudaVerificar = QString::fromUtf8(
    "Uso: chelvo-admin verificar RUTA [opciones]\n"
    "\n"
    "Muestra, una por línea, las tablas, columnas, índices, generadores, roles,\n"
    "registros iniciales y del diccionario que faltan o difieren del esquema,\n"
    "los procedimientos del motor que faltan o no tienen cuerpo, la vista de\n"
    "asistencia y el registro de la empresa.\n"
    "Termina con 0 si la base está completa y con 1 si no.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion);

const QString kAyudaFestivos = QString::fromUtf8(
    "Uso: chelvo-admin festivos RUTA AÑO [opciones]\n"
    "\n"
    "Hace lo que hace «Guardar» en la pestaña «Oficiales» de la ventana de días\n"
    "festivos para ese año (1958 a 2200): registra cada día oficial por su fecha\n"
    "(lo modifica si la fecha ya existe) y, como la casilla «Aplicar los cambios\n"
    "a todos los empleados», borra los días de asistencia de hoy en adelante de\n"
    "cada empleado activo con calendario y los vuelve a generar (60 días).\n"
    "Hoy es la fecha del servidor. Muestra el mensaje final de la ventana.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion) + QString::fromUtf8(
    "  --no-oficiales      los 14 días no oficiales del año, como «Seleccionar todo»\n"
    "                      y «Guardar» en la pestaña «No Oficiales»\n"
    "  --no-aplicar        no toca los días de asistencia de los empleados\n");

const QString kAyudaReanclar = QString::fromUtf8(
    "Uso: chelvo-admin reanclar RUTA (--calendario N | --vacaciones N | --todos) [opciones]\n"
    "\n"
    "Para los empleados activos con calendario de asistencia (los de un calendario\n"
    "de asistencia, los de un calendario de vacaciones o todos) borra los días de\n"
    "asistencia de hoy en adelante (de mañana si ya checó su entrada hoy), regresa\n"
    "su apuntador de generación a hoy y genera 60 días, todo en una transacción,\n"
    "como al guardar un calendario. Hoy es la fecha del servidor. Muestra cuántos\n"
    "empleados se actualizaron.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion) + QString::fromUtf8(
    "  --calendario N      los empleados del calendario de asistencia N\n"
    "  --vacaciones N      los empleados del calendario de vacaciones N\n"
    "  --todos             todos los empleados\n");

// The windows' context for a command: the connection and the company's
// activity-log switch, every right, no main window.
class ContextoDeOrden : public ContextoDeVentana {
public:
    // Moves the connection into the session and reads the company's activity-log switch once, in a
    // read-only transaction; if Empresa has no row, BitacoraActiva keeps its initial value.
    ContextoDeOrden(Conexion cx, const QString& usuario)
    {
        sesion_.cx = std::move(cx);
        sesion_.UsuarioActual = usuario;
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        if (auto f = Consulta(tr, QStringLiteral("Select Bitacora From Empresa")).primera())
            sesion_.BitacoraActiva = (*f)[0].toInt();
    }
    TAcceso TraeAcceso(const QString& menu) const override
    {
        return {menu, false, true, true, true, true, -1};
    }
    void CalculaPeriodos(const QDateTime&) override {}
    QWidget* abreOpcion(int) override { return nullptr; }
    void Ayuda(const QString&) override {}
};

// The parse result shared by the handlers: ruta is the first positional, opciones holds the last
// value given for each option name, and ayuda records --help or -h.
struct Argumentos {
    QString ruta;
    QHash<QString, QString> opciones;
    bool ayuda = false;
};

// RUTA and the other positionals, the flags without a value taken out,
// and "--name value" pairs; any other shape is an error message.
QString leePosicionales(QStringList args, const QStringList& banderas, const QStringList& validas, Argumentos& a,
                        QStringList& posicionales, QStringList& puestas)
{
    for (const QString& b : banderas)
        if (args.removeAll(QStringLiteral("--") + b) > 0)
            puestas << b;
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        // --help does not stop the scan. An unknown option after it still returns a problem, but
        // ayudaOError prints the help anyway; an unknown option before it returns before the help
        // is seen, giving exit 2.
        if (x == u"--help" || x == u"-h") {
            a.ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString nombre = x.mid(2);
            if (!validas.contains(nombre))
                return QStringLiteral("Opción desconocida: %1").arg(x);
            // Every named option takes the next argument as its value, even one that starts with
            // "--"; a name at the very end is an error. Repeating an option keeps the last value.
            if (i + 1 >= args.size())
                return QStringLiteral("Falta el valor de %1").arg(x);
            a.opciones.insert(nombre, args[++i]);
        } else {
            // Anything not starting with "--" is positional, including dash forms other than -h.
            posicionales << x;
        }
    }
    if (!posicionales.isEmpty())
        a.ruta = posicionales.first();
    return {};
}

// RUTA plus "--name value" pairs; any other shape is an error message.
QString lee(const QStringList& args, const QStringList& validas, Argumentos& a)
{
    // No flags here, so every "--" argument must be a valued option.
    QStringList posicionales, puestas;
    const QString problema = leePosicionales(args, {}, validas, a, posicionales, puestas);
    if (!problema.isEmpty())
        return problema;
    if (posicionales.size() > 1)
        return QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    // trimmed() makes a path of only spaces count as missing; under --help a missing path is no
    // problem.
    if (!a.ayuda && a.ruta.trimmed().isEmpty())
        return QStringLiteral("Falta la ruta de la base de datos");
    return {};
}

// "--help" prints the command's help (exit 0); a malformed line prints the
// problem and the help (exit 2); otherwise the command goes on.
std::optional<int> ayudaOError(const Argumentos& a, const QString& problema, const QString& ayuda, QTextStream& out,
                               QTextStream& err)
{
    if (a.ayuda) {
        out << ayuda;
        return 0;
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << ayuda;
        return 2;
    }
    return std::nullopt;
}

ParametrosConexion conexionDe(const Argumentos& a)
{
    // The server is empty unless --servidor is given, and the user defaults to SYSDBA. --clave
    // overrides CHELVO_CLAVE even when its value is empty, so passing an empty --clave connects
    // with no password instead of reading the variable.
    ParametrosConexion p;
    p.servidor = a.opciones.value(QStringLiteral("servidor"));
    p.baseDeDatos = a.ruta;
    p.usuario = a.opciones.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
    p.clave = a.opciones.contains(QStringLiteral("clave")) ? a.opciones.value(QStringLiteral("clave"))
                                                           : qEnvironmentVariable("CHELVO_CLAVE");
    return p;
}

// Lists the company for the login window and makes it the one proposed.
bool agregaALaLista(const QString& razonSocial, const QString& servidor, const QString& base, const QString& usuario,
                    const QString& clave)
{
    // The password is stored encrypted with the program key, and Registrada compares that
    // encrypted form together with the other fields.
    const QString ruta = rutaListaDeEmpresas(DirectorioPrograma());
    std::vector<EmpresaListada> filas = LeeEmpresas(ruta);
    const QString cifrada = cifraClave(clave, clavePrograma());
    if (!Registrada(filas, razonSocial, servidor, base, usuario, cifrada)) {
        // New entries are numbered after the current count: with three listed companies the new
        // one gets 4. Only a new entry rewrites the file, and a failed write returns false before
        // the preferences change.
        filas.push_back({static_cast<int>(filas.size()) + 1, razonSocial, servidor, base, usuario, cifrada});
        if (!EscribeEmpresas(ruta, filas))
            return false;
    }
    // Both preferences are written even when the company was already listed, so running --listar
    // again still makes it the proposed one.
    Preferencias::escribe(QStringLiteral("Servidor"), servidor);
    Preferencias::escribe(QStringLiteral("DataBase"), base);
    return true;
}

int crear(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // --asistente hands the whole unparsed line to the wizard, so the other options are validated
    // there.
    if (args.contains(QStringLiteral("--asistente")))
        return crearConAsistente(args, out, err);
    // --demo and --listar are the options without a value.
    QStringList resto = args;
    // The two flags are stripped before lee, which accepts only valued options.
    const bool demo = resto.removeAll(QStringLiteral("--demo")) > 0;
    const bool listar = resto.removeAll(QStringLiteral("--listar")) > 0;
    Argumentos a;
    const QString problema = lee(resto, {"servidor", "usuario", "clave", "razon-social", "rfc", "tipo-nomina"}, a);
    if (const auto fin = ayudaOError(a, problema, kAyudaCrear, out, err))
        return *fin;
    // Demo defaults apply only when --razon-social is absent, and then --rfc and --tipo-nomina are
    // each defaulted only if not given. With a company name given, --demo leaves the RFC empty and
    // the payroll type at 0 unless they are set.
    if (demo && !a.opciones.contains(QStringLiteral("razon-social"))) {
        a.opciones.insert(QStringLiteral("razon-social"), QStringLiteral("Muebles Finos de Jalisco, S.A. de C.V."));
        if (!a.opciones.contains(QStringLiteral("rfc")))
            a.opciones.insert(QStringLiteral("rfc"), QStringLiteral("MFJ920315AB1"));
        if (!a.opciones.contains(QStringLiteral("tipo-nomina")))
            a.opciones.insert(QStringLiteral("tipo-nomina"), QStringLiteral("2"));
    }
    EmpresaNueva e;
    e.razonSocial = a.opciones.value(QStringLiteral("razon-social"));
    e.rfc = a.opciones.value(QStringLiteral("rfc"));
    bool ok = true;
    // A missing option reads as "0"; anything non-numeric or outside 0 to 2 exits 2 before
    // creation starts.
    e.tipoNomina = a.opciones.value(QStringLiteral("tipo-nomina"), QStringLiteral("0")).toInt(&ok);
    if (!ok || e.tipoNomina < 0 || e.tipoNomina > 2) {
        err << "El tipo de nómina debe ser 0, 1 o 2\n";
        return 2;
    }
    // Progress lines are flushed at once, so each creation step appears while the next one runs.
    auto avance = [&](const QString& paso) {
        out << paso << "\n";
        out.flush();
    };
    const std::function<void(const Conexion&)> motor = [](const Conexion& cx) { Actualizacion(cx).instalaMotor(); };
    std::function<void(const Conexion&)> despues;
    if (demo) {
        // Demo population runs as the after-creation step, in the order data, attendance days,
        // then history, all dated by the server's today.
        despues = [&](const Conexion& cx) {
            // The server's today: the engine dates what it does by it too.
            QDate hoy;
            {
                // The inner braces end the read-only transaction before llenaEmpresaDemo runs.
                Transaccion tr(cx, ModoTransaccion::SoloLectura);
                hoy = Consulta(tr, QStringLiteral("Select Current_Date From Rdb$Database")).primera().value()[0].toDate();
            }
            avance(QStringLiteral("Datos de demostración"));
            llenaEmpresaDemo(cx, hoy);
            avance(QStringLiteral("Días de asistencia de demostración"));
            generaDiasDemo(cx, hoy);
            avance(QStringLiteral("Checadas e incidencias de demostración"));
            registraHistoriaDemo(cx, hoy);
        };
    }
    // Applies only to the embedded engine with a non-empty password; the new step wraps whatever
    // despues held, whether the demo step or nothing.
    if (conexionDe(a).servidor.trimmed().isEmpty() && !conexionDe(a).clave.isEmpty()) {
        // Embedded, the program itself checks the password given here.
        despues = [anterior = despues, clave = conexionDe(a).clave](const Conexion& cx) {
            if (anterior)
                anterior(cx);
            guardaClaveDeUsuario(cx, QStringLiteral("SYSDBA"), clave);
        };
    }
    try {
        creaEmpresa(conexionDe(a), e, avance, motor, despues);
    } catch (const ErrorBD& error) {
        // Only "\r" is replaced here, so a "\n\r" pair prints as two newlines, unlike with
        // enLineas.
        err << QString(error.mensaje()).replace(QStringLiteral("\r"), QStringLiteral("\n")) << "\n";
        return 1;
    }
    out << "Base de datos creada: " << a.ruta << "\n";
    if (listar) {
        const ParametrosConexion p = conexionDe(a);
        // An embedded database is listed by its absolute local path; with a server, the path is
        // stored as typed.
        const QString ruta = QFileInfo(a.ruta).absoluteFilePath();
        if (!agregaALaLista(e.razonSocial, p.servidor.trimmed(), p.servidor.trimmed().isEmpty() ? ruta : a.ruta,
                            p.usuario, p.clave)) {
            err << "No se pudo escribir la lista de empresas " << rutaListaDeEmpresas(DirectorioPrograma()) << "\n";
            return 1;
        }
        out << "Agregada a la lista de empresas: " << rutaListaDeEmpresas(DirectorioPrograma()) << "\n";
    }
    return 0;
}

int verificar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a;
    const QString problema = lee(args, {"servidor", "usuario", "clave"}, a);
    if (const auto fin = ayudaOError(a, problema, kAyudaVerificar, out, err))
        return *fin;
    try {
        ParametrosConexion p = conexionDe(a);
        // Opened in the Administrador role; each difference is printed on its own line, and any
        // difference makes the exit code 1.
        p.rol = QStringLiteral("Administrador");
        const QStringList diferencias = diferenciasDeEsquema(Conexion::abre(p));
        for (const QString& d : diferencias)
            out << d << "\n";
        if (diferencias.isEmpty()) {
            out << "El esquema está completo.\n";
            return 0;
        }
        return 1;
    } catch (const ErrorBD& error) {
        err << "Error: " << enLineas(error.mensaje()) << "\n";
        return 1;
    }
}

int actualizar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a;
    const QString problema = lee(args, {"servidor", "usuario", "clave"}, a);
    if (const auto fin = ayudaOError(a, problema, kAyudaActualizar, out, err))
        return *fin;
    try {
        ParametrosConexion p = conexionDe(a);
        // SYSDBA is recognised after trimming and ignoring case; it connects as Administrador, and
        // any other login connects as Normal.
        const bool sysdba = p.usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
        p.rol = sysdba ? QStringLiteral("Administrador") : QStringLiteral("Normal");
        Conexion cx = Conexion::abre(p);
        Actualizacion act(cx);
        // parteA supplies the database's recorded version, and NivelVersion orders the two
        // strings; a database newer than the program is refused with exit 1.
        const QString base = act.parteA().Version.trimmed();
        const QString programa = QString::fromLatin1(kVersionChelvo);
        if (NivelVersion(programa) < NivelVersion(base)) {
            err << enLineas(QStringLiteral("¡La base de datos ya ha sido actualizada!\n\ra una versión más nueva\n\rVersión del Programa:") +
                         programa + QStringLiteral("\n\rVersión de la base de datos:") + base)
                << "\n";
            return 1;
        }
        // Index statistics are measured again by whoever may (SYSDBA or the
        // owner); a current database also gets any index it lacks.
        auto estadisticas = [&] {
            if (!puedeRecalcularEstadisticas(cx))
                return;
            const int n = recalculaEstadisticas(cx);
            out << "Se recalcularon las estadísticas de " << n << " índices\n";
        };
        // Equality here is textual. A database already at the program's version still gets missing
        // indexes when SYSDBA connects, and statistics where permitted.
        if (programa == base) {
            out << "La base de datos ya está en la versión " << programa << "\n";
            if (sysdba)
                act.ActualizaIndices();
            estadisticas();
            return 0;
        }
        // Other logins may not upgrade an older database; they get the message and exit 1.
        if (!sysdba) {
            err << enLineas(QStringLiteral("¡Se detectó una nueva versión!\n\rPara actualizar la versión, ingrese\n\rcon la "
                                        "clave de supervisor (SYSDBA)"))
                << "\n";
            return 1;
        }
        // parteB upgrades to the program's version; its report lines are printed before the
        // success message and the statistics pass.
        act.parteB(programa);
        for (const QString& linea : act.informe())
            out << linea << "\n";
        out << "Se actualizó a la versión " << programa << "\n";
        estadisticas();
        return 0;
    } catch (const ErrorBD& error) {
        err << enLineas(QStringLiteral("Error al actualizar los datos\r\r") + error.mensaje()) << "\n";
        return 1;
    }
}

// Parses by hand rather than with leePosicionales, and the loop stops at the first problem. An
// unknown option placed before --help therefore exits 2 without printing the help.
int checar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QStringList validas = {"servidor", "usuario", "clave", "origen", "estacion"};
    QStringList posicionales;
    Argumentos a;
    QString problema;
    for (int i = 0; i < args.size() && problema.isEmpty(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            a.ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString nombre = x.mid(2);
            if (!validas.contains(nombre))
                problema = QStringLiteral("Opción desconocida: %1").arg(x);
            else if (i + 1 >= args.size())
                problema = QStringLiteral("Falta el valor de %1").arg(x);
            else
                a.opciones.insert(nombre, args[++i]);
        } else {
            posicionales << x;
        }
    }
    if (a.ayuda) {
        out << kAyudaChecar;
        return 0;
    }
    // Exactly three positionals: the path, the employee number and one quoted date-time argument.
    if (problema.isEmpty() && posicionales.size() < 3)
        problema = QStringLiteral("Faltan la ruta, el empleado o la fecha y hora de la checada");
    if (problema.isEmpty() && posicionales.size() > 3)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[3]);
    bool ok = true;
    int empleado = 0;
    if (problema.isEmpty()) {
        a.ruta = posicionales[0];
        empleado = posicionales[1].toInt(&ok);
        if (!ok)
            problema = QStringLiteral("Clave de empleado inválida: «%1»").arg(posicionales[1]);
    }
    QDateTime hora;
    if (problema.isEmpty()) {
        // The format is strict after trimming; a value without seconds is rejected.
        const QDateTime leida = QDateTime::fromString(posicionales[2].trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!leida.isValid())
            problema = QStringLiteral("Fecha y hora inválida: «%1»; use AAAA-MM-DD HH:MM:SS").arg(posicionales[2]);
        else
            hora = instante(leida.date(), leida.time());
    }
    // Origin defaults to 1 and station to 0. Each value given must be an integer, and the first
    // bad one is the one reported.
    int origen = 1, estacion = 0;
    for (auto [nombre, valor] : {std::pair{"origen", &origen}, std::pair{"estacion", &estacion}}) {
        if (problema.isEmpty() && a.opciones.contains(QString::fromLatin1(nombre))) {
            *valor = a.opciones.value(QString::fromLatin1(nombre)).toInt(&ok);
            if (!ok)
                problema = QStringLiteral("El valor de --%1 debe ser un número").arg(QString::fromLatin1(nombre));
        }
    }
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyudaChecar;
        return 2;
    }
    try {
        ParametrosConexion p = conexionDe(a);
        p.rol = QStringLiteral("Administrador");
        Conexion cx = Conexion::abre(p);
        Fila f;
        // A punch sent again is stored once: a conflict or a lost connection
        // only means trying again.
        reintenta(cx, [&](const Conexion& c) {
            // f is overwritten on every attempt, so after reintenta it holds the row from the
            // attempt that committed.
            Transaccion tr(c);
            // The same timestamp fills all three :Hora slots and the last argument is 0; the first
            // three columns of the row make the message text, followed by the name and the notice.
            Consulta q(tr, QStringLiteral("Select MENSAJE, MINUTOS, RETARDOS, NOMBRE, AVISO "
                                          "From P_REGISTRA_ASISTENCIA(:Empleado, :Hora, :Hora, :Hora, :Origen, "
                                          ":Estacion, 0)"));
            q.param(QStringLiteral("Empleado"), empleado)
                .param(QStringLiteral("Hora"), hora)
                .param(QStringLiteral("Origen"), origen)
                .param(QStringLiteral("Estacion"), estacion);
            f = q.primera().value();
            tr.commit();
        });
        out << TextoDelMensaje(f[0].toInt(), f[1].toInt(), f[2].toInt()) << "\n";
        out << "Nombre: " << f[3].toString() << "\n";
        const QString aviso = f[4].toString().trimmed();
        // The notice line appears only when the trimmed notice is not empty.
        if (!aviso.isEmpty())
            out << "Aviso: " << aviso << "\n";
        return 0;
    } catch (const ErrorBD& error) {
        err << "Error: " << enLineas(error.mensaje()) << "\n";
        return 1;
    }
}

// Connects with the options' parameters in the Administrador role, as festivos and reanclar use
// it.
Conexion abreComoAdministrador(const Argumentos& a)
{
    ParametrosConexion p = conexionDe(a);
    p.rol = QStringLiteral("Administrador");
    return Conexion::abre(p);
}

int festivos(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a;
    QStringList posicionales, banderas;
    QString problema = leePosicionales(args, {"no-oficiales", "no-aplicar"}, {"servidor", "usuario", "clave"}, a,
                                       posicionales, banderas);
    // Exactly two positionals, the path and the year; these checks are skipped under --help, so
    // the help needs neither.
    if (problema.isEmpty() && !a.ayuda && posicionales.size() < 2)
        problema = QStringLiteral("Faltan la ruta de la base de datos o el año");
    if (problema.isEmpty() && !a.ayuda && posicionales.size() > 2)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[2]);
    if (const auto fin = ayudaOError(a, problema, kAyudaFestivos, out, err))
        return *fin;
    bool ok = false;
    // The year is checked after help and parse problems, still with exit 2, against
    // kPrimerAnioDeFestivos and kUltimoAnioDeFestivos.
    const int anio = posicionales[1].toInt(&ok);
    if (!ok || anio < kPrimerAnioDeFestivos || anio > kUltimoAnioDeFestivos) {
        err << QStringLiteral("El año debe estar entre %1 y %2: «%3»\n")
                   .arg(kPrimerAnioDeFestivos)
                   .arg(kUltimoAnioDeFestivos)
                   .arg(posicionales[1]);
        return 2;
    }
    // --no-oficiales switches both the list of days and the tag passed to GuardaFestivos ("N"
    // instead of "S"); --no-aplicar passes false for applying the changes.
    const bool oficiales = !banderas.contains(QStringLiteral("no-oficiales"));
    const bool aplicar = !banderas.contains(QStringLiteral("no-aplicar"));
    RegistroDeMensajes mensajes;
    try {
        ContextoDeOrden ctx(abreComoAdministrador(a), conexionDe(a).usuario);
        // Today is the server's date read through the context, not the local clock.
        const QDate hoy = ctx.FechaServidor().date();
        const int guardados = GuardaFestivos(ctx, oficiales ? festivosOficiales(anio) : festivosNoOficiales(anio),
                                             oficiales ? QStringLiteral("S") : QStringLiteral("N"), aplicar, hoy);
        out << MensajeDeFestivosGuardados(guardados, oficiales) << "\n";
        return 0;
    } catch (const ErrorBD& error) {
        err << enLineas(QStringLiteral("Error al actualizar los datos\r\r") + error.mensaje()) << "\n";
        return 1;
    }
}

int reanclar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a;
    QStringList posicionales, banderas;
    QString problema = leePosicionales(args, {"todos"}, {"servidor", "usuario", "clave", "calendario", "vacaciones"}, a,
                                       posicionales, banderas);
    if (problema.isEmpty() && !a.ayuda && posicionales.isEmpty())
        problema = QStringLiteral("Falta la ruta de la base de datos");
    if (problema.isEmpty() && !a.ayuda && posicionales.size() > 1)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    const int elegidas = static_cast<int>(banderas.size()) + (a.opciones.contains(QStringLiteral("calendario")) ? 1 : 0)
        + (a.opciones.contains(QStringLiteral("vacaciones")) ? 1 : 0);
    if (problema.isEmpty() && !a.ayuda && elegidas != 1)
        problema = QStringLiteral("Indique uno de --calendario N, --vacaciones N o --todos");
    EmpleadosAReanclar empleados = EmpleadosAReanclar::todos();
    for (const char* n : {"calendario", "vacaciones"}) {
        const QString nombre = QString::fromLatin1(n);
        if (!problema.isEmpty() || !a.opciones.contains(nombre))
            continue;
        bool ok = false;
        const int clave = a.opciones.value(nombre).toInt(&ok);
        if (!ok)
            problema = QStringLiteral("El valor de --%1 debe ser un número").arg(nombre);
        empleados = nombre == u"calendario" ? EmpleadosAReanclar::delCalendario(clave) : EmpleadosAReanclar::deVacaciones(clave);
    }
    if (const auto fin = ayudaOError(a, problema, kAyudaReanclar, out, err))
        return *fin;
    RegistroDeMensajes mensajes;
    try {
        ContextoDeOrden ctx(abreComoAdministrador(a), conexionDe(a).usuario);
        // Reancla works from the server's date and returns how many employees it updated.
        const int n = Reancla(ctx.conexion(), ctx.FechaServidor().date(), empleados);
        out << "Empleados actualizados: " << n << "\n";
        return 0;
    } catch (const ErrorBD& error) {
        err << enLineas(QStringLiteral("Error al actualizar los datos\r\r") + error.mensaje()) << "\n";
        return 1;
    }
}

} // namespace

// --- estadisticas ---------------------------------------------------------------

const QString kAyudaEstadisticas = QString::fromUtf8(
    "Uso: chelvo-admin estadisticas RUTA --anio N --medida 0..4 --periodo mensual|quincenal|semanal\n"
    "                   [--departamento N | --puesto N | --sucursal N] [--quitar-incidencias]\n"
    "                   [--hoy AAAA-MM-DD] [opciones]\n"
    "\n"
    "Muestra la tabla de la ventana Estadísticas: el título de la gráfica, el\n"
    "encabezado y un renglón por periodo y el total, separados por tabuladores;\n"
    "la columna «Barra» es el valor que se grafica. Medidas: 0 faltas, 1 retardos,\n"
    "2 horas de labor, 3 tiempo en retardos, 4 tiempo extra. Sin --hoy cuenta\n"
    "hasta la fecha del servidor.\n"
    "\n"
    "Opciones:\n") + QString::fromUtf8(kOpcionesConexion);

int estadisticas(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Argumentos a;
    QStringList posicionales, banderas;
    QString problema =
        leePosicionales(args, {"quitar-incidencias"},
                        {"servidor", "usuario", "clave", "anio", "medida", "periodo", "departamento", "puesto",
                         "sucursal", "hoy"},
                        a, posicionales, banderas);
    if (problema.isEmpty() && !a.ayuda && posicionales.isEmpty())
        problema = QStringLiteral("Falta la ruta de la base de datos");
    if (problema.isEmpty() && !a.ayuda && posicionales.size() > 1)
        problema = QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    FiltroDeEstadistica f;
    if (problema.isEmpty() && !a.ayuda) {
        bool ok = false;
        // The year is required: a missing --anio reads as empty, toInt fails, and the range
        // message is set.
        f.anio = a.opciones.value(QStringLiteral("anio")).toInt(&ok);
        if (!ok || f.anio < 1958 || f.anio > 2200)
            problema = QStringLiteral("El año debe estar entre 1958 y 2200");
        // The default "x" makes a missing --medida fail the number check. Each later check runs
        // only while no problem is stored, so the first problem found is the one reported.
        const int medida = a.opciones.value(QStringLiteral("medida"), QStringLiteral("x")).toInt(&ok);
        if (problema.isEmpty() && (!ok || medida < 0 || medida > 4))
            problema = QStringLiteral("La medida debe ser de 0 a 4");
        f.medida = static_cast<MedidaDeEstadistica>(medida);
        const QString periodo = a.opciones.value(QStringLiteral("periodo")).toLower();
        const int p = QStringList{QStringLiteral("mensual"), QStringLiteral("quincenal"), QStringLiteral("semanal")}
                          .indexOf(periodo);
        if (problema.isEmpty() && p < 0)
            problema = QStringLiteral("El periodo debe ser mensual, quincenal o semanal");
        // An unknown period leaves p at -1, and max clamps it to 0 so the cast never sees -1; the
        // stored problem stops the command anyway.
        f.periodo = static_cast<PeriodoDeEstadistica>(std::max(p, 0));
        const std::pair<const char*, AlcanceDeEstadistica> alcances[] = {
            {"departamento", AlcanceDeEstadistica::Departamento},
            {"puesto", AlcanceDeEstadistica::Puesto},
            {"sucursal", AlcanceDeEstadistica::Sucursal}};
        // Each scope option present overwrites alcance and clave, and a second one sets the
        // one-scope problem. clave is read without a check, so non-numeric text becomes 0 and is
        // left to FaltaClaveDeAlcance.
        for (const auto& [nombre, alcance] : alcances) {
            if (!a.opciones.contains(QLatin1String(nombre)))
                continue;
            if (f.alcance != AlcanceDeEstadistica::General && problema.isEmpty())
                problema = QStringLiteral("Dé sólo uno de --departamento, --puesto o --sucursal");
            f.alcance = alcance;
            f.clave = a.opciones.value(QLatin1String(nombre)).toInt();
        }
        if (a.opciones.contains(QStringLiteral("hoy"))) {
            f.hoy = QDate::fromString(a.opciones.value(QStringLiteral("hoy")), Qt::ISODate);
            if (!f.hoy.isValid() && problema.isEmpty())
                problema = QStringLiteral("La fecha de --hoy debe ser AAAA-MM-DD");
        }
    }
    if (const auto fin = ayudaOError(a, problema, kAyudaEstadisticas, out, err))
        return *fin;
    // Checked after help and parsing, so a scope without a usable key exits 1, not 2.
    const QString falta = FaltaClaveDeAlcance(f.alcance, f.clave);
    if (!falta.isEmpty()) {
        err << falta << "\n";
        return 1;
    }
    RegistroDeMensajes mensajes;
    try {
        // Unlike in festivos and reanclar, this connection is opened without setting the
        // Administrador role.
        ContextoDeOrden ctx(Conexion::abre(conexionDe(a)), conexionDe(a).usuario);
        if (!f.hoy.isValid())
            f.hoy = ctx.FechaServidor().date();
        const TablaDeEstadistica t = TabulaEstadistica(f.medida, f.periodo, LeeEstadistica(ctx.conexion(), f),
                                                       banderas.contains(QStringLiteral("quitar-incidencias")));
        const bool conteo = f.medida == MedidaDeEstadistica::Faltas || f.medida == MedidaDeEstadistica::Retardos;
        out << t.titulo << "\n";
        out << t.encabezado << "\tValor\tFracción\tIncidencias\tBarra\n";
        // The last row is the total and gets an empty bar column. For absence and late-arrival
        // counts the bar is the number with up to 15 significant digits; for time measures the
        // fraction text is repeated.
        for (size_t i = 0; i < t.renglones.size(); ++i) {
            const RenglonDeEstadistica& r = t.renglones[i];
            const bool total = i + 1 == t.renglones.size();
            out << r.periodo << '\t' << r.valor << '\t' << r.fraccion << '\t' << r.incidencias << '\t'
                << (total ? QString() : conteo ? QString::number(r.barra, 'g', 15) : r.fraccion) << "\n";
        }
        return 0;
    } catch (const ErrorBD& error) {
        err << "Error: " << enLineas(error.mensaje()) << "\n";
        return 1;
    }
}

int ejecutaOrden(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // No command at all prints the general help to standard error and exits 2, whereas --help
    // prints it to standard output and exits 0.
    if (args.isEmpty()) {
        err << QString::fromUtf8(kAyuda);
        return 2;
    }
    const QString orden = args.first();
    // Each handler receives only the arguments after the command word, so its own parsing never
    // sees the command name.
    const QStringList resto = args.mid(1);
    if (orden == u"--help" || orden == u"-h" || orden == u"ayuda") {
        out << QString::fromUtf8(kAyuda);
        return 0;
    }
    if (orden == u"version" || orden == u"--version") {
        // Any other argument after version is ignored; only --help changes the output.
        if (resto.contains(QStringLiteral("--help"))) {
            out << "Uso: chelvo-admin version\n\nMuestra la versión del programa.\n";
            return 0;
        }
        out << "Chelvo " << kVersionChelvo << "\n";
        return 0;
    }
    if (orden == u"crear")
        return crear(resto, out, err);
    if (orden == u"verificar")
        return verificar(resto, out, err);
    if (orden == u"actualizar")
        return actualizar(resto, out, err);
    if (orden == u"checar")
        return checar(resto, out, err);
    if (orden == u"festivos")
        return festivos(resto, out, err);
    if (orden == u"reanclar")
        return reanclar(resto, out, err);
    if (orden == u"regla")
        return regla(resto, out, err);
    if (orden == u"importar-checadas")
        return importarChecadas(resto, out, err);
    if (orden == u"reporte-general")
        return reporteGeneral(resto, out, err);
    if (orden == u"captura")
        return captura(resto, out, err);
    if (orden == u"ficha")
        return ficha(resto, out, err);
    if (orden == u"tarjeta")
        return tarjeta(resto, out, err);
    if (orden == u"nomina")
        return nomina(resto, out, err);
    if (orden == u"aplicar-incidencia")
        return aplicarIncidencia(resto, out, err);
    if (orden == u"reprocesar")
        return reprocesar(resto, out, err);
    if (orden == u"asistencia-del-dia")
        return asistenciaDelDia(resto, out, err);
    if (orden == u"registro-manual")
        return registroManual(resto, out, err);
    if (orden == u"usuario")
        return usuario(resto, out, err);
    if (orden == u"reporte")
        return reporte(resto, out, err);
    if (orden == u"estadisticas")
        return estadisticas(resto, out, err);
    if (orden == u"consulta")
        return consultaPersonalizada(resto, out, err);
    if (orden == u"importar-listas")
        return importarListas(resto, out, err);
    if (orden == u"terminal")
        return leerTerminal(resto, out, err);
    if (orden == u"diccionario")
        return diccionario(resto, out, err);
    // An unrecognised first word, including a misplaced option, exits 2.
    err << QStringLiteral("Orden desconocida: «%1». Use chelvo-admin --help.\n").arg(orden);
    return 2;
}
