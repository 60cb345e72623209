// chelvo-admin checar, and the days crear --demo generates.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Runs the admin command in-process through corre and returns its exit code, standard output and
// error text.
ResultadoDeOrden orden(const QStringList& args)
{
    return corre(args);
}

class Checar : public PruebaConEmpresa {
protected:
    // Each test starts from the company database that PruebaConEmpresa provides, adds calendar 1,
    // and adds one employee whose puntero is 3 March 2025.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        calendario(cx, 1);
        empleado(cx, {.puntero = QDate(2025, 3, 3)});
    }

    ResultadoDeOrden checar(const QString& empleado, const QString& hora, const QStringList& opciones = {})
    {
        // The arguments are laid out as "checar RUTA EMPLEADO HORA", with any options after them.
        return orden(QStringList{"checar", ruta, empleado, hora} + opciones);
    }
};

TEST_F(Checar, rechazaLoQueNoEntiende)
{
    // Each malformed call has to exit with code 2, put its specific message in the error text and
    // print the usage line. "2025-02-30" has the right shape but is not a real date, so the time
    // has to be checked against the calendar as well.
    struct Caso {
        QStringList args;  // after "checar RUTA"
        const char* error;
    } casos[] = {
        {{"1"}, "Faltan la ruta, el empleado o la fecha y hora"},
        {{"uno", "2025-03-04 08:00:00"}, "Clave de empleado inválida: «uno»"},
        {{"1", "04/03/2025 08:00"}, "Fecha y hora inválida: «04/03/2025 08:00»"},
        {{"1", "2025-02-30 08:00:00"}, "Fecha y hora inválida"},
        {{"1", "2025-03-04 08:00:00", "--origen", "reloj"}, "El valor de --origen debe ser un número"},
        {{"1", "2025-03-04 08:00:00", "--turno", "2"}, "Opción desconocida: --turno"},
        {{"1", "2025-03-04 08:00:00", "otro"}, "Sobra el argumento «otro»"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        const ResultadoDeOrden s = orden(QStringList{"checar", ruta} + c.args);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_TRUE(s.errores.contains(QString::fromUtf8(c.error))) << s.errores.toStdString();
        EXPECT_TRUE(s.errores.contains(QStringLiteral("Uso: chelvo-admin checar")));
    }
    // None of the rejected calls may store a punch. "--help" on its own exits with 0.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas")), 0);
    EXPECT_EQ(orden({"checar", "--help"}).codigo, 0);
}

TEST_F(Checar, registraPorElMotorYMuestraLaRespuesta)
{
    // With every employee's Status set to 1, the engine answers with the "dado de baja" message,
    // yet the punch is still stored with the time, origin and station given. The message inserted
    // here comes back as the Aviso line.
    ejecuta(cx, QStringLiteral("Update Empleados Set Status = 1"));
    ejecuta(cx, QStringLiteral("Insert Into Mensajes (NumMensaje, FechaINI, FechaFIN, TextoMensaje, Ambito) "
                               "Values (1, '2025-03-01', '2025-03-31', 'Inventario el viernes', 2)"));
    const ResultadoDeOrden s = checar(QStringLiteral("1"), QStringLiteral("2025-03-04 07:55:12"),
                            {"--origen", "10", "--estacion", "4"});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.salida, QStringLiteral("¡Usted esta dado de baja y no puede checar!\n"
                                       "Nombre: Ana López Ruiz\n"
                                       "Aviso: Inventario el viernes\n"));
    const Fila f = una(cx, QStringLiteral("Select Fecha, Origen, Estacion From Checadas"));
    EXPECT_EQ(f[0].toDateTime(), instante(QDate(2025, 3, 4), QTime(7, 55, 12)));
    EXPECT_EQ(f[1].toInt(), 10);
    EXPECT_EQ(f[2].toInt(), 4);

    // An employee who is not registered still exits with 0. The reply names him Desconocido and
    // says why.
    const ResultadoDeOrden d = checar(QStringLiteral("9"), QStringLiteral("2025-03-04 07:55:12"));
    ASSERT_EQ(d.codigo, 0) << d.errores.toStdString();
    EXPECT_EQ(d.salida, QStringLiteral("¡Su horario no esta definido!\n"
                                       "Nombre: Desconocido\n"
                                       "Aviso: El empleado 9 no ha sido registrado\n"));
}

TEST_F(Checar, llenaLosMinutosYRetardosDelMensaje)
{
    struct Caso {
        int mensaje;
        QString texto;
    } casos[] = {
        {3, QStringLiteral("Salida con Horario Abierto, estancia: 125 minutos")},
        {22, QStringLiteral("Salida en día no hábil, estancia: 125 minutos")},
        {24, QStringLiteral("¡¡ 3 RETARDOS ES FALTA !!")},
        {31, QStringLiteral("Entrada tarde. Tienes 3 retardos en la quincena.")},
        {7, QStringLiteral("Entrada")},
        {77, QStringLiteral("?")},
    };
    int minuto = 0;
    for (const Caso& c : casos) {
        // Each case replaces P_HORARIO_NORMAL so that it returns the case's message code with
        // ESTANCIA 125 and RETARDOS 3. The check is that each code's template is filled with those
        // numbers; code 77 has no text and shows "?".
        SCOPED_TRACE(c.mensaje);
        // A stand-in for the fixed-schedule rules answering this code.
        ejecuta(cx, QStringLiteral("Create Or Alter Procedure P_HORARIO_NORMAL (ACLAVEEMPLEADO Integer, "
                                   "AHORACHECADA TimeStamp, AORIGEN Integer, ARECESO Integer, ACLAVECALENDARIO Integer) "
                                   "Returns (TIPOCHECADA Integer, MENSAJE Integer, ESTANCIA Integer, RETARDOS Integer) "
                                   "As Begin TIPOCHECADA = 1; MENSAJE = %1; ESTANCIA = 125; RETARDOS = 3; Suspend; End")
                        .arg(c.mensaje));
        // Each case punches one minute later (08:01, 08:02, and so on), so no two calls share a
        // time. Only the first line of the output is compared.
        const ResultadoDeOrden s = checar(QStringLiteral("1"), QStringLiteral("2025-03-04 08:%1:00").arg(++minuto, 2, 10, QChar(u'0')));
        ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(s.salida.section(u'\n', 0, 0), c.texto);
    }
}

// crear --demo builds a new database. The test checks each scheduled employee's generated
// attendance, from the first day of the previous month onwards.
TEST(ChelvoAdminDemo, generaLosDiasDesdeElMesPasado)
{
    const QString ruta = basesDePrueba::carpeta() + QStringLiteral("/demo-dias.fdb");
    const ResultadoDeOrden r = orden({"crear", "--demo", ruta});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();

    Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta));
    const QDate hoy = fixtura::hoy(cx);
    const QDate inicio = QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
    const std::vector<Fila> porEmpleado =
        filas(cx, QStringLiteral("Select e.ClaveEmpleado, Min(a.Entrada), Count(a.NumAsistencia), e.FechaCalendario "
                                 "From Empleados e Left Join Asistencia a On a.ClaveEmpleado = e.ClaveEmpleado "
                                 "Where e.ClaveCalendario > 0 Group By e.ClaveEmpleado, e.FechaCalendario"));
    // All but the open schedule, whose rows only his punches make.
    ASSERT_EQ(porEmpleado.size(), 28u);
    // Worked example: if today is 2025-03-15, inicio is 2025-02-01, daysTo is 42 and dias is 73.
    // The rows then run from inicio to 2025-04-14, and FechaCalendario is 2025-04-15, the day
    // after the last generated row.
    const int dias = static_cast<int>(inicio.daysTo(hoy)) + 31;
    for (const Fila& f : porEmpleado) {
        SCOPED_TRACE(f[0].toInt());
        EXPECT_EQ(f[1].toDateTime().date(), inicio);
        EXPECT_EQ(f[2].toInt(), dias);  // every demo calendar has all seven days
        EXPECT_EQ(f[3].toDateTime().date(), inicio.addDays(dias));
    }
    // The first day's number is its weekday.
    EXPECT_EQ(una(cx, QStringLiteral("Select First 1 NumDia From Asistencia Where Entrada >= :D And Entrada < :H"),
                  {{"D", instante(inicio)}, {"H", instante(inicio.addDays(1))}})[0]
                  .toInt(),
              inicio.dayOfWeek());
}

} // namespace
