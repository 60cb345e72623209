/*
 * Tests Actualizacion's upgrade to 2.5.60. parteA runs first, then parteB, and parteB only moves
 * the stored version on success. The Actualiza fixture runs each statement in its own committed
 * transaction, and tests use it to make a database look older by dropping procedures, tables,
 * columns, indexes, generators and rows before upgrading. Other tests run the same upgrade through
 * chelvo-admin actualizar or the login window, merge repeated punches in ChecadasRepetidas, and
 * check the column text columnaDeCodigo builds.
 */
#include "admin/Orden.h"
#include "app/Actualizacion.h"
#include "app/Main.h"
#include "app/Password.h"
#include "db/Consulta.h"
#include "engine/Instalador.h"
#include "schema/Esquema.h"
#include "schema/Estadisticas.h"
#include "schema/Verificacion.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QCheckBox>
#include <QTemporaryDir>

namespace {

class Actualiza : public PruebaConEmpresa {
protected:
    // Each statement is committed before the next runs, so a failing one throws and leaves the
    // earlier changes in place.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql, Consulta::SinParametros).ejecuta();
        tr.commit();
    }

    // Reads the first column of the first row as an integer in a read-only transaction. The query
    // must return a row.
    int cuenta(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, sql).primera().value()[0].toInt();
    }

    QString version()
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Version From Empresa")).primera().value()[0].toString();
    }

    // User indexes are those whose system flag is null or 0. Their count is the number quoted in
    // the statistics message.
    int indicesDeUsuario()
    {
        return cuenta(QStringLiteral("Select Count(*) From Rdb$Indices Where Coalesce(Rdb$System_Flag, 0) = 0"));
    }

    int procedimientos()
    {
        return cuenta(QStringLiteral("Select Count(*) From Rdb$Procedures Where Coalesce(Rdb$System_Flag, 0) = 0"));
    }
};

// A database created at the current version gives parteA nothing to run, and the procedure count
// already equals the engine's list.
TEST_F(Actualiza, unaBaseNuevaPasaLaParteASinCambios)
{
    Actualizacion a(cx);
    const DatosDeLaEmpresa d = a.parteA();
    EXPECT_EQ(a.sentenciasEjecutadas(), 0);
    EXPECT_EQ(d.Version, QStringLiteral("2.5.60"));
    EXPECT_EQ(procedimientos(), static_cast<int>(nombresDeProcedimientos().size()));
    EXPECT_TRUE(a.ExisteView(QStringLiteral("v_general_de_asistencia")));
}

// Setting the version back to 2.5.58 is enough to make parteB reinstall the engine. The extra
// procedure goes away, the schema matches, FXR appears once, and the version moves to 2.5.60. The
// privilege checks expect execute on the registration procedure and access to the view for NORMAL,
// and nothing for PUBLIC outside the system relations.
TEST_F(Actualiza, sysdbaReinstalaElMotorYAnotaLaVersion)
{
    ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.58'"));
    // A procedure of an old version that is no longer part of the engine goes away.
    ejecuta(QStringLiteral("Create Procedure InitHastaElDia (A Integer) As Begin Exit; End"));
    Actualizacion a(cx);
    a.parteB(QStringLiteral("2.5.60"));
    EXPECT_EQ(version(), QStringLiteral("2.5.60"));
    EXPECT_EQ(procedimientos(), static_cast<int>(nombresDeProcedimientos().size()));
    EXPECT_FALSE(a.ExisteProcedure(QStringLiteral("InitHastaElDia")));
    EXPECT_TRUE(a.ExisteView(QStringLiteral("V_GENERAL_DE_ASISTENCIA")));
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta = 'FXR'")), 1);
    // Both roles may run the engine and read the view; PUBLIC gets nothing.
    EXPECT_GT(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'NORMAL' "
                                    "And Rdb$Relation_Name = 'P_REGISTRA_ASISTENCIA' And Rdb$Privilege = 'X'")), 0);
    EXPECT_GT(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'NORMAL' "
                                    "And Rdb$Relation_Name = 'V_GENERAL_DE_ASISTENCIA'")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'PUBLIC' "
                                    "And Rdb$Relation_Name Not Starting With 'RDB$' And Rdb$Relation_Name Not Starting With 'MON$' "
                                    "And Rdb$Relation_Name Not Starting With 'SEC$'")), 0);
    EXPECT_TRUE(a.esSmallint(QStringLiteral("Checadas"), QStringLiteral("TipoChecada")));
    EXPECT_FALSE(a.esSmallint(QStringLiteral("Tickets"), QStringLiteral("NumTicket")));
}

// This test damages a current database piece by piece, asserts the damage shows, and then runs
// both parts once.
TEST_F(Actualiza, unaBaseViejaRecuperaTodoEnUnAcceso)
{
    // Make the database look like one of an older version.
    Actualizacion(cx).DropProcedimientos();
    for (const char* t : {"Bitacora", "Proyectos", "Recesos", "Supervisores", "SupervisorProyecto", "CambiosDeHorario",
                          "TipoTicket", "Tickets", "Incidencias", "Comentarios", "BitacoraIncidencias", "ChecadasComedor",
                          "ChecadasComedor2", "ASMensajesAdmin", "RegFotoHuella", "ZonasHorarias"})
        ejecuta(QStringLiteral("Drop Table ") + QString::fromLatin1(t));
    {
        // Tickets of old databases numbered them with a small integer.
        TablaEsquema tickets = *Esquema::instancia().tabla(QStringLiteral("Tickets"));
        // A copy of the schema's Tickets definition is changed and created, so the rest of the
        // table matches and only NumTicket is a small integer. The test relies on tabla() finding
        // Tickets.
        for (ColumnaEsquema& c : tickets.columnas)
            if (c.nombre == u"NumTicket")
                c.tipo = QStringLiteral("SMALLINT");
        ejecuta(tickets.sqlCrear());
    }
    for (const char* g : {"NumBitacora", "NumChecadaComedor", "NumChecadaComedor2", "NumRegFotoHuella", "NumASChecada", "NumTicket"})
        ejecuta(QStringLiteral("Drop Generator ") + QString::fromLatin1(g));
    const std::pair<const char*, const char*> columnas[] = {
        {"Empleados", "Receso"}, {"Empleados", "RecesoHora"}, {"Empleados", "TiempoExtraDiscontinuo"},
        {"Empleados", "TallaZapatos"}, {"Empresa", "EstanciaMinima"}, {"Asistencia", "ClaveCalendario"},
        {"Asistencia", "NumRetardo"}, {"CatalogoIncidencias", "MaxAnual"}, {"CatalogoIncidencias", "SQLRegla3"},
        {"CatalogoIncidencias", "AplicaDomingo"}, {"ASChecadas", "Mensaje"}, {"ASChecadas", "Retardos"},
        {"ASTerminales", "PhotoStamp"}, {"Sucursales", "NumAct"}, {"Usuarios", "ClaveProyecto"},
        {"ASUsuarios", "TemplateRostro"}, {"CentrosDeCosto", "DescripcionCorta"}};
    for (const auto& [t, c] : columnas)
        ejecuta(QStringLiteral("Alter Table %1 Drop %2").arg(QString::fromLatin1(t), QString::fromLatin1(c)));
    // Short descriptions of old databases held 10 characters.
    ejecuta(QStringLiteral("Alter Table Puestos Drop DescripcionPuestoCorta"));
    ejecuta(QStringLiteral("Alter Table Puestos Add DescripcionPuestoCorta VarChar(10)"));
    ejecuta(QStringLiteral("Drop Index ID_Checadas"));
    // Indexes the engine's statements name came later.
    for (const char* i : {"ID_EmpleadoEntrada", "ID_FechaUltimaModificacion", "ID_TipoDia"})
        ejecuta(QStringLiteral("Drop Index ") + QString::fromLatin1(i));
    ejecuta(QStringLiteral("Delete From TipoChecada Where TipoChecada In (100, 101, 200, 201)"));
    ejecuta(QStringLiteral("Delete From TipoDia Where TipoDia = 100"));
    ejecuta(QStringLiteral("Delete From CatalogoIncidencias"));
    ejecuta(QStringLiteral("Delete From Diccionario Where Tabla In ('Bitacora', 'Proyectos', 'Supervisores', 'SupervisorProyecto')"));
    ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.40'"));
    ejecuta(QStringLiteral("Insert Into Usuarios (Login, Nivel) Values ('CAPTURA', 0)"));
    // This precondition guards the test: if the damage left no visible difference, the checks
    // after the upgrade would prove nothing.
    ASSERT_FALSE(diferenciasDeEsquema(cx).isEmpty());

    Actualizacion a(cx);
    a.parteA();
    a.parteB(QStringLiteral("2.5.60"));
    const QStringList d = diferenciasDeEsquema(cx);
    // Nothing is missing but the five payroll columns the upgrade's incident
    // table lacks; columns it adds take its own fixed forms (integer,
    // NOT NULL), which may differ from a new database's.
    int faltantes = 0;
    for (const QString& linea : d) {
        if (linea.startsWith(QStringLiteral("Falta la columna Incidencias.")))
            ++faltantes;
        else
            EXPECT_TRUE(linea.startsWith(QStringLiteral("La columna "))) << linea.toStdString();
    }
    EXPECT_EQ(faltantes, 5);
    EXPECT_EQ(version(), QStringLiteral("2.5.60"));
    EXPECT_EQ(procedimientos(), static_cast<int>(nombresDeProcedimientos().size()));
    // NumTicket is no longer a small integer, and the Tickets index exists again.
    EXPECT_FALSE(a.esSmallint(QStringLiteral("Tickets"), QStringLiteral("NumTicket")));
    EXPECT_TRUE(a.existeIndice(QStringLiteral("ID_TICKETS")));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta = 'FXR'")), 1);
    // The data dictionary gets 6 rows back for Bitacora and the RecesoHora entry with its title
    // and alignment.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Diccionario Where Tabla = 'Bitacora'")), 6);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Diccionario Where Tabla = 'Empleados' And Campo = 'RecesoHora' "
                                    "And Titulo = 'Receso Hora' And Alineacion = 'C'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From TipoTicket")), 4);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From TipoChecada Where TipoChecada In (100, 101, 200, 201)")), 4);
    // CAPTURA was inserted with Nivel 0 before the upgrade, and these counts show the grants it
    // and NORMAL get on the new tables.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'CAPTURA' "
                                    "And Rdb$Relation_Name = 'BITACORA'")), 2);  // select and insert
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'NORMAL' "
                                    "And Rdb$Relation_Name = 'PROYECTOS'")), 5);  // ALL
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'PUBLIC' "
                                    "And Rdb$Relation_Name In ('BITACORA', 'PROYECTOS', 'V_GENERAL_DE_ASISTENCIA')")), 0);

    // Again: FXR is not added twice and nothing else moves.
    Actualizacion otra(cx);
    otra.parteA();
    EXPECT_EQ(otra.sentenciasEjecutadas(), 0);
    otra.parteB(QStringLiteral("2.5.60"));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta = 'FXR'")), 1);
    EXPECT_EQ(diferenciasDeEsquema(cx), d);
}

// The fixture's connection is closed before each chelvo-admin run and reopened afterwards to check
// the result.
TEST_F(Actualiza, chelvoAdminActualizarUnaVezYNadaLaSegunda)
{
    ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.58'"));
    ejecuta(QStringLiteral("Grant Normal To CAPTURA"));
    // Attendance the optimizer has never measured.
    ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado) Values (Gen_Id(NumAsistencia, 1), 1)"));
    // The attendance row just inserted must make the statistics stale before the command runs.
    ASSERT_FALSE(motivoParaRecalcularEstadisticas(cx).isEmpty());
    // The expected statistics line is built from the user index count taken before the command.
    const QString indices = QStringLiteral("Se recalcularon las estadísticas de %1 índices\n").arg(indicesDeUsuario());
    cx.cierra();
    auto [c1, s1, e1] = corre({"actualizar", ruta});
    EXPECT_EQ(c1, 0) << e1.toStdString();
    EXPECT_EQ(s1, QStringLiteral("Se actualizó a la versión 2.5.60\n") + indices);
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
    // A current database still gets an index it lacks, and measured.
    ejecuta(QStringLiteral("Drop Index ID_TipoDia"));
    cx.cierra();
    auto [c2, s2, e2] = corre({"actualizar", ruta});
    EXPECT_EQ(c2, 0);
    // Already at 2.5.60, the command still recreates the dropped index and recalculates statistics
    // for all user indexes.
    EXPECT_EQ(s2, QStringLiteral("La base de datos ya está en la versión 2.5.60\n") + indices);
    // A login that may not measure them only hears the version.
    auto [c3, s3, e3] = corre({"actualizar", ruta, "--usuario", "CAPTURA"});
    EXPECT_EQ(c3, 0) << e3.toStdString();
    EXPECT_EQ(s3, QStringLiteral("La base de datos ya está en la versión 2.5.60\n"));
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(version(), QStringLiteral("2.5.60"));
    EXPECT_TRUE(Actualizacion(cx).existeIndice(QStringLiteral("ID_TipoDia")));
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
}

// A view named Recesos blocks the table parteB has to create. Logging in as SYSDBA through the
// main window runs the upgrade, shows an access error, counts one failed attempt, and leaves the
// stored version at 2.5.58.
TEST_F(Actualiza, unaFallaDetieneLaParteBYNoCambiaLaVersion)
{
    ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.58'"));
    // Something in the way of a table the upgrade has to create.
    Actualizacion(cx).DropProcedimientos();
    ejecuta(QStringLiteral("Drop Table Recesos"));
    ejecuta(QStringLiteral("Create View Recesos (N) As Select 1 From Rdb$Database"));
    cx.cierra();

    QTemporaryDir carpeta;
    RegistroDeMensajes mensajes;
    TMainForm main;
    main.sesion().DirectorioPrograma = carpeta.path() + u'/';
    main.ActivarUsuario();
    TfrmPassword* p = main.ventanaDeAcceso();
    p->edUsuario()->setText(QStringLiteral("SYSDBA"));
    p->edBaseDeDatos()->setText(ruta);
    p->edServidor()->clear();
    p->Aceptar();
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error en el acceso al sistema \r\r")))
        << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(p->intentosFallidos(), 1);
    // The session's own connection is closed before the fixture reopens the file to read the
    // version.
    main.sesion().cx.cierra();
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(version(), QStringLiteral("2.5.58"));
}

// An old database holds the same punch twice: the upgrade folds each group
// into one row, makes the indexes unique and says how many rows went.
class ChecadasRepetidas : public Actualiza {
protected:
    // Plain indexes let the same punch be inserted more than once. Expected survivors: in
    // Checadas, 10 (referred to by the day), 13 (another instant), 21 (highest of 20 and 21) and
    // 30 (another employee). In ASChecadas, 7 (highest of 5, 6 and 7 for id 1) and 8.
    void SetUp() override
    {
        Actualiza::SetUp();
        // Old databases: the engine of their time, plain indexes.
        Actualizacion(cx).DropProcedimientos();
        for (const char* sql : {"Drop Index ID_Checadas", "Create Index ID_Checadas On Checadas (ClaveEmpleado, Fecha)",
                                "Drop Index ASID_Checadas", "Create Index ASID_Checadas On ASChecadas (ID, Fecha)"})
            ejecuta(QString::fromLatin1(sql));
        // Employee 1's day: the entry at 08:00 is filled (by punch 10, an
        // entry), the exit at 17:00 is not.
        ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Entrada, RegistroEntrada, "
                               "StatusEntrada, Salida, RegistroSalida, StatusSalida) Values (1, 1, '2026-03-02 08:00:00', "
                               "'2026-03-02 08:00:00', 'S', '2026-03-02 17:00:00', '2026-03-02 17:00:00', 'N')"));
        const struct {
            int num, empleado;
            const char* fecha;
            int tipo;
        } checadas[] = {
            {10, 1, "2026-03-02 08:00:00", 1},  // the one the day refers to
            {11, 1, "2026-03-02 08:00:00", 0}, {12, 1, "2026-03-02 08:00:00", 0},
            {13, 1, "2026-03-02 08:00:01", 0},  // another instant
            {20, 1, "2026-03-02 17:00:00", 3},  {21, 1, "2026-03-02 17:00:00", 3},  // no reference: the highest stays
            {30, 2, "2026-03-02 08:00:00", 1},  // another employee
        };
        for (const auto& c : checadas)
            ejecuta(QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada) "
                                   "Values (%1, %2, '%3', %4)").arg(c.num).arg(c.empleado).arg(QString::fromLatin1(c.fecha)).arg(c.tipo));
        for (const auto& [num, id] : {std::pair{5, 1}, std::pair{7, 1}, std::pair{6, 1}, std::pair{8, 2}})
            ejecuta(QStringLiteral("Insert Into ASChecadas (NumChecada, ID, Fecha) Values (%1, %2, '2026-03-02 08:00:00')")
                        .arg(num).arg(id));
        ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.58'"));
        // A snapshot of the attendance row, to show the merge leaves the day exactly as it was.
        asistencia = dia();
    }

    // Punch numbers of a table in ascending order, as strings, so survivors can be compared as one
    // list.
    QStringList numeros(const QString& tabla)
    {
        QStringList r;
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        for (const Fila& f : Consulta(tr, QStringLiteral("Select NumChecada From %1 Order By 1").arg(tabla)).filas())
            r << f[0].toString();
        return r;
    }

    // Every column of the first attendance row as text.
    QStringList dia()
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        QStringList r;
        const Fila f = Consulta(tr, QStringLiteral("Select * From Asistencia")).primera().value();
        for (int i = 0; i < f.size(); ++i)
            r << f[i].toString();
        return r;
    }

    // Counts how many of the two punch indexes are unique: 0 before the upgrade, 2 after.
    int unicos()
    {
        return cuenta(QStringLiteral("Select Count(*) From Rdb$Indices Where Rdb$Index_Name In ('ID_CHECADAS', "
                                     "'ASID_CHECADAS') And Rdb$Unique_Flag = 1"));
    }

    QStringList asistencia;
};

TEST_F(ChecadasRepetidas, laActualizacionLasFundeYHaceUnicosLosIndices)
{
    ASSERT_EQ(unicos(), 0);
    Actualizacion a(cx);
    a.parteB(QStringLiteral("2.5.60"));
    EXPECT_EQ(numeros(QStringLiteral("Checadas")), (QStringList{"10", "13", "21", "30"}));
    EXPECT_EQ(numeros(QStringLiteral("ASChecadas")), (QStringList{"7", "8"}));
    // 5 is the 3 rows removed from Checadas (11, 12 and 20) plus the 2 removed from ASChecadas (5
    // and 6).
    EXPECT_EQ(a.filasFusionadas(), 5);
    EXPECT_EQ(a.informe(), (QStringList{"Checadas duplicadas fusionadas en Checadas: 3",
                                        "Checadas duplicadas fusionadas en ASChecadas: 2"}));
    EXPECT_EQ(dia(), asistencia);
    EXPECT_EQ(unicos(), 2);
    EXPECT_EQ(diferenciasDeEsquema(cx), QStringList());
    // Once the index is unique, a repeat of employee 1 at 08:00 is refused.
    EXPECT_THROW(ejecuta(QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha) "
                                        "Values (40, 1, '2026-03-02 08:00:00')")),
                 ErrorBD);

    // Once more, as if the version were still older: nothing to fold.
    ejecuta(QStringLiteral("Update Empresa Set Version = '2.5.58'"));
    Actualizacion otra(cx);
    otra.parteB(QStringLiteral("2.5.60"));
    EXPECT_EQ(otra.filasFusionadas(), 0);
    EXPECT_EQ(otra.informe(), QStringList());
    EXPECT_EQ(numeros(QStringLiteral("Checadas")), (QStringList{"10", "13", "21", "30"}));
    EXPECT_EQ(numeros(QStringLiteral("ASChecadas")), (QStringList{"7", "8"}));
    EXPECT_EQ(unicos(), 2);
}

TEST_F(ChecadasRepetidas, chelvoAdminActualizarDiceCuantasFundio)
{
    cx.cierra();
    auto [c1, s1, e1] = corre({"actualizar", ruta});
    EXPECT_EQ(c1, 0) << e1.toStdString();
    // The merge counts print before the version line, followed by the statistics line.
    EXPECT_TRUE(s1.startsWith(QStringLiteral("Checadas duplicadas fusionadas en Checadas: 3\n"
                                             "Checadas duplicadas fusionadas en ASChecadas: 2\n"
                                             "Se actualizó a la versión 2.5.60\n"
                                             "Se recalcularon las estadísticas de ")))
        << s1.toStdString();
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(numeros(QStringLiteral("Checadas")), (QStringList{"10", "13", "21", "30"}));
    EXPECT_EQ(unicos(), 2);
}

// codigo picks the column type and n gives its size or default. Code 1 and the unlisted code 99
// both give a VarChar of n characters. Code 7 gives Decimal(12,4) whatever n is. Codes 9, 10 and
// 36 default to 'Now'. Code 16 gives a Blob with no default or NOT NULL.
TEST(Actualizacion, columnasPorCodigo)
{
    const std::tuple<int, int, const char*> casos[] = {
        {20, 1, " VarChar(20) Default '' NOT NULL"}, {5, 99, " VarChar(5) Default '' NOT NULL"},
        {1, 2, " smallint Default 1 NOT NULL"},       {15, 3, " integer Default 15 NOT NULL"},
        {9, 7, " Decimal(12,4) Default 0 NOT NULL"},   {0, 9, " Date Default 'Now' NOT NULL"},
        {0, 10, " Time Default 'Now' NOT NULL"},       {0, 36, " timestamp Default 'Now' NOT NULL"},
        {0, 16, " Blob"}};
    for (const auto& [n, codigo, texto] : casos)
        EXPECT_EQ(columnaDeCodigo(n, codigo), QString::fromLatin1(texto)) << codigo;
}

} // namespace
