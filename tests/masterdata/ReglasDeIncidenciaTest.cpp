/*
 * Tests the incident rule check against a test company database. It covers the fortnight and week
 * helpers, the filter that decides which stored rule SQL may run, the per-period and consecutive
 * limits, the allowed weekdays and the five custom rules. The Reglas fixture writes catalogue row
 * 5 and applied incidents through small helpers, and checa calls EvaluaReglasIncidencia on the
 * same connection, so each case sees exactly what the helpers wrote. Cases that share one database
 * call limpia first. The last test goes through the window context to see the message box it
 * raises.
 */
#include "db/Consulta.h"
#include "engine/Fixtura.h"
#include "masterdata/Catalogos.h"
#include "masterdata/ReglasDeIncidencia.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace fixtura;

// The catalogue key and employee the helpers default to. SetUp also inserts incidence 6 and
// employee 2, so tests can add records that must not count.
constexpr int kIncidencia = 5;
constexpr int kEmpleado = 1;

QDate d(int anio, int mes, int dia)
{
    return QDate(anio, mes, dia);
}

class Reglas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta) "
                                   "Values (5, 'Permiso', 'PER')"));
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta) "
                                   "Values (6, 'Otra', 'OTR')"));
        empleado(cx, {.clave = kEmpleado});
        empleado(cx, {.clave = 2});
    }

    // Sets columns of incidence 5 from a raw SET fragment such as "MaxMensual = 2"; params bind
    // any placeholders the fragment contains.
    void fija(const QString& asignacion, Parametros params = {})
    {
        ejecuta(cx, QStringLiteral("Update CatalogoIncidencias Set %1 Where ClaveIncidencia = 5").arg(asignacion), params);
    }

    // Stores rule text n through a bound parameter, so quotes inside the SQL under test need no
    // escaping. It commits before checa reads it.
    void regla(int n, const QString& sql)
    {
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Update CatalogoIncidencias Set SQLRegla%1 = :Sql Where ClaveIncidencia = 5").arg(n));
        q.param(QStringLiteral("Sql"), sql).ejecuta();
        tr.commit();
    }

    // Records an applied incidence on fecha. With the defaults it counts toward the limits of the
    // incidence and employee under test.
    void aplicada(const QDate& fecha, int empleado = kEmpleado, int incidencia = kIncidencia)
    {
        ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                                   "Values (:I, :E, :F)"),
                {{"I", incidencia}, {"E", empleado}, {"F", fecha}});
    }

    ResultadoDeReglas checa(const QDate& fecha, int incidencia = kIncidencia, int empleado = kEmpleado)
    {
        return EvaluaReglasIncidencia(cx, incidencia, empleado, fecha);
    }

    // Returns incidence 5 to no limits, every weekday allowed and no rules, and empties
    // Incidencias. A limit of 0 means unlimited, as the "límite cero" case shows.
    void limpia()
    {
        ejecuta(cx, QStringLiteral("Delete From Incidencias"));
        fija(QStringLiteral("MaxAnual = 0, MaxMensual = 0, MaxQuincenal = 0, MaxSemanal = 0, MaxConsecutivos = 0, "
                            "AplicaLunes = 1, AplicaMartes = 1, AplicaMiercoles = 1, AplicaJueves = 1, "
                            "AplicaViernes = 1, AplicaSabado = 1, AplicaDomingo = 1, SQLRegla1 = Null, "
                            "SQLRegla2 = Null, SQLRegla3 = Null, SQLRegla4 = Null, SQLRegla5 = Null"));
    }
};

TEST(IntervalosDeReglas, quincenaYSemana)
{
    struct Caso {
        QDate fecha, quincenaDesde, quincenaHasta, lunes;
    };
    // Fortnights run from the 1st to the 15th and from the 16th to month end, so February 2026
    // ends on the 28th and February 2024 on the leap 29th. Weeks run Monday to Sunday.
    const Caso casos[] = {
        {d(2026, 5, 1), d(2026, 5, 1), d(2026, 5, 15), d(2026, 4, 27)},
        {d(2026, 5, 15), d(2026, 5, 1), d(2026, 5, 15), d(2026, 5, 11)},
        {d(2026, 5, 16), d(2026, 5, 16), d(2026, 5, 31), d(2026, 5, 11)},
        {d(2026, 2, 28), d(2026, 2, 16), d(2026, 2, 28), d(2026, 2, 23)},
        {d(2024, 2, 29), d(2024, 2, 16), d(2024, 2, 29), d(2024, 2, 26)},
        {d(2026, 5, 17), d(2026, 5, 16), d(2026, 5, 31), d(2026, 5, 11)},  // a Sunday closes its week
        {d(2026, 5, 18), d(2026, 5, 16), d(2026, 5, 31), d(2026, 5, 18)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(quincenaDe(c.fecha).desde, c.quincenaDesde);
        EXPECT_EQ(quincenaDe(c.fecha).hasta, c.quincenaHasta);
        EXPECT_EQ(semanaDe(c.fecha).desde, c.lunes);
        EXPECT_EQ(semanaDe(c.fecha).hasta, c.lunes.addDays(6));
    }
}

TEST(IntervalosDeReglas, nombreDelDiaEnMinusculas)
{
    // The day name is lower case both inside the message and on its own.
    EXPECT_EQ(MensajeDiaNoPermitido(d(2026, 5, 17)), QStringLiteral("¡El día domingo no se puede aplicar esta incidencia!"));
    EXPECT_EQ(nombreDelDia(d(2026, 5, 13)), QStringLiteral("miércoles"));
    EXPECT_EQ(nombreDelDia(d(2026, 5, 16)), QStringLiteral("sábado"));
    EXPECT_EQ(nombreDelDia(d(2026, 5, 18)), QStringLiteral("lunes"));
}

TEST(ConsultaDeRegla, soloUnaConsultaQueLee)
{
    struct Caso {
        const char* texto;
        const char* enviada;  // null: refused
    };
    // A refused text returns empty. An accepted one comes back with only its final semicolon and
    // what follows cut; leading and inner whitespace and comments stay. A semicolon inside a
    // literal or after -- does not count as a second statement.
    const Caso casos[] = {
        {"Select 'V' As Valor From Rdb$Database", "Select 'V' As Valor From Rdb$Database"},
        {"  select 'V' as Valor from rdb$database ;  \n", "  select 'V' as Valor from rdb$database "},
        {"/* regla */ -- comentario\nSelect 'V' As Valor From Rdb$Database", "/* regla */ -- comentario\nSelect 'V' As Valor From Rdb$Database"},
        {"With R As (Select 'V' As Valor From Rdb$Database) Select Valor From R",
         "With R As (Select 'V' As Valor From Rdb$Database) Select Valor From R"},
        {"Select ';' As Valor From Rdb$Database -- ; no cuenta", "Select ';' As Valor From Rdb$Database -- ; no cuenta"},
        // The plain word test, also inside longer names and literals.
        {"Select 'V' As Valor, 0 As Deleted_Count From Rdb$Database", nullptr},
        {"Select 'V' As Valor, Current_Date As FechaCreated From Rdb$Database", nullptr},
        {"Select 'inserta' As Valor From Rdb$Database", nullptr},
        {"select into x from y", nullptr},
        // One statement that begins with SELECT or WITH.
        {"Execute Block Returns (Valor Char(1)) As Begin Valor = 'V'; Suspend; End", nullptr},
        {"Drop Table Empleados", nullptr},
        {"Alter Table Empleados Drop Nombre", nullptr},
        {"Grant All On Empleados To Public", nullptr},
        {"Execute Procedure P_INIT_DIA(1, 5)", nullptr},
        {"Select 'V' As Valor From Rdb$Database; Drop Table Empleados", nullptr},
        {"-- Select\nDrop Table Empleados", nullptr},
        {"", nullptr},
        // Sequences move even in a read-only transaction.
        {"Select Gen_Id(NumBitacora, 1) As Valor From Rdb$Database", nullptr},
        {"Select Next  Value\nFor NumBitacora As Valor From Rdb$Database", nullptr},
        {"Select Next /* x */ Value For NumBitacora As Valor From Rdb$Database", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString r = consultaDeReglaPermitida(QString::fromUtf8(c.texto));
        if (c.enviada)
            EXPECT_EQ(r, QString::fromUtf8(c.enviada));
        else
            EXPECT_TRUE(r.isEmpty()) << r.toStdString();
    }
}

// Each case resets the catalogue, sets one limit, inserts the earlier incidents and checks the new
// date. A refusal must carry exactly that limit's message.
TEST_F(Reglas, limitesPorPeriodo)
{
    struct Caso {
        const char* nombre;
        const char* limite;
        std::vector<QDate> previas;
        QDate fecha;
        const QString* mensaje;  // null: passes
    };
    const QString& mensual = kReglaMensual;
    // Sunday 5/17 and Monday 5/18 are in different weeks, while 2025-12-29 and 2026-01-04 share
    // one. The year limit also counts a later record in the same year. When both limits are full
    // the annual message wins. With MaxConsecutivos = 3, a fourth day in a row passes and a fifth
    // is refused; a gap on 5/2 cuts the run.
    const Caso casos[] = {
        {"tercera de mayo", "MaxMensual = 2", {d(2026, 5, 4), d(2026, 5, 20)}, d(2026, 5, 28), &mensual},
        {"junio", "MaxMensual = 2", {d(2026, 5, 4), d(2026, 5, 20)}, d(2026, 6, 1), nullptr},
        {"segunda de mayo", "MaxMensual = 2", {d(2026, 5, 4)}, d(2026, 5, 28), nullptr},
        {"mismo mes de otro año", "MaxMensual = 1", {d(2025, 5, 4)}, d(2026, 5, 28), nullptr},
        {"día 30 tras el 16", "MaxQuincenal = 1", {d(2026, 5, 16)}, d(2026, 5, 30), &kReglaQuincenal},
        {"día 15 tras el 16", "MaxQuincenal = 1", {d(2026, 5, 16)}, d(2026, 5, 15), nullptr},
        {"día 1 tras el 15", "MaxQuincenal = 1", {d(2026, 5, 15)}, d(2026, 5, 1), &kReglaQuincenal},
        {"último de febrero", "MaxQuincenal = 1", {d(2026, 2, 16)}, d(2026, 2, 28), &kReglaQuincenal},
        {"lunes tras domingo", "MaxSemanal = 1", {d(2026, 5, 17)}, d(2026, 5, 18), nullptr},
        {"domingo tras lunes", "MaxSemanal = 1", {d(2026, 5, 11)}, d(2026, 5, 17), &kReglaSemanal},
        {"semana entre años", "MaxSemanal = 1", {d(2025, 12, 29)}, d(2026, 1, 4), &kReglaSemanal},
        {"año siguiente", "MaxAnual = 1", {d(2025, 12, 31)}, d(2026, 1, 1), nullptr},
        {"mismo año", "MaxAnual = 1", {d(2025, 12, 31)}, d(2025, 1, 1), &kReglaAnual},
        {"anual antes que mensual", "MaxAnual = 1, MaxMensual = 1", {d(2026, 5, 4)}, d(2026, 5, 5), &kReglaAnual},
        {"cuarto día seguido", "MaxConsecutivos = 3", {d(2026, 5, 1), d(2026, 5, 2), d(2026, 5, 3)}, d(2026, 5, 4), nullptr},
        {"quinto día seguido", "MaxConsecutivos = 3", {d(2026, 5, 1), d(2026, 5, 2), d(2026, 5, 3), d(2026, 5, 4)},
         d(2026, 5, 5), &kReglaConsecutivos},
        {"hueco en la racha", "MaxConsecutivos = 3", {d(2026, 5, 1), d(2026, 5, 3), d(2026, 5, 4)}, d(2026, 5, 5), nullptr},
        {"dos el mismo día no son racha", "MaxConsecutivos = 1", {d(2026, 5, 3), d(2026, 5, 3)}, d(2026, 5, 5), nullptr},
        {"límite cero", "MaxAnual = 0, MaxMensual = 0", {d(2026, 5, 4), d(2026, 5, 5)}, d(2026, 5, 6), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        fija(QString::fromUtf8(c.limite));
        for (const QDate& f : c.previas)
            aplicada(f);
        const ResultadoDeReglas r = checa(c.fecha);
        // aplica must be true exactly when no message is expected.
        EXPECT_EQ(r.aplica, c.mensaje == nullptr);
        EXPECT_EQ(r.mensaje, c.mensaje ? *c.mensaje : QString());
    }
}

TEST_F(Reglas, soloCuentaLaMismaIncidenciaYEmpleado)
{
    // Only the same incidence and employee count. The records for employee 2 and for incidence 6
    // leave room for employee 1 until the third insert fills May. Employee 2 is also full from the
    // first insert.
    fija(QStringLiteral("MaxMensual = 1"));
    aplicada(d(2026, 5, 4), 2);
    aplicada(d(2026, 5, 4), kEmpleado, 6);
    EXPECT_TRUE(checa(d(2026, 5, 5)).aplica);
    aplicada(d(2026, 5, 4));
    EXPECT_FALSE(checa(d(2026, 5, 5)).aplica);
    EXPECT_FALSE(checa(d(2026, 5, 5), kIncidencia, 2).aplica);
}

TEST_F(Reglas, diasPermitidos)
{
    // Sunday and Wednesday are blocked; Monday and Saturday stay allowed.
    fija(QStringLiteral("AplicaDomingo = 0, AplicaMiercoles = 0"));
    const ResultadoDeReglas domingo = checa(d(2026, 5, 17));
    EXPECT_FALSE(domingo.aplica);
    EXPECT_EQ(domingo.mensaje, QStringLiteral("¡El día domingo no se puede aplicar esta incidencia!"));
    EXPECT_EQ(checa(d(2026, 5, 13)).mensaje, QStringLiteral("¡El día miércoles no se puede aplicar esta incidencia!"));
    EXPECT_TRUE(checa(d(2026, 5, 18)).aplica);
    EXPECT_TRUE(checa(d(2026, 5, 16)).aplica);
}

TEST_F(Reglas, clavesSinRegistro)
{
    // A key of 0 for the incidence or the employee refuses with no message. An unregistered
    // non-zero incidence gets its own message.
    EXPECT_FALSE(checa(d(2026, 5, 18), 0).aplica);
    EXPECT_TRUE(checa(d(2026, 5, 18), 0).mensaje.isEmpty());
    EXPECT_FALSE(checa(d(2026, 5, 18), kIncidencia, 0).aplica);
    EXPECT_TRUE(checa(d(2026, 5, 18), kIncidencia, 0).mensaje.isEmpty());
    const ResultadoDeReglas r = checa(d(2026, 5, 18), 99);
    EXPECT_FALSE(r.aplica);
    EXPECT_EQ(r.mensaje, QStringLiteral("La clave de incidencia 99 no ha sido registrada"));
}

TEST_F(Reglas, reglasPropias)
{
    // A rule passes only when its last row has Valor equal to upper-case 'V'. No rows, another
    // value or lower case refuse silently. A text the filter refuses returns
    // MensajeComandoNoPermitido built from the stored SQL. The rule may use any subset of
    // :ClaveIncidencia, :ClaveEmpleado and :Fecha.
    struct Caso {
        const char* nombre;
        const char* sql;
        bool aplica;
        bool conMensaje;
    };
    const Caso casos[] = {
        {"V pasa", "Select 'V' As Valor From Rdb$Database", true, false},
        {"otro valor", "Select 'F' As Valor From Rdb$Database", false, false},
        {"v minúscula", "Select 'v' As Valor From Rdb$Database", false, false},
        {"sin renglones", "Select 'V' As Valor From Rdb$Database Where 1 = 0", false, false},
        {"cuenta el último renglón",
         "Select X As Valor From (Select 1 As N, 'F' As X From Rdb$Database Union All Select 2, 'V' From Rdb$Database) "
         "Order By N",
         true, false},
        {"último renglón F",
         "Select X As Valor From (Select 1 As N, 'F' As X From Rdb$Database Union All Select 2, 'V' From Rdb$Database) "
         "Order By N Desc",
         false, false},
        {"parámetros",
         "Select Iif(:ClaveIncidencia = 5 And :ClaveEmpleado = 1 And :Fecha = Date '2026-05-18', 'V', 'F') As Valor "
         "From Rdb$Database",
         true, false},
        {"un solo parámetro", "Select Iif(:Fecha = Date '2026-05-18', 'V', 'F') As Valor From Rdb$Database", true, false},
        {"con punto y coma", "Select 'V' As Valor From Rdb$Database;", true, false},
        {"deleted en un nombre", "Select 'V' As Valor, 0 As Deleted_Count From Rdb$Database", false, true},
        {"created en un nombre", "Select 'V' As Valor, Current_Date As FechaCreated From Rdb$Database", false, true},
        {"execute block", "Execute Block Returns (Valor Char(1)) As Begin Valor = 'V'; Suspend; End", false, true},
        {"dos sentencias", "Select 'V' As Valor From Rdb$Database; Drop Table Empleados", false, true},
        {"select for update", "Select 'V' As Valor From Rdb$Database For Update", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        // Only rule 1 is set; limpia has cleared the other four.
        regla(1, QString::fromUtf8(c.sql));
        const ResultadoDeReglas r = checa(d(2026, 5, 18));
        EXPECT_EQ(r.aplica, c.aplica);
        EXPECT_EQ(r.mensaje, c.conMensaje ? MensajeComandoNoPermitido(QString::fromUtf8(c.sql)) : QString());
    }
}

TEST_F(Reglas, lasCincoReglasEnOrden)
{
    // A blank rule is skipped. Rules 2 and 5 both run, and rule 5 refusing on its own is enough.
    regla(1, QStringLiteral("   "));
    regla(2, QStringLiteral("Select 'V' As Valor From Rdb$Database"));
    EXPECT_TRUE(checa(d(2026, 5, 18)).aplica);
    regla(5, QStringLiteral("Select 'F' As Valor From Rdb$Database"));
    EXPECT_FALSE(checa(d(2026, 5, 18)).aplica);
    // A refusing rule ends the check: the broken one after it never runs.
    regla(3, QStringLiteral("Select 'F' As Valor From Rdb$Database"));
    regla(4, QStringLiteral("Select 1 As Otra From Rdb$Database"));
    EXPECT_FALSE(checa(d(2026, 5, 18)).aplica);
    // The weekday refuses before any rule runs.
    fija(QStringLiteral("AplicaLunes = 0"));
    EXPECT_EQ(checa(d(2026, 5, 18)).mensaje, MensajeDiaNoPermitido(d(2026, 5, 18)));
}

TEST_F(Reglas, unaReglaNoEscribe)
{
    // Gives employee 1 a calendar, then stores a rule selecting from P_INIT_DIA. The check must
    // refuse it with the command message and leave the NumAsistencia generator, the Asistencia
    // table and the employee's pointer as they were.
    calendario(cx, 1);
    ejecuta(cx, QStringLiteral("Update Empleados Set ClaveCalendario = 1 Where ClaveEmpleado = 1"));
    const QString sql = QStringLiteral("Select DiasAgregados As Valor From P_INIT_DIA(:ClaveEmpleado, 5)");
    regla(1, sql);
    const Puntero antes = puntero(cx, kEmpleado);
    const int generador = cuenta(cx, QStringLiteral("Select Gen_Id(NumAsistencia, 0) From Rdb$Database"));
    const ResultadoDeReglas r = checa(d(2026, 5, 18));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Gen_Id(NumAsistencia, 0) From Rdb$Database")), generador);
    EXPECT_FALSE(r.aplica);
    EXPECT_EQ(r.mensaje, MensajeComandoNoPermitido(sql));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia")), 0);
    EXPECT_EQ(puntero(cx, kEmpleado).fecha, antes.fecha);
}

TEST_F(Reglas, unaReglaNoMueveSecuencias)
{
    // Reads NumBitacora without moving it, with a step of 0. Both a Gen_Id step and Next Value For
    // must be refused, and the value must stay the same.
    const auto valor = [this] {
        return cuenta(cx, QStringLiteral("Select Gen_Id(NumBitacora, 0) From Rdb$Database"));
    };
    const int antes = valor();
    for (const char* sql : {"Select Gen_Id(NumBitacora, 1) As Valor From Rdb$Database",
                            "Select Next Value For NumBitacora As Valor From Rdb$Database"}) {
        SCOPED_TRACE(sql);
        regla(1, QString::fromUtf8(sql));
        const ResultadoDeReglas r = checa(d(2026, 5, 18));
        EXPECT_FALSE(r.aplica);
        EXPECT_EQ(r.mensaje, MensajeComandoNoPermitido(QString::fromUtf8(sql)));
    }
    EXPECT_EQ(valor(), antes);
}

TEST_F(Reglas, erroresDeLaBaseLlegaAlQueLlama)
{
    // A missing Valor column, a syntax error and an unknown table are not refusals: each throws
    // ErrorBD to the caller.
    for (const char* sql : {"Select 1 As Otra From Rdb$Database", "Select 'V' As Valor Frm Rdb$Database",
                            "Select 'V' As Valor From TablaQueNoExiste"}) {
        SCOPED_TRACE(sql);
        regla(1, QString::fromUtf8(sql));
        EXPECT_THROW(checa(d(2026, 5, 18)), ErrorBD);
    }
}

// The windows reach the check through their context and see its message.
TEST_F(Reglas, porElContextoDeLaVentana)
{
    // The context shows a refusal as a message with one Aceptar button and returns false. Employee
    // 0 refuses with no message, and database errors still throw.
    registraVentanasDeCatalogos();
    ContextoDePrueba ctx(ruta);
    RegistroDeMensajes mensajes;
    fija(QStringLiteral("AplicaDomingo = 0"));
    EXPECT_FALSE(ctx.ChecaReglasIncidencia(kIncidencia, kEmpleado, d(2026, 5, 17)));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.ultimo().texto, MensajeDiaNoPermitido(d(2026, 5, 17)));
    EXPECT_EQ(mensajes.ultimo().botones, QStringList{QStringLiteral("Aceptar")});
    mensajes.limpia();
    EXPECT_TRUE(ctx.ChecaReglasIncidencia(kIncidencia, kEmpleado, d(2026, 5, 18)));
    EXPECT_FALSE(ctx.ChecaReglasIncidencia(kIncidencia, 0, d(2026, 5, 18)));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    regla(1, QStringLiteral("Select 1 As Otra From Rdb$Database"));
    EXPECT_THROW(ctx.ChecaReglasIncidencia(kIncidencia, kEmpleado, d(2026, 5, 18)), ErrorBD);
}

} // namespace
