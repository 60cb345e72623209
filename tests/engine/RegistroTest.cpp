// Punch registration (P_REGISTRA_ASISTENCIA, P_R_ASISTENCIA,
// P_GUARDA_CHECADA, P_AVISO), called as the client and the terminal service
// call it. The classification itself is tested apart: here a punch at
// 07:55 on a working day of an 08:00 schedule is an on-time entry.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// This is the pointer date given to employees. kChecada falls on the next day at 07:55:12, which
// is the on-time entry the file's header describes.
const QDate kLunes(2025, 3, 3);
const QDateTime kChecada = instante(kLunes.addDays(1), QTime(7, 55, 12));

// These fields follow the eight output columns of P_REGISTRA_ASISTENCIA. nombre stays a Valor so a
// null result can be told apart from an empty string.
struct Respuesta {
    QDateTime hora;
    Valor nombre;
    int mensaje;
    int cambiosAEmpleados;
    int nuevosMonitores;
    int retardos;
    int minutos;
    QString aviso;
};

class Registro : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Calendar 1 is prepared for every test, and employees use it unless a test names another
        // calendar.
        calendario(cx, 1);
    }

    // The station argument is fixed at 7, which is why stored punches are expected with Estacion
    // 7. The monitor instant is always empty, and the last-event instant is empty unless given.
    // una expects the call to return exactly one row, which is then read by column name.
    Respuesta registra(int empleado, const QDateTime& hora, int origen = 1, int numChecada = 0,
                       const QDateTime& ultimoEvento = instanteVacio())
    {
        const Fila f = una(cx,
                           QStringLiteral("Select * From P_REGISTRA_ASISTENCIA(:Empleado, :Hora, :Ultimo, :Monitor, "
                                          ":Origen, 7, :Num)"),
                           {{"Empleado", empleado},
                            {"Hora", hora},
                            {"Ultimo", ultimoEvento},
                            {"Monitor", instanteVacio()},
                            {"Origen", origen},
                            {"Num", numChecada}});
        return {f["HORA"].toDateTime(),        f["NOMBRE"],           f["MENSAJE"].toInt(),
                f["CAMBIOSAEMPLEADOS"].toInt(), f["NUEVOSMONITORES"].toInt(), f["RETARDOS"].toInt(),
                f["MINUTOS"].toInt(),          f["AVISO"].toString()};
    }

    std::vector<Fila> checadas()
    {
        // Ordering by NumChecada makes index 0 the first punch stored.
        return filas(cx, QStringLiteral("Select NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion "
                                        "From Checadas Order By NumChecada"));
    }

    int asistencias() { return cuenta(cx, QStringLiteral("Select Count(*) From Asistencia")); }

    // As the tests use it, ambito 0 targets one employee, 1 a department and 2 everyone. The
    // default validity runs seven days from kLunes, which covers kChecada.
    void mensaje(int num, int ambito, const QString& texto, int empleado = 0, int departamento = 0,
                 const QDate& desde = kLunes, const QDate& hasta = kLunes.addDays(6))
    {
        ejecuta(cx,
                QStringLiteral("Insert Into Mensajes (NumMensaje, FechaINI, FechaFIN, TextoMensaje, Ambito, "
                               "  ClaveEmpleado, ClaveDepartamento) "
                               "Values (:Num, :Desde, :Hasta, :Texto, :Ambito, :Empleado, :Depto)"),
                {{"Num", num},
                 {"Desde", desde},
                 {"Hasta", hasta},
                 {"Texto", texto},
                 {"Ambito", ambito},
                 {"Empleado", empleado},
                 {"Depto", departamento}});
    }
};

TEST_F(Registro, elOrigenDecideLaHoraYSeGuarda)
{
    struct Caso {
        int origen;
        bool horaDelServidor;
        int origenGuardado;
    } casos[] = {
        {0, true, 0},   // a live clock punch takes the server's clock
        {1, false, 1},  // manual keeps its time
        {2, false, 0},  // the terminal service's clock punch is stored as a clock punch
        {10, false, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        // Every case registers employee 1 again, so the tables are cleared to keep exactly one
        // stored punch per case.
        ejecuta(cx, QStringLiteral("Delete From Checadas"));
        ejecuta(cx, QStringLiteral("Delete From Empleados"));
        ejecuta(cx, QStringLiteral("Delete From Asistencia"));
        empleado(cx, {.puntero = kLunes});

        const Respuesta r = registra(1, kChecada, c.origen);
        EXPECT_EQ(r.nombre.toString(), QStringLiteral("Ana López Ruiz"));
        const std::vector<Fila> ch = checadas();
        ASSERT_EQ(ch.size(), 1u);
        // Origin 0 stores the server's time, which is the HORA returned. Every other origin stores
        // the instant that was passed in.
        EXPECT_EQ(ch[0]["Fecha"].toDateTime(), c.horaDelServidor ? r.hora : kChecada);
        EXPECT_EQ(ch[0]["Origen"].toInt(), c.origenGuardado);
        EXPECT_EQ(ch[0]["Estacion"].toInt(), 7);
        // The message and type are checked only when the stored instant is the fixed kChecada,
        // since the server's time could fall anywhere in the schedule.
        if (!c.horaDelServidor) {
            EXPECT_EQ(r.mensaje, 7);
            EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 1);
        }
    }
}

TEST_F(Registro, unaChecadaSeGuardaUnaSolaVezConSuUltimoTipo)
{
    empleado(cx, {.puntero = kLunes});
    registra(1, kChecada);
    // Registering the same instant a second time must not insert a second row.
    registra(1, kChecada);
    ASSERT_EQ(checadas().size(), 1u);

    auto guarda = [&](int tipo, int num) {
        ejecuta(cx, QStringLiteral("Execute Procedure P_GUARDA_CHECADA 1, :Hora, :Tipo, 1, 0, :Num"),
                {{"Hora", kChecada}, {"Tipo", tipo}, {"Num", num}});
    };
    // With number 0, a second save at the same instant updates the existing row. The type from the
    // last call, 1, is the one that remains.
    guarda(3, 0);
    guarda(1, 0);
    std::vector<Fila> ch = checadas();
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 1);

    // Registering a stored punch again by its number changes its type and
    // never inserts, whatever instant comes with it.
    const int num = ch[0]["NumChecada"].toInt();
    // Saving by the stored number changes only the type to 4. The instant passed, 60 seconds
    // later, is ignored, and the stored Fecha stays kChecada.
    ejecuta(cx, QStringLiteral("Execute Procedure P_GUARDA_CHECADA 1, :Hora, 4, 1, 0, :Num"),
            {{"Hora", kChecada.addSecs(60)}, {"Num", num}});
    // A number with no stored punch, together with the stored instant, leaves both the row count
    // and the type 4 unchanged.
    guarda(2, num + 100);
    ch = checadas();
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 4);
    EXPECT_EQ(ch[0]["Fecha"].toDateTime(), kChecada);

    // A stale clock punch registered again by number keeps its own instant:
    // it is the entry already recorded, so it keeps the entry type.
    const Respuesta r = registra(1, kChecada, 0, num);
    EXPECT_EQ(r.mensaje, 9);
    ch = checadas();
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 1);
}

TEST_F(Registro, empleadoDesconocido)
{
    empleado(cx, {.puntero = kLunes});
    // Employee 9 was never created, so nothing is written to Checadas or Asistencia and MENSAJE is
    // 0.
    const Respuesta r = registra(9, kChecada);
    EXPECT_EQ(r.nombre.toString(), QStringLiteral("Desconocido"));
    EXPECT_EQ(r.aviso, QStringLiteral("El empleado 9 no ha sido registrado"));
    EXPECT_EQ(r.mensaje, 0);
    EXPECT_TRUE(checadas().empty());
    EXPECT_EQ(asistencias(), 0);
}

TEST_F(Registro, sinLaFilaDeLaEmpresaNoSeGuardaNada)
{
    empleado(cx, {.puntero = kLunes});
    // Changing the company key away from the fixture's value and deleting the company row both
    // give the same notice, and nothing is stored.
    for (const char* sql : {"Update Empresa Set ClaveEmpresa = 2", "Delete From Empresa"}) {
        SCOPED_TRACE(sql);
        ejecuta(cx, QString::fromLatin1(sql));
        const Respuesta r = registra(1, kChecada);
        EXPECT_EQ(r.aviso, QStringLiteral("Error: La tabla Empresa ha sido modificada, consulte al administrador"));
        EXPECT_EQ(r.mensaje, 0);
        EXPECT_TRUE(checadas().empty());
        EXPECT_EQ(asistencias(), 0);
    }
}

TEST_F(Registro, empleadoDadoDeBaja)
{
    // Status 1 and status 2 are checked with the same expectations, MENSAJE 1 and a stored punch
    // of type 0. The rows from initDia must come back unchanged, compared field by field.
    for (int status : {1, 2}) {
        SCOPED_TRACE(status);
        ejecuta(cx, QStringLiteral("Delete From Checadas"));
        ejecuta(cx, QStringLiteral("Delete From Asistencia"));
        ejecuta(cx, QStringLiteral("Delete From Empleados"));
        empleado(cx, {.puntero = kLunes, .status = status});
        initDia(cx, 1, 3);
        const std::vector<Fila> antes = filas(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));

        const Respuesta r = registra(1, kChecada);
        EXPECT_EQ(r.mensaje, 1);
        EXPECT_EQ(r.nombre.toString(), QStringLiteral("Ana López Ruiz"));
        const std::vector<Fila> ch = checadas();
        ASSERT_EQ(ch.size(), 1u);
        EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 0);
        // Neither classified nor generated ahead.
        const std::vector<Fila> despues = filas(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
        ASSERT_EQ(despues.size(), antes.size());
        for (size_t i = 0; i < antes.size(); ++i)
            EXPECT_EQ(despues[i].valores(), antes[i].valores());
    }
}

TEST_F(Registro, horarioMalDefinido)
{
    struct Caso {
        int calendario;
        int horarioAbierto;
        int control;
    } casos[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.calendario << "/" << c.horarioAbierto << "/" << c.control);
        ejecuta(cx, QStringLiteral("Delete From Checadas"));
        ejecuta(cx, QStringLiteral("Delete From Empleados"));
        empleado(cx, {.calendario = c.calendario, .puntero = kLunes, .horarioAbierto = c.horarioAbierto,
                      .controlDeAsistencia = c.control});
        mensaje(1, 2, QStringLiteral("Inventario el viernes"));
        const Respuesta r = registra(1, kChecada);
        EXPECT_EQ(r.aviso, QStringLiteral("Error en la definicion del horario"));
        EXPECT_EQ(r.mensaje, 0);
        const std::vector<Fila> ch = checadas();
        ASSERT_EQ(ch.size(), 1u);
        EXPECT_EQ(ch[0]["TipoChecada"].toInt(), 0);
        ejecuta(cx, QStringLiteral("Delete From Mensajes"));
    }
}

TEST_F(Registro, calendarioSinDetalleNoGuardaLaChecada)
{
    // Calendar 2 has a master row but no detail rows. The name is still returned, but no punch is
    // stored.
    maestro(cx, 2);
    empleado(cx, {.calendario = 2, .puntero = kLunes});
    mensaje(1, 2, QStringLiteral("Inventario el viernes"));
    const Respuesta r = registra(1, kChecada);
    EXPECT_EQ(r.aviso, QStringLiteral("El calendario 2 no esta definido"));
    EXPECT_EQ(r.mensaje, 0);
    EXPECT_EQ(r.nombre.toString(), QStringLiteral("Ana López Ruiz"));
    EXPECT_TRUE(checadas().empty());
}

TEST_F(Registro, avisosEnOrdenPersonalDepartamentoGeneral)
{
    empleado(cx, {.puntero = kLunes, .departamento = 3});
    empleado(cx, {.clave = 2, .puntero = kLunes, .departamento = 4});
    mensaje(1, 2, QStringLiteral("Primero general"));
    mensaje(2, 1, QStringLiteral("Departamento"), 0, 3);
    mensaje(3, 0, QStringLiteral("Personal"), 1);
    mensaje(4, 2, QStringLiteral("Segundo general"));
    // None of these is for employee 1 on that date.
    mensaje(5, 0, QStringLiteral("De otro"), 2);
    mensaje(6, 1, QStringLiteral("Otro departamento"), 0, 4);
    // This notice ends on kLunes, the day before the punch, so it is excluded.
    mensaje(7, 2, QStringLiteral("Vencido"), 0, 0, kLunes.addDays(-7), kLunes);

    // The generation made at this punch brings no notice of its own.
    const Respuesta r = registra(1, kChecada);
    // Notices are ordered personal, then department, then general, with general ones in NumMensaje
    // order. Each is prefixed by a space, so the result starts with a blank.
    EXPECT_EQ(r.aviso, QStringLiteral(" Personal Departamento Primero general Segundo general"));
    EXPECT_GT(asistencias(), 0);
    EXPECT_EQ(registra(2, kChecada).aviso, QStringLiteral(" De otro Otro departamento Primero general Segundo general"));
    // For an employee who does not exist, P_AVISO yields no text.
    EXPECT_EQ(una(cx, QStringLiteral("Select AVISO From P_AVISO(9, :Hora)"), {{"Hora", kChecada}})[0].toString(),
              QString());
}

TEST_F(Registro, unAvisoLargoSeCortaYNoDetieneLaChecada)
{
    empleado(cx, {.puntero = kLunes});
    for (int i = 1; i <= 3; ++i)
        mensaje(i, 2, QString(60, QChar(u'a' + i)));
    const Respuesta r = registra(1, kChecada);
    // The result is 100 characters long. The first notice takes 61 with its space, the second is
    // cut to 39 with its space, and the third does not appear.
    EXPECT_EQ(r.aviso, (u' ' + QString(60, u'b') + u' ' + QString(38, u'c')));
    EXPECT_EQ(checadas().size(), 1u);
}

TEST_F(Registro, elNombreNuncaEsNulo)
{
    struct Caso {
        Valor nombre, paterno, materno;
        QString esperado;
    } casos[] = {
        {QStringLiteral("Ana"), QStringLiteral("López"), QStringLiteral("Ruiz"), QStringLiteral("Ana López Ruiz")},
        {QStringLiteral("Ana"), Valor(), QStringLiteral("Ruiz"), QStringLiteral("Ana Ruiz")},
        {QStringLiteral("Ana"), QStringLiteral("López"), Valor(), QStringLiteral("Ana López")},
        {Valor(), Valor(), Valor(), QString()},
    };
    int clave = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        // Missing name parts are skipped without doubling spaces. When all three are null, the
        // result is an empty string, never null.
        empleado(cx, {.clave = ++clave, .puntero = kLunes, .nombre = c.nombre, .paterno = c.paterno,
                      .materno = c.materno});
        const Respuesta r = registra(clave, kChecada);
        EXPECT_FALSE(r.nombre.isNull());
        EXPECT_EQ(r.nombre.toString(), c.esperado);
    }
}

TEST_F(Registro, cuentaEmpleadosCambiadosYMonitoresNuevos)
{
    empleado(cx, {.puntero = kLunes});
    empleado(cx, {.clave = 2, .puntero = kLunes});
    // Employee 1 changed at 12:00, after the 10:00 last event, so it counts. Employee 2 changed at
    // 09:00, before it, so it does not.
    ejecuta(cx, QStringLiteral("Update Empleados Set FechaUltimaModificacion = :F Where ClaveEmpleado = 1"),
            {{"F", instante(kLunes, QTime(12, 0))}});
    ejecuta(cx, QStringLiteral("Update Empleados Set FechaUltimaModificacion = :F Where ClaveEmpleado = 2"),
            {{"F", instante(kLunes, QTime(9, 0))}});
    // The monitor activated at 12:00, after the 11:00 monitor instant passed, so it counts as new.
    ejecuta(cx, QStringLiteral("Insert Into Monitores (IP, FechaActivacion) Values ('10.0.0.5', :F)"),
            {{"F", instante(kLunes, QTime(12, 0))}});
    auto cuentas = [&](int numChecada) {
        const Fila f = una(cx,
                           QStringLiteral("Select CAMBIOSAEMPLEADOS, NUEVOSMONITORES "
                                          "From P_REGISTRA_ASISTENCIA(9, :Hora, :Ultimo, :Monitor, 1, 0, :Num)"),
                           {{"Hora", kChecada},
                            {"Ultimo", instante(kLunes, QTime(10, 0))},
                            {"Monitor", instante(kLunes, QTime(11, 0))},
                            {"Num", numChecada}});
        return std::pair(f[0].toInt(), f[1].toInt());
    };
    // Employee 9 does not exist, yet the counts are still returned.
    EXPECT_EQ(cuentas(0), std::pair(1, 1));
    // A stored punch registered again by its number has no terminal to tell.
    EXPECT_EQ(cuentas(5), std::pair(0, 0));
}

// A calendar without Sunday rows: the look-ahead date of a Saturday punch
// is a Sunday that never gets a row.
TEST_F(Registro, laGeneracionAnticipadaNoSeRepite)
{
    maestro(cx, 2);
    // Calendar 2 gets detail rows only for days 1 to 6, so no Sunday ever gets an attendance row.
    for (int dia = 1; dia <= 6; ++dia)
        detalle(cx, 2, {.numDia = dia});
    empleado(cx, {.calendario = 2, .puntero = kLunes});
    const QDate sabado = kLunes.addDays(5);

    registra(1, instante(sabado, QTime(9, 0)));
    const int filas = asistencias();
    // Thirty days from the Monday pointer contain 4 Sundays, which leaves 26 rows. The pointer
    // moves 30 days ahead.
    EXPECT_EQ(filas, 30 - 4);  // 30 days from the pointer, less 4 Sundays
    EXPECT_EQ(puntero(cx, 1).fecha, kLunes.addDays(30));

    // A second punch on the same Saturday must not generate again. Rows and pointer stay the same,
    // but both punches are stored.
    registra(1, instante(sabado, QTime(14, 0)));
    EXPECT_EQ(asistencias(), filas);
    EXPECT_EQ(puntero(cx, 1).fecha, kLunes.addDays(30));
    EXPECT_EQ(checadas().size(), 2u);
}

TEST_F(Registro, elServicioDeTerminalesRegistraUnaSolaVez)
{
    empleado(cx, {.puntero = kLunes});
    // This makes the same call twice, with a 74-character serial and station 5.
    for (int vez = 0; vez < 2; ++vez)
        ejecuta(cx,
                QStringLiteral("Execute Procedure P_R_ASISTENCIA 1, :Hora, 3, 1, 0, :Serial, 'iClock580', "
                               "'10.0.0.21', 5, 6, 7, 8"),
                {{"Hora", kChecada}, {"Serial", QStringLiteral("S/N ") + QString(70, u'9')}});

    const std::vector<Fila> ch = checadas();
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0]["Fecha"].toDateTime(), kChecada);
    // The terminal service's punch is stored with Origen 1. Its station comes from the ninth
    // argument.
    EXPECT_EQ(ch[0]["Origen"].toInt(), 1);
    EXPECT_EQ(ch[0]["Estacion"].toInt(), 5);

    // The raw copy is also written only once.
    const std::vector<Fila> copia = filas(cx, QStringLiteral("Select * From ASChecadas"));
    ASSERT_EQ(copia.size(), 1u);
    const Fila& f = copia[0];
    EXPECT_EQ(f["ID"].toInt(), 1);
    EXPECT_EQ(f["Fecha"].toDateTime(), kChecada);
    EXPECT_EQ(f["TipoChecada"].toInt(), 3);
    EXPECT_EQ(f["Verificacion"].toInt(), 1);
    // The serial is cut to its first 60 characters in the copy.
    EXPECT_EQ(f["Serial"].toString(), (QStringLiteral("S/N ") + QString(70, u'9')).left(60));
    EXPECT_EQ(f["Modelo"].toString(), QStringLiteral("iClock580"));
    EXPECT_EQ(f["IP"].toString(), QStringLiteral("10.0.0.21"));
    EXPECT_EQ(f["ID_Programa"].toInt(), 6);
    EXPECT_EQ(f["ID_ProgramaDia"].toInt(), 7);
    EXPECT_EQ(f["ID_Proceso"].toInt(), 8);
    // Mensaje 7 is the same value that registering this punch with an origin other than 0 returns
    // in the first test.
    EXPECT_EQ(f["Mensaje"].toInt(), 7);
    EXPECT_EQ(f["Minutos"].toInt(), 0);
    EXPECT_EQ(f["Retardos"].toInt(), 0);
}

} // namespace
