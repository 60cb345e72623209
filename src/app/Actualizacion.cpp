/*
 * Brings an older Firebird database's schema up to what the program expects. Each change is first
 * checked against the Rdb$ system tables, so running it again repeats nothing already done.
 * CreaEstructura runs every change in its own committed transaction and counts it in sentencias_,
 * so each later step sees the earlier ones. parteA widens Empleados and Empresa and returns the
 * company row. parteB adds the remaining generators, columns and tables, then drops the engine's
 * view, procedures, triggers and external functions, rebuilds the indexes (folding duplicate rows
 * first), recreates the view and procedures, and stamps the version. New objects are granted to
 * the company roles and to every valid login.
 */
#include "app/Actualizacion.h"

#include "db/Consulta.h"
#include "engine/Instalador.h"
#include "schema/Esquema.h"
#include "schema/Permisos.h"

#include <QRegularExpression>

#include <optional>

namespace {

// DropProcedimientos drops these in the listed order, before its catch-all pass over the remaining
// own procedures. Names that do not exist are skipped.
const char* const kProcedimientosEnOrden[] = {
    "P_R_ASISTENCIA", "InitHastaElDia", "P_REPROCESA_TIEMPO_EXTRA", "P_REPROCESA_RETARDOS", "P_REPROCESA_CHECADAS",
    "P_REGISTRA_ASISTENCIA", "P_HORARIO_NORMAL", "P_HORARIO_ABIERTO", "P_HORARIO_ABIERTO_CA",
    "P_HORARIO_GENERAL_COMIDA", "P_REGISTRO_VALIDADO", "P_RECESO", "P_VALIDA_CHECADA", "P_TIEMPO_EXTRA_DISCONTINUO",
    "P_DESCANSO_TRABAJADO", "P_SUPRIME_INCIDENCIAS", "P_APLICA_INCIDENCIAS", "P_CAMBIOS_POR_INCIDENCIA", "P_AVISO",
    "P_CALCULA_RETARDOS", "P_CALCULA_PERIODOS", "P_GUARDA_ENTRADA_COMIDA", "P_GUARDA_SALIDA_COMIDA",
    "P_GUARDA_ENTRADA", "P_GUARDA_SALIDA", "P_CAMBIO_DE_HORARIO", "P_CALCULA_COMIDA", "P_CALCULA_DIA",
    "P_GUARDA_CHECADA", "P_INIT_DIA", "P_AGREGA_DIA", "P_TRAE_TIPO_DIA"};

// A letter followed by at most 62 letters, digits, '_' or '$', so at most 63 characters. Logins
// and procedure names that fail this are left out of the grants.
bool esIdentificador(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(s).hasMatch();
}

} // namespace

// Builds the type clause that AddField appends after the column name. n is the default for
// integers and the length for text. For example, code 3 with n 15 gives " integer Default 15 NOT
// NULL", and code 1 with n 20 falls to the default branch, " VarChar(20) Default '' NOT NULL".
QString columnaDeCodigo(int n, int codigo)
{
    switch (codigo) {
    case 2: return QStringLiteral(" smallint Default %1 NOT NULL").arg(n);
    case 3: return QStringLiteral(" integer Default %1 NOT NULL").arg(n);
    case 6:
    case 7: return QStringLiteral(" Decimal(12,4) Default 0 NOT NULL");
    case 9: return QStringLiteral(" Date Default 'Now' NOT NULL");
    case 10: return QStringLiteral(" Time Default 'Now' NOT NULL");
    case 11:
    case 36: return QStringLiteral(" timestamp Default 'Now' NOT NULL");
    case 15:
    case 16:
    case 17: return QStringLiteral(" Blob");
    default: return QStringLiteral(" VarChar(%1) Default '' NOT NULL").arg(n);
    }
}

Actualizacion::Actualizacion(const Conexion& cx) : cx_(cx) {}

// Every structural change is committed on its own before the next check runs. A failure throws out
// of the caller, leaving the earlier changes committed.
void Actualizacion::CreaEstructura(const QString& sql, bool sinParametros)
{
    Transaccion tr(cx_);
    Consulta(tr, sql, sinParametros ? Consulta::SinParametros : Consulta::ConParametros).ejecuta();
    tr.commit();
    ++sentencias_;
}

void Actualizacion::AddField(const QString& tabla, const QString& columna, int n, int codigo)
{
    CreaEstructura(QStringLiteral("Alter Table ") + tabla + QStringLiteral(" Add ") + columna + columnaDeCodigo(n, codigo));
}

// Runs a single-value query in a read-only transaction. :Nombre and :Otro are bound, upper-cased,
// only when the argument is not null, so queries with no parameters pass neither. The first column
// of the first row is returned, which a Count or Coalesce query always provides.
int Actualizacion::cuenta(const QString& sql, const QString& nombre, const QString& otro)
{
    Transaccion tr(cx_, ModoTransaccion::SoloLectura);
    Consulta q(tr, sql);
    if (!nombre.isNull())
        q.param(QStringLiteral("Nombre"), nombre.toUpper());
    if (!otro.isNull())
        q.param(QStringLiteral("Otro"), otro.toUpper());
    return q.primera().value()[0].toInt();
}

// System relations and views do not count as tables.
bool Actualizacion::existeTabla(const QString& tabla)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Relations Where Rdb$Relation_Name = :Nombre "
                                 "And Coalesce(Rdb$System_Flag, 0) = 0 And Rdb$View_Blr Is Null"),
                  tabla) > 0;
}

bool Actualizacion::existeColumna(const QString& tabla, const QString& columna)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Relation_Fields Where Rdb$Relation_Name = :Nombre "
                                 "And Rdb$Field_Name = :Otro"),
                  tabla, columna) > 0;
}

// Only field types 14 and 37 are measured. Any other type, or a missing column, yields 0 through
// the Coalesce, and ActualizaClavesCortas relies on this to leave such columns alone.
int Actualizacion::anchoDeColumna(const QString& tabla, const QString& columna)
{
    return cuenta(QStringLiteral("Select Coalesce(Max(f.Rdb$Character_Length), 0) From Rdb$Relation_Fields rf "
                                 "Join Rdb$Fields f On f.Rdb$Field_Name = rf.Rdb$Field_Source "
                                 "Where rf.Rdb$Relation_Name = :Nombre And rf.Rdb$Field_Name = :Otro "
                                 "And f.Rdb$Field_Type In (14, 37)"),
                  tabla, columna);
}

bool Actualizacion::esSmallint(const QString& tabla, const QString& columna)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Relation_Fields rf "
                                 "Join Rdb$Fields f On f.Rdb$Field_Name = rf.Rdb$Field_Source "
                                 "Where rf.Rdb$Relation_Name = :Nombre And rf.Rdb$Field_Name = :Otro "
                                 "And f.Rdb$Field_Type = 7"),
                  tabla, columna) > 0;
}

bool Actualizacion::existeGenerador(const QString& nombre)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Generators Where Rdb$Generator_Name = :Nombre"), nombre) > 0;
}

bool Actualizacion::existeIndice(const QString& nombre)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Indices Where Rdb$Index_Name = :Nombre"), nombre) > 0;
}

bool Actualizacion::ExisteProcedure(const QString& nombre)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Procedures Where Rdb$Procedure_Name = :Nombre"), nombre) > 0;
}

bool Actualizacion::ExisteTrigger(const QString& nombre)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Triggers Where Rdb$Trigger_Name = :Nombre"), nombre) > 0;
}

bool Actualizacion::ExisteView(const QString& nombre)
{
    // A view that reads no table has no row in Rdb$View_Relations.
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Relations Where Rdb$Relation_Name = :Nombre "
                                 "And Rdb$View_Blr Is Not Null"),
                  nombre) > 0;
}

// Inserts the row without checking for one already there. Callers add it only alongside a column
// or table they have just created.
void Actualizacion::agregaDiccionario(const QString& tabla, const QString& campo, const QString& titulo,
                                      const QString& descripcion, const QString& alineacion)
{
    Transaccion tr(cx_);
    Consulta q(tr, QStringLiteral("Insert Into Diccionario (Tabla, Campo, Titulo, Descripcion, Alineacion) "
                                  "Values (:Tabla, :Campo, :Titulo, :Descripcion, :Alineacion)"));
    q.param(QStringLiteral("Tabla"), tabla)
        .param(QStringLiteral("Campo"), campo)
        .param(QStringLiteral("Titulo"), titulo)
        .param(QStringLiteral("Descripcion"), descripcion)
        .param(QStringLiteral("Alineacion"), alineacion)
        .ejecuta();
    tr.commit();
    ++sentencias_;
}

// Does nothing when the type is already present, so repeated runs add no duplicates.
void Actualizacion::agregaTipoChecada(int tipo, const QString& descripcion)
{
    if (cuenta(QStringLiteral("Select Count(*) From TipoChecada Where TipoChecada = %1").arg(tipo)) > 0)
        return;
    Transaccion tr(cx_);
    Consulta q(tr, QStringLiteral("Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (:Tipo, :Texto)"));
    q.param(QStringLiteral("Tipo"), tipo).param(QStringLiteral("Texto"), descripcion).ejecuta();
    tr.commit();
    ++sentencias_;
}

// Every step here is guarded by a check, so parteA can run on a database that is already up to
// date. The dictionary title of FechaDeFinDeLabores is corrected only when the column exists and
// its title or description still differs.
DatosDeLaEmpresa Actualizacion::parteA()
{
    // Employees.
    if (existeColumna(QStringLiteral("Empleados"), QStringLiteral("FechaDeFinDeLabores")) &&
        cuenta(QStringLiteral("Select Count(*) From Diccionario Where Upper(Tabla) = 'EMPLEADOS' And "
                              "Upper(Campo) = 'FECHADEFINDELABORES' And (Titulo <> 'Fecha Baja' Or Descripcion <> 'Fecha Baja')")) > 0)
        CreaEstructura(QStringLiteral("Update Diccionario Set Titulo = 'Fecha Baja', Descripcion = 'Fecha Baja' "
                                      "Where Upper(Tabla) = 'EMPLEADOS' And Upper(Campo) = 'FECHADEFINDELABORES'"));
    // Field order is name, type code, then n. This differs from the tuples used further on, which
    // put n before the code.
    struct Columna {
        const char* nombre;
        int codigo;
        int n;
        const char* titulo;       // dictionary row added with it, if any
        const char* descripcion;  // when it differs from the title
    };
    // For example, {"RecesoDuracion", 3, 15} becomes an integer column with default 15, and
    // {"TallaPantalon", 1, 20} becomes VarChar(20). A non-null titulo also adds a dictionary row
    // aligned "C".
    const Columna empleados[] = {
        {"TipoNomina", 2, 0, nullptr, nullptr},
        {"SalidaAutomaticaNormal", 3, 0, nullptr, nullptr},
        {"SalidaAutomatica", 3, 0, nullptr, nullptr},
        {"MinutosSalidaAutomatica", 3, 0, nullptr, nullptr},
        {"Receso", 3, 0, "Receso", nullptr},
        {"RecesoHora", 11, 0, "Receso Hora", nullptr},
        {"RecesoDuracion", 3, 15, "Receso Duración", nullptr},
        {"DescontarComida", 3, 1, nullptr, nullptr},
        {"ControlDeAsistencia", 3, 0, nullptr, nullptr},
        {"TipoContrato", 3, 0, nullptr, nullptr},
        {"TipoRelacion", 3, 0, nullptr, nullptr},
        {"FechaDeNacimiento", 11, 0, nullptr, nullptr},
        {"Salario", 7, 0, nullptr, nullptr},
        {"TipoSalario", 3, 0, nullptr, nullptr},
        {"AutorizaTickets", 3, 0, nullptr, nullptr},
        {"EmiteTickets", 3, 0, nullptr, nullptr},
        {"Quinquenios", 3, 0, nullptr, nullptr},
        {"ValorQuinquenio", 7, 0, nullptr, nullptr},
        {"ClaveProyecto", 3, 0, "Clave Proyecto", nullptr},
        {"ClaveEmpleadoSupervisor", 3, 0, "Clave Supervisor", nullptr},
        {"Supervisor", 2, 0, "Supervisor", nullptr},
        {"TallaPantalon", 1, 20, "Talla Pantalón", nullptr},
        {"TallaCamisa", 1, 20, "Talla Camisa", nullptr},
        {"TallaZapatos", 1, 20, "Talla Zapatos", nullptr},
        {"TiempoExtraDiscontinuo", 3, 0, "Tiempo extra discontinuo", "Tiempo extra fuera del horario"},
        {"PrimeraUltima", 2, 0, nullptr, nullptr},
    };
    for (const Columna& c : empleados) {
        const QString nombre = QString::fromLatin1(c.nombre);
        if (existeColumna(QStringLiteral("Empleados"), nombre))
            continue;
        AddField(QStringLiteral("Empleados"), nombre, c.n, c.codigo);
        if (c.titulo) {
            const QString titulo = QString::fromUtf8(c.titulo);
            agregaDiccionario(QStringLiteral("Empleados"), nombre, titulo,
                              c.descripcion ? QString::fromUtf8(c.descripcion) : titulo, QStringLiteral("C"));
        }
        // The extra check types and day type are seeded only in the run that adds the column.
        // agregaTipoChecada still skips any type already present.
        if (nombre == u"RecesoHora") {
            agregaTipoChecada(100, QStringLiteral("Inicio Receso"));
            agregaTipoChecada(101, QStringLiteral("Fin Receso"));
        } else if (nombre == u"TiempoExtraDiscontinuo") {
            if (cuenta(QStringLiteral("Select Count(*) From TipoDia Where TipoDia = 100")) == 0)
                CreaEstructura(QStringLiteral("Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (100, 'Tiempo extra discontinuo')"));
            agregaTipoChecada(200, QStringLiteral("Entrada Tiempo Extra"));
            agregaTipoChecada(201, QStringLiteral("Salida Tiempo Extra"));
        }
    }

    // The company row.
    if (cuenta(QStringLiteral("Select Count(*) From Empresa Where ToleranciaEntradaComida > 15 Or ToleranciaSalidaComida > 15")) > 0)
        CreaEstructura(QStringLiteral("Update Empresa Set ToleranciaEntradaComida = 15, ToleranciaSalidaComida = 15"));
    // Here the order is name, n, code. For example, {"Version", 6, 1} gives VarChar(6), and
    // {"EstanciaMinima", 5, 3} gives an integer column defaulting to 5.
    const std::tuple<const char*, int, int> empresa[] = {
        {"Version", 6, 1}, {"EntradaSalidaManual", 0, 2}, {"Bitacora", 0, 2}, {"ValorTicketComida", 0, 7}, {"EstanciaMinima", 5, 3}};
    for (const auto& [nombre, n, codigo] : empresa)
        if (!existeColumna(QStringLiteral("Empresa"), QString::fromLatin1(nombre)))
            AddField(QStringLiteral("Empresa"), QString::fromLatin1(nombre), n, codigo);
    // With no Empresa row, the returned data keeps its default values.
    DatosDeLaEmpresa d;
    {
        Transaccion tr(cx_, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Version, EntradaSalidaManual, Bitacora, ValorTicketComida From Empresa"));
        if (auto f = q.primera()) {
            d.Version = (*f)[0].toString();
            d.EntradaSalidaManual = (*f)[1].toInt();
            d.Bitacora = (*f)[2].toInt();
            d.ValorTicketComida = (*f)[3].toDecimal();
        }
    }

    // Contract dates before year 1000 are replaced with a fixed date.
    if (cuenta(QStringLiteral("Select Count(*) From Empleados Where FechaDeContratacion < '1000-01-01'")) > 0)
        CreaEstructura(QStringLiteral("Update Empleados Set FechaDeContratacion = '1899-12-30' "
                                      "Where FechaDeContratacion < '1000-01-01'"));
    return d;
}

// Recipients are the company roles plus every login that passes esIdentificador and is neither
// SYSDBA nor PUBLIC, upper-cased and deduplicated. Each recipient gets one committed grant
// statement.
void Actualizacion::concedeATodos(const QString& privilegios, const QString& objeto, int tipo)
{
    QStringList destinatarios = rolesDeEmpresa();
    {
        Transaccion tr(cx_, ModoTransaccion::SoloLectura);
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Trim(Login) From Usuarios")).filas()) {
            const QString login = f[0].toString();
            // Only plain logins can be granted to; the owner needs nothing.
            if (esIdentificador(login) && login.toUpper() != u"SYSDBA" && login.toUpper() != u"PUBLIC")
                destinatarios << login.toUpper();
        }
    }
    destinatarios.removeDuplicates();
    const Concesion c{privilegios, objeto, static_cast<Concesion::Objeto>(tipo)};
    for (const QString& d : destinatarios)
        CreaEstructura(sqlConcesion(c, d), true);
}

// Works on a copy of the schema definition, so dropping columns or changing types affects only
// this creation. After the table come, in order: its schema indexes not yet present, its missing
// generators, its grants, its dictionary rows and its seed inserts.
void Actualizacion::creaTabla(const QString& nombre, const QStringList& sinColumnas,
                              const QList<QPair<QString, QString>>& tiposDistintos)
{
    TablaEsquema t = *Esquema::instancia().tabla(nombre);
    for (const QString& c : sinColumnas)
        t.columnas.erase(std::remove_if(t.columnas.begin(), t.columnas.end(),
                                        [&](const ColumnaEsquema& x) { return x.nombre == c; }),
                         t.columnas.end());
    for (const auto& [columna, tipo] : tiposDistintos)
        for (ColumnaEsquema& x : t.columnas)
            if (x.nombre == columna)
                x.tipo = tipo;
    CreaEstructura(t.sqlCrear(), true);
    for (const IndiceEsquema& i : Esquema::instancia().indices())
        if (i.tabla == nombre && !existeIndice(i.nombre))
            CreaEstructura(i.sqlCrear(), true);
    for (const QString& g : t.generadores)
        if (!existeGenerador(g))
            creaGenerador(g);
    for (const Concesion& c : concesionesDeTablaNueva(nombre))
        concedeATodos(c.privilegios, c.objeto);
    for (const FilaDiccionario& d : Esquema::instancia().diccionario())
        if (d.tabla == nombre)
            agregaDiccionario(d.tabla, d.campo, d.titulo, d.descripcion, d.alineacion);
    if (const GrupoSemillas* s = Esquema::instancia().semillasDe(nombre))
        for (const QString& insert : s->inserts)
            CreaEstructura(insert, true);
}

// The generator is granted USAGE right after it is created.
void Actualizacion::creaGenerador(const QString& nombre)
{
    CreaEstructura(QStringLiteral("Create Generator ") + nombre, true);
    concedeATodos(QStringLiteral("USAGE"), nombre, static_cast<int>(Concesion::Objeto::Generador));
}

// Creates the view only if it is missing, then runs the procedure script and its grants. It makes
// none of the drops that parteB performs first.
void Actualizacion::instalaMotor()
{
    ActualizaView();
    ActualizaProcedimientos();
}

void Actualizacion::parteB(const QString& versionPrograma)
{
    ActualizaGenerators();
    ActualizaVarios();
    ActualizaClavesCortas();
    DropProcedimientos();
    // With the engine gone no plan holds the indexes it recreates; the
    // engine's statements name their indexes, so they come before it.
    ActualizaIndicesUnicos();
    ActualizaIndices();
    DropFunciones();
    ActualizaView();
    ActualizaProcedimientos();
    ActualizaVersion(versionPrograma);
    ActualizaTipoChecada();
}

// A generator is created only when missing, each one with its USAGE grant.
void Actualizacion::ActualizaGenerators()
{
    if (!existeGenerador(QStringLiteral("NumRegFotoHuella")))
        creaGenerador(QStringLiteral("NumRegFotoHuella"));
    // Ticket numbers: PROCTICKETS brings it level with the table itself.
    if (!existeGenerador(QStringLiteral("NumTicket")))
        creaGenerador(QStringLiteral("NumTicket"));
}

// Adds the remaining columns, tables and non-unique indexes that older databases lack. Each step
// is guarded, so a rerun adds nothing twice.
void Actualizacion::ActualizaVarios()
{
    for (const char* c : {"Stamp", "OpStamp", "PhotoStamp"})
        if (!existeColumna(QStringLiteral("ASTerminales"), QString::fromLatin1(c)))
            CreaEstructura(QStringLiteral("Alter Table ASTerminales Add %1 VarChar(20) Default '1' NOT NULL").arg(QString::fromLatin1(c)));

    if (!existeColumna(QStringLiteral("ASChecadas"), QStringLiteral("Mensaje"))) {
        AddField(QStringLiteral("ASChecadas"), QStringLiteral("Mensaje"), 0, 3);
        if (!existeGenerador(QStringLiteral("NumASChecada")))
            creaGenerador(QStringLiteral("NumASChecada"));
    }
    for (const char* c : {"Minutos", "Retardos"})
        if (!existeColumna(QStringLiteral("ASChecadas"), QString::fromLatin1(c)))
            AddField(QStringLiteral("ASChecadas"), QString::fromLatin1(c), 0, 3);
    if (!existeGenerador(QStringLiteral("NumASChecada")))
        creaGenerador(QStringLiteral("NumASChecada"));
    {
        // The generator is compared with the highest NumChecada and set to it when they differ.
        // With an empty ASChecadas the maximum is 0 through the Coalesce.
        const int maximo = cuenta(QStringLiteral("Select Coalesce(Max(NumChecada), 0) From ASChecadas"));
        Transaccion tr(cx_, ModoTransaccion::SoloLectura);
        const qint64 actual = siguienteValor(tr, QStringLiteral("NumASChecada"), 0);
        tr.commit();
        if (actual != maximo)
            CreaEstructura(QStringLiteral("Set Generator NumASChecada To %1").arg(maximo), true);
    }

    if (!existeColumna(QStringLiteral("CentrosDeCosto"), QStringLiteral("DescripcionCorta")))
        AddField(QStringLiteral("CentrosDeCosto"), QStringLiteral("DescripcionCorta"), 10, 1);

    for (const char* c : {"MaxAnual", "MaxMensual", "MaxQuincenal", "MaxSemanal", "MaxConsecutivos"})
        if (!existeColumna(QStringLiteral("CatalogoIncidencias"), QString::fromLatin1(c)))
            AddField(QStringLiteral("CatalogoIncidencias"), QString::fromLatin1(c), 0, 3);
    for (int i = 1; i <= 5; ++i)
        if (!existeColumna(QStringLiteral("CatalogoIncidencias"), QStringLiteral("SQLRegla%1").arg(i)))
            CreaEstructura(QStringLiteral("Alter Table CatalogoIncidencias Add SQLRegla%1 Blob Sub_Type Text").arg(i), true);
    for (const char* c : {"AplicaLunes", "AplicaMartes", "AplicaMiercoles", "AplicaJueves", "AplicaViernes", "AplicaSabado", "AplicaDomingo"})
        if (!existeColumna(QStringLiteral("CatalogoIncidencias"), QString::fromLatin1(c)))
            AddField(QStringLiteral("CatalogoIncidencias"), QString::fromLatin1(c), 1, 3);
    // The new incidence takes the highest key plus one, or 1 when the catalogue is empty. It is
    // added only when no "FXR" row exists yet.
    if (cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta = 'FXR'")) == 0)
        CreaEstructura(QStringLiteral(
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, Fecha, Sancion, "
            "AfectarDia, EntrarTarde, SalirTemprano, ConGoceDeSueldo) "
            "Select Coalesce(Max(ClaveIncidencia), 0) + 1, 'Falta automática por acumulación de retardos', 'FXR', "
            "Current_Timestamp, 1, 1, 0, 0, 0 From CatalogoIncidencias"));

    for (const char* c : {"ClaveCalendario", "HorarioAbierto", "ControlDeAsistencia", "HorarioEntradaAbierto",
                          "ClaveIncidencia_2", "ClaveIncidencia_3", "ClaveIncidencia_4", "Semana", "NumRetardo"})
        if (!existeColumna(QStringLiteral("Asistencia"), QString::fromLatin1(c)))
            AddField(QStringLiteral("Asistencia"), QString::fromLatin1(c), 0, 3);

    if (!existeColumna(QStringLiteral("Sucursales"), QStringLiteral("DescripcionSucursalCorta")))
        AddField(QStringLiteral("Sucursales"), QStringLiteral("DescripcionSucursalCorta"), 10, 1);

    if (cuenta(QStringLiteral("Select Count(*) From Consultas Where DescripcionConsulta In "
                              "('¿Quien ha registrado su huella?', '¿Quien no ha registrado su huella?')")) > 0)
        CreaEstructura(QStringLiteral("Delete From Consultas Where DescripcionConsulta In "
                                      "('¿Quien ha registrado su huella?', '¿Quien no ha registrado su huella?')"));

    const std::tuple<const char*, const char*, int, int> cortas[] = {
        {"Departamentos", "DescripcionDepartamentoCorta", 10, 1}, {"Puestos", "DescripcionPuestoCorta", 10, 1},
        {"Usuarios", "ClaveDepartamento", 0, 3}, {"Usuarios", "ClaveProyecto", 0, 3}};
    for (const auto& [tabla, columna, n, codigo] : cortas)
        if (!existeColumna(QString::fromLatin1(tabla), QString::fromLatin1(columna)))
            AddField(QString::fromLatin1(tabla), QString::fromLatin1(columna), n, codigo);

    // Tables older databases lack, each with its grants, dictionary and seed rows.
    for (const char* t : {"ASMensajesAdmin", "RegFotoHuella", "BitacoraIncidencias", "Comentarios", "ZonasHorarias",
                          "Tickets", "TipoTicket", "Bitacora", "ChecadasComedor", "ChecadasComedor2",
                          "SupervisorProyecto", "CambiosDeHorario"})
        if (!existeTabla(QString::fromLatin1(t)))
            creaTabla(QString::fromLatin1(t));
    // A new Incidencias table is created without the five listed columns.
    if (!existeTabla(QStringLiteral("Incidencias")))
        creaTabla(QStringLiteral("Incidencias"),
                  {"PorCienFalta", "PagaEmpresa", "PorCienEmpresa", "CertificadoIMSS", "PorCienIMSS"});
    // A new Proyectos table gets its short column as VARCHAR(10). ActualizaClavesCortas later
    // finds width 10, which is under 20, and widens it to Varchar(20).
    if (!existeTabla(QStringLiteral("Proyectos")))
        creaTabla(QStringLiteral("Proyectos"), {}, {{"DescripcionProyectoCorta", "VARCHAR(10)"}});
    if (!existeColumna(QStringLiteral("Proyectos"), QStringLiteral("DescripcionProyectoCorta")))
        AddField(QStringLiteral("Proyectos"), QStringLiteral("DescripcionProyectoCorta"), 10, 1);
    if (!existeTabla(QStringLiteral("Supervisores")))
        creaTabla(QStringLiteral("Supervisores"), {}, {{"NombreCorto", "VARCHAR(10)"}});

    // An existing Recesos table only gains its status columns (VarChar(1)) and date columns
    // (timestamp). A missing one is created whole from the schema.
    if (existeTabla(QStringLiteral("Recesos"))) {
        for (const char* c : {"StatusINI", "StatusFIN"})
            if (!existeColumna(QStringLiteral("Recesos"), QString::fromLatin1(c)))
                AddField(QStringLiteral("Recesos"), QString::fromLatin1(c), 1, 1);
        for (const char* c : {"FechaINI", "FechaFIN"})
            if (!existeColumna(QStringLiteral("Recesos"), QString::fromLatin1(c)))
                AddField(QStringLiteral("Recesos"), QString::fromLatin1(c), 0, 11);
    } else {
        creaTabla(QStringLiteral("Recesos"));
    }

    // Ordered as name, n, code: LoginAplico becomes VarChar(20), FechaAplico a timestamp, Folio
    // VarChar(10), and Num a smallint defaulting to 1.
    const std::tuple<const char*, int, int> incidencias[] = {{"LoginAplico", 20, 1}, {"FechaAplico", 0, 11}, {"Folio", 10, 1}, {"Num", 1, 2}};
    for (const auto& [c, n, codigo] : incidencias)
        if (!existeColumna(QStringLiteral("Incidencias"), QString::fromLatin1(c)))
            AddField(QStringLiteral("Incidencias"), QString::fromLatin1(c), n, codigo);
    // A missing column is added as VarChar(250). An existing one narrower than 250 characters is
    // widened, and wider ones are left alone.
    for (const auto& [tabla, columna] : {std::pair{"Incidencias", "Observaciones"}, std::pair{"Comentarios", "Comentario"}}) {
        const QString t = QString::fromLatin1(tabla), c = QString::fromLatin1(columna);
        if (!existeColumna(t, c))
            AddField(t, c, 250, 1);
        else if (anchoDeColumna(t, c) < 250)
            CreaEstructura(QStringLiteral("Alter Table %1 Alter %2 Type Varchar(250)").arg(t, c), true);
    }

    // The two procedures are dropped before the column's type is changed from smallint to integer.
    // The plain index on NumTicket is then created if it is missing.
    if (esSmallint(QStringLiteral("Tickets"), QStringLiteral("NumTicket"))) {
        for (const char* p : {"PROCTICKETS", "P_TRAE_TIPO_DIA"})
            if (ExisteProcedure(QString::fromLatin1(p)))
                CreaEstructura(QStringLiteral("Drop Procedure ") + QString::fromLatin1(p), true);
        CreaEstructura(QStringLiteral("Alter Table Tickets Alter NumTicket Type Integer"), true);
        if (!existeIndice(QStringLiteral("ID_TICKETS")))
            CreaEstructura(QStringLiteral("Create Index ID_TICKETS On Tickets (NumTicket)"), true);
    }

    if (ExisteView(QStringLiteral("V_GENERAL_DE_ASISTENCIA"))) {
        CreaEstructura(QStringLiteral("Drop View V_GENERAL_DE_ASISTENCIA"), true);
    } else {
        CreaEstructura(sqlVista(), true);
        concedeATodos(QStringLiteral("ALL"), QStringLiteral("V_GENERAL_DE_ASISTENCIA"));
    }

    // Unique indexes (ID_Checadas) wait for ActualizaIndicesUnicos, which
    // folds duplicates first.
    for (const char* i : {"ID_IncidenciasFechaIncidencia", "ID_IncidenciasClaveIncidencia", "ID_IncidenciasClaveEmpleado",
                          "ID_Recesos", "ID_Checadas"}) {
        // The schema is expected to hold all five names, since the pointer is used without a
        // check.
        const IndiceEsquema* indice = Esquema::instancia().indice(QString::fromLatin1(i));
        if (!indice->unico && !existeIndice(indice->nombre))
            CreaEstructura(indice->sqlCrear(), true);
    }
}

// Short descriptions narrower than 20 characters are widened to 20. A width of 0, meaning a
// missing or non-character column, is skipped.
void Actualizacion::ActualizaClavesCortas()
{
    if (!existeColumna(QStringLiteral("ASUsuarios"), QStringLiteral("TemplateRostro")))
        AddField(QStringLiteral("ASUsuarios"), QStringLiteral("TemplateRostro"), 0, 15);
    const std::pair<const char*, const char*> cortas[] = {
        {"Departamentos", "DescripcionDepartamentoCorta"}, {"Puestos", "DescripcionPuestoCorta"},
        {"Sucursales", "DescripcionSucursalCorta"},        {"CatalogoIncidencias", "DescripcionCorta"},
        {"CentrosDeCosto", "DescripcionCorta"},            {"Proyectos", "DescripcionProyectoCorta"},
        {"Supervisores", "NombreCorto"}};
    for (const auto& [tabla, columna] : cortas) {
        const QString t = QString::fromLatin1(tabla), c = QString::fromLatin1(columna);
        const int ancho = anchoDeColumna(t, c);
        if (ancho > 0 && ancho < 20)
            CreaEstructura(QStringLiteral("Alter Table %1 Alter %2 Type Varchar(20)").arg(t, c), true);
    }
    if (!existeColumna(QStringLiteral("Sucursales"), QStringLiteral("UltimaActualizacion")))
        AddField(QStringLiteral("Sucursales"), QStringLiteral("UltimaActualizacion"), 0, 11);
    if (!existeColumna(QStringLiteral("Sucursales"), QStringLiteral("NumAct")))
        AddField(QStringLiteral("Sucursales"), QStringLiteral("NumAct"), 0, 3);
}

// The view goes first. P_CALCULA_RETARDOS is cut down to a body that calls nothing before the
// drops, then the listed procedures are dropped in order, then every remaining own procedure, and
// finally the two triggers. Procedure names are double-quoted, with any inner quote doubled.
void Actualizacion::DropProcedimientos()
{
    if (ExisteView(QStringLiteral("V_GENERAL_DE_ASISTENCIA")))
        CreaEstructura(QStringLiteral("Drop View V_GENERAL_DE_ASISTENCIA"), true);
    if (ExisteProcedure(QStringLiteral("P_CALCULA_RETARDOS")))
        CreaEstructura(QStringLiteral("Alter Procedure P_CALCULA_RETARDOS (ACLAVEEMPLEADO Integer, AHORACHECADA TimeStamp) "
                                      "Returns (MENSAJE Integer, RETARDOS Integer) As Begin Suspend; End"),
                       true);
    for (const char* p : kProcedimientosEnOrden)
        if (ExisteProcedure(QString::fromLatin1(p)))
            CreaEstructura(QStringLiteral("Drop Procedure ") + QString::fromLatin1(p), true);
    for (const QString& p : procedimientosPropios())
        CreaEstructura(QStringLiteral("Drop Procedure \"%1\"").arg(QString(p).replace(u'"', QStringLiteral("\"\""))), true);
    for (const char* t : {"InsertIncidencias", "UpdateIncidencias"})
        if (ExisteTrigger(QString::fromLatin1(t)))
            CreaEstructura(QStringLiteral("Drop Trigger ") + QString::fromLatin1(t), true);
}

// Returns the procedure names, trimmed and sorted by name.
QStringList Actualizacion::procedimientosPropios()
{
    // Only our own: the server's and packaged procedures are not ours to touch.
    QStringList r;
    Transaccion tr(cx_, ModoTransaccion::SoloLectura);
    for (const Fila& f : Consulta(tr, QStringLiteral("Select Trim(Rdb$Procedure_Name) From Rdb$Procedures "
                                                     "Where Coalesce(Rdb$System_Flag, 0) = 0 And Rdb$Package_Name Is Null "
                                                     "Order By 1")).filas())
        r << f[0].toString();
    return r;
}

// Drops every external function declared from the modules rfunc or fudlib, whatever the letter
// case of the module name. The names are collected before any drop, in a separate read-only
// transaction.
void Actualizacion::DropFunciones()
{
    QStringList funciones;
    {
        Transaccion tr(cx_, ModoTransaccion::SoloLectura);
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Trim(Rdb$Function_Name) From Rdb$Functions "
                                                         "Where Lower(Trim(Rdb$Module_Name)) In ('rfunc', 'fudlib')")).filas())
            funciones << f[0].toString();
    }
    for (const QString& f : funciones)
        CreaEstructura(QStringLiteral("Drop External Function \"%1\"").arg(QString(f).replace(u'"', QStringLiteral("\"\""))), true);
}

void Actualizacion::ActualizaView()
{
    if (!ExisteView(QStringLiteral("V_GENERAL_DE_ASISTENCIA"))) {
        CreaEstructura(sqlVista(), true);
        concedeATodos(QStringLiteral("ALL"), QStringLiteral("V_GENERAL_DE_ASISTENCIA"));
    }
}

// Each piece of the procedure script runs as its own committed statement. EXECUTE is then granted
// on every own procedure whose name passes esIdentificador.
void Actualizacion::ActualizaProcedimientos()
{
    for (const QString& pieza : piezasDelScript(scriptDeProcedimientos()))
        CreaEstructura(pieza, true);
    for (const QString& p : procedimientosPropios())
        if (esIdentificador(p))
            concedeATodos(QStringLiteral("EXECUTE"), p, static_cast<int>(Concesion::Objeto::Procedimiento));
}

bool Actualizacion::esIndiceUnico(const QString& nombre)
{
    return cuenta(QStringLiteral("Select Count(*) From Rdb$Indices Where Rdb$Index_Name = :Nombre "
                                 "And Coalesce(Rdb$Unique_Flag, 0) = 1"),
                  nombre) > 0;
}

// Only unique schema indexes whose table exists and which are not yet unique in the database are
// handled. Duplicates are folded first, then any existing non-unique index of the same name is
// dropped, since the index is recreated under that name. Folded rows are added to fusionadas_ and
// reported in informe_.
void Actualizacion::ActualizaIndicesUnicos()
{
    // The same employee and instant are never stored twice: older databases
    // may hold such twins, which are folded into one row before the index
    // that forbids them is (re)built.
    for (const IndiceEsquema& i : Esquema::instancia().indices()) {
        if (!i.unico || !existeTabla(i.tabla) || esIndiceUnico(i.nombre))
            continue;
        const TablaEsquema* t = Esquema::instancia().tabla(i.tabla);
        const int n = fundeDuplicados(i, t->llave);
        if (n > 0) {
            fusionadas_ += n;
            informe_ << QStringLiteral("Checadas duplicadas fusionadas en %1: %2").arg(i.tabla).arg(n);
        }
        if (existeIndice(i.nombre))
            CreaEstructura(QStringLiteral("Drop Index ") + i.nombre, true);
        CreaEstructura(i.sqlCrear(), true);
    }
}

// Creates the missing non-unique schema indexes, on existing tables only.
void Actualizacion::ActualizaIndices()
{
    for (const IndiceEsquema& i : Esquema::instancia().indices())
        if (!i.unico && existeTabla(i.tabla) && !existeIndice(i.nombre))
            CreaEstructura(i.sqlCrear(), true);
}

// Returns how many rows were deleted. Rows count as twins when every column of the index is equal.
int Actualizacion::fundeDuplicados(const IndiceEsquema& indice, const QString& llave)
{
    // Which twin survives: in Checadas the one whose type fills the slot of
    // an attendance row punched at that instant (the row the day refers
    // to), otherwise, and in every other table, the highest number.
    QString preferida = QStringLiteral("0");
    if (indice.tabla.compare(QStringLiteral("Checadas"), Qt::CaseInsensitive) == 0 &&
        existeTabla(QStringLiteral("Asistencia")))
        preferida = QStringLiteral(
            "Case When Exists (Select 1 From Asistencia a Where a.ClaveEmpleado = c.ClaveEmpleado And ("
            "(c.TipoChecada In (1, 200) And a.StatusEntrada = 'S' And a.RegistroEntrada = c.Fecha) Or "
            "(c.TipoChecada = 2 And a.StatusEntradaComida = 'S' And a.RegistroEntradaComida = c.Fecha) Or "
            "(c.TipoChecada = 4 And a.StatusSalidaComida = 'S' And a.RegistroSalidaComida = c.Fecha) Or "
            "(c.TipoChecada In (3, 201) And a.StatusSalida = 'S' And a.RegistroSalida = c.Fecha))) "
            "Then 1 Else 0 End");
    // Each index column adds one equality between the outer row c and its twin d.
    QStringList iguales;
    for (const QString& c : indice.columnas)
        iguales << QStringLiteral("d.%1 = c.%1").arg(c);
    // Every row that has a twin, named by its group's lowest number, the
    // survivor first within its group.
    const QString sql = QStringLiteral("Select (Select Min(d.%1) From %2 d Where %3), c.%1, %4 From %2 c "
                                       "Where Exists (Select 1 From %2 d Where %3 And d.%1 <> c.%1) "
                                       "Order By 1, 3 Desc, 2 Desc")
                            .arg(llave, indice.tabla, iguales.join(QStringLiteral(" And ")), preferida);
    // Rows arrive grouped by their group's lowest key. The first row of each group survives and
    // every later one is queued for deletion. For example, twins with keys 5 and 9 and no
    // preference come out as 9 then 5, so 5 is deleted. If 5 fills an attendance slot, it comes
    // first and 9 is deleted instead.
    QList<qint64> sobran;
    {
        Transaccion tr(cx_, ModoTransaccion::SoloLectura);
        std::optional<qint64> anterior;
        for (const Fila& f : Consulta(tr, sql, Consulta::SinParametros).filas()) {
            if (f[0].toLongLong() == anterior)
                sobran << f[1].toLongLong();
            anterior = f[0].toLongLong();
        }
    }
    if (sobran.isEmpty())
        return 0;
    // All deletions share one statement and one transaction, counted as a single statement in
    // sentencias_.
    Transaccion tr(cx_);
    Consulta borra(tr, QStringLiteral("Delete From %1 Where %2 = :Llave").arg(indice.tabla, llave));
    for (qint64 n : sobran)
        borra.param(QStringLiteral("Llave"), n).ejecuta();
    tr.commit();
    ++sentencias_;
    return static_cast<int>(sobran.size());
}

// The trimmed version is written to every Empresa row.
void Actualizacion::ActualizaVersion(const QString& version)
{
    Transaccion tr(cx_);
    Consulta q(tr, QStringLiteral("Update Empresa Set Version = :Version"));
    q.param(QStringLiteral("Version"), version.trimmed()).ejecuta();
    tr.commit();
    ++sentencias_;
}

// Overwrites the two descriptions on every run.
void Actualizacion::ActualizaTipoChecada()
{
    CreaEstructura(QStringLiteral("Update TipoChecada Set DescripcionTipoChecada = 'Comida (Inicio)' Where TipoChecada = 2"));
    CreaEstructura(QStringLiteral("Update TipoChecada Set DescripcionTipoChecada = 'Comida (Fin)' Where TipoChecada = 4"));
}
