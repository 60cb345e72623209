/*
 * Builds the lists of grants for the two roles, for a program user by level, for the wizard's
 * administrator and for a table added later. `sqlConcesion` turns one grant into a Grant statement
 * for a checked grantee. Every list except the one for a new table ends with USAGE on every
 * generator the schema declares. Privilege strings are passed verbatim into the statement.
 */
#include "schema/Permisos.h"

#include "db/ErrorBD.h"
#include "schema/Esquema.h"

#include <QRegularExpression>

namespace {

using Objeto = Concesion::Objeto;

const QString kTodo = QStringLiteral("ALL");
const QString kLectura = QStringLiteral("SELECT");
const QString kCompleto = QStringLiteral("SELECT,INSERT,UPDATE,DELETE");
const QString kBitacora = QStringLiteral("SELECT,INSERT");

// Tables both roles read and write.
const QStringList& tablasDeRol()
{
    // Built once on first call and shared by every later call.
    static const QStringList t = {
        "ChecadasComedor", "Checadas", "Asistencia", "CalendarioMaestro", "CalendarioDetalle",
        "VacacionesMaestro", "VacacionesDetalle", "CentrosDeCosto", "Proyectos", "Supervisores",
        "SupervisorProyecto", "Recesos", "Sucursales", "Departamentos", "Empleados", "Empresa",
        "Estados", "Puestos", "Usuarios", "Mensajes", "Festivos", "TipoChecada", "CatalogoIncidencias",
        "Diccionario", "Consultas", "Reportes", "Incidencias", "Comentarios", "Monitores", "Tickets",
        "TipoTicket", "CambiosDeHorario"};
    return t;
}

// The punch server's tables, granted to each program login.
const QStringList& tablasDelServidorDeChecadas()
{
    static const QStringList t = {
        "ASChecadas", "ASMensajesAdmin", "ASInformes", "ASCuentas", "ASGrupos", "ASProcesos",
        "ASProgramaDia", "ASProgramas", "ASProgramaTerminal", "ASRoles", "ASTerminales", "ASTipoChecada",
        "ASTipoProceso", "ASTipoVerificacion", "ASUsuarios", "ASZonasHorarias", "ASSMS", "ASLogs"};
    return t;
}

// Firebird 3 asks USAGE on a generator of whoever takes a number from it
// (the activity log, the punch tables).
void agregaGeneradores(std::vector<Concesion>& v)
{
    // Adds one USAGE grant per generator of every schema table, in table order.
    for (const QString& g : Esquema::instancia().generadores())
        v.push_back({QStringLiteral("USAGE"), g, Objeto::Generador});
}

void agrega(std::vector<Concesion>& v, const QString& privilegios, const QStringList& objetos,
            Objeto tipo = Objeto::Tabla)
{
    for (const QString& o : objetos)
        v.push_back({privilegios, o, tipo});
}

} // namespace

std::vector<Concesion> concesionesDeRol(const QString& rol)
{
    // Any role name other than Normal, ignoring case, gets the full rights, not only
    // "Administrador".
    const bool normal = rol.compare(QStringLiteral("Normal"), Qt::CaseInsensitive) == 0;
    std::vector<Concesion> v;
    for (const QString& t : tablasDeRol())
        v.push_back({normal && t == u"Usuarios" ? kLectura : kCompleto, t, Objeto::Tabla});
    // Both roles only read TipoDia and may insert into Bitacora but never update or delete it.
    agrega(v, kLectura, {"TipoDia"});
    agrega(v, kBitacora, {"Bitacora"});
    agregaGeneradores(v);
    return v;
}

std::vector<Concesion> concesionesDeUsuario(int nivel)
{
    std::vector<Concesion> v;
    agrega(v, kTodo, tablasDelServidorDeChecadas());
    agrega(v, kTodo, {"ChecadasComedor", "Checadas", "Asistencia", "CalendarioMaestro", "CalendarioDetalle",
                      "VacacionesMaestro", "VacacionesDetalle", "CentrosDeCosto", "Proyectos", "Supervisores",
                      "SupervisorProyecto", "Recesos", "Sucursales", "Departamentos", "Empleados", "Empresa",
                      "Estados", "Puestos"});
    // Program users, unlike the roles, may run P_INIT_DIA.
    agrega(v, QStringLiteral("EXECUTE"), {"P_INIT_DIA"}, Objeto::Procedimiento);
    // Level 1 gets ALL on Usuarios, and any other level, not only 0, gets SELECT.
    agrega(v, nivel == 1 ? kTodo : kLectura, {"Usuarios"});
    agrega(v, kTodo, {"Mensajes", "Festivos", "TipoChecada", "CatalogoIncidencias", "Diccionario", "Consultas"});
    agrega(v, kLectura, {"TipoDia"});
    agrega(v, kTodo, {"Reportes", "Monitores", "Incidencias", "Comentarios", "Tickets", "TipoTicket"});
    agrega(v, kBitacora, {"Bitacora"});
    agrega(v, kTodo, {"CambiosDeHorario", "BitacoraIncidencias"});
    agrega(v, kTodo, {"V_GENERAL_DE_ASISTENCIA"}, Objeto::Vista);
    agregaGeneradores(v);
    return v;
}

std::vector<Concesion> concesionesDeAdministradorNuevo()
{
    std::vector<Concesion> v;
    agrega(v, kTodo, tablasDelServidorDeChecadas());
    // Unlike the per-level list, this one also covers RegFotoHuella and ChecadasComedor2 and gives
    // ALL on Usuarios.
    agrega(v, kTodo, {"RegFotoHuella", "ChecadasComedor", "ChecadasComedor2", "Checadas", "Asistencia",
                      "CalendarioMaestro", "CalendarioDetalle", "VacacionesMaestro", "VacacionesDetalle",
                      "CentrosDeCosto", "Proyectos", "Supervisores", "SupervisorProyecto", "Sucursales",
                      "Departamentos", "Empleados", "Empresa", "Estados", "Puestos", "Usuarios", "Mensajes",
                      "Festivos", "TipoChecada", "CatalogoIncidencias", "Diccionario", "Consultas"});
    agrega(v, kLectura, {"TipoDia"});
    agrega(v, kTodo, {"Reportes", "Recesos", "Incidencias", "Monitores", "Tickets", "TipoTicket"});
    agrega(v, kBitacora, {"Bitacora"});
    agrega(v, kTodo, {"Comentarios", "CambiosDeHorario", "BitacoraIncidencias"});
    agrega(v, kTodo, {"V_GENERAL_DE_ASISTENCIA"}, Objeto::Vista);
    agregaGeneradores(v);
    return v;
}

std::vector<Concesion> concesionesDeTablaNueva(const QString& tabla)
{
    // The activity logs are written once and never changed.
    if (tabla.compare(QStringLiteral("Bitacora"), Qt::CaseInsensitive) == 0 ||
        tabla.startsWith(QStringLiteral("ChecadasComedor"), Qt::CaseInsensitive))
        return {{kBitacora, tabla, Objeto::Tabla}};
    // The prefix test matches any name starting with ChecadasComedor, ignoring case, so
    // "ChecadasComedor3" gets SELECT,INSERT and every other name gets ALL.
    return {{kTodo, tabla, Objeto::Tabla}};
}

QString sqlConcesion(const Concesion& c, const QString& destinatario, bool conOpcionDeConceder)
{
    // The grantee must be a letter followed by up to 62 letters, digits, '_' or '$' (1 to 63
    // characters). Spaces and quotes are refused, since the name goes into the statement unquoted.
    // "Normal" passes, while "Juan Perez" and "public" throw.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identificador.match(destinatario).hasMatch() ||
        destinatario.compare(QStringLiteral("PUBLIC"), Qt::CaseInsensitive) == 0)
        throw ErrorBD(QStringLiteral("Error: El login contiene signos no permitidos"));
    // Procedures and generators need their keyword in Grant, while tables and views are named
    // bare.
    const QString objeto = c.tipo == Concesion::Objeto::Procedimiento ? QStringLiteral("Procedure ") + c.objeto
                           : c.tipo == Concesion::Objeto::Generador   ? QStringLiteral("Generator ") + c.objeto
                                                                      : c.objeto;
    // For example, "Grant EXECUTE On Procedure P_INIT_DIA To Ana".
    QString s = QStringLiteral("Grant %1 On %2 To %3").arg(c.privilegios, objeto, destinatario);
    if (conOpcionDeConceder)
        s += QStringLiteral(" With Grant Option");
    return s;
}
