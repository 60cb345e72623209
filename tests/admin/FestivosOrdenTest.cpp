// chelvo-admin festivos and reanclar.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "schema/Demo.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Every test starts from a company database with calendars 1 and 2 and three employees whose
// pointer is today, each with 10 days of attendance, so the rows a command remakes can be counted
// per employee.
class OrdenesDeFestivos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // hoy anchors the employees' pointers, the 60-day window checked after festivos is
        // applied, and the year passed to that run.
        hoy = fixtura::hoy(cx);
        calendario(cx, 1);
        calendario(cx, 2);
        // Two active employees generated 10 days from today; one discharged.
        empleado(cx, {.clave = 1, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek()});
        empleado(cx, {.clave = 2, .calendario = 2, .puntero = hoy, .numDia = hoy.dayOfWeek(), .vacaciones = 3});
        // Status 2 marks the employee both commands must pass over: filas(3) is expected to stay
        // at 10 in both tests.
        empleado(cx, {.clave = 3, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek(), .status = 2});
        for (int e = 1; e <= 3; ++e)
            initDia(cx, e, 10);
    }

    // Snapshot of every attendance row in a fixed order, compared before and after a call to show
    // whether anything changed.
    std::vector<std::string> asistencia()
    {
        return foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
    }
    // Number of attendance rows held by one employee, bound through the :E parameter.
    int filas(int empleado)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = :E"), {{"E", empleado}});
    }

    QDate hoy;
};

// The cases run in order on the same database. The first registers 8 official holidays for 2012,
// the second repeats it with the same message and no new rows, and the third adds 14 non-official
// ones while the 8 official ones stay.
TEST_F(OrdenesDeFestivos, festivosComoLaVentana)
{
    struct Caso {
        QStringList opciones;
        const char* salida;
        int oficiales, noOficiales;
    } casos[] = {
        {{"--no-aplicar"}, "8 días Oficiales han sido registrados\n", 8, 0},
        // Again: the same rows, the same message.
        {{"--no-aplicar"}, "8 días Oficiales han sido registrados\n", 8, 0},
        {{"--no-oficiales", "--no-aplicar"}, "14 días no Oficiales han sido registrados\n", 8, 14},
    };
    const auto antes = asistencia();
    for (const Caso& c : casos) {
        // A fixed past year keeps the holiday counts the same whatever day the test runs.
        const ResultadoDeOrden r = corre(QStringList{"festivos", ruta, "2012"} + c.opciones);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(r.salida, QString::fromUtf8(c.salida));
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'S'")), c.oficiales);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'N'")), c.noOficiales);
        // --no-aplicar leaves every attendance row as it was.
        EXPECT_EQ(asistencia(), antes) << diferencias(asistencia(), antes);
    }
    // After three runs, this date is stored only once.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Fecha = '2012-12-01'")), 1);

    // Applied: the active employees' days are made again for 60 days.
    const ResultadoDeOrden r = corre({"festivos", ruta, QString::number(hoy.year())});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(filas(1), 60);
    EXPECT_EQ(filas(2), 60);
    EXPECT_EQ(filas(3), 10);
    // Only holidays in the half-open window from today to today plus 60 days are checked, the same
    // span as the 60 remade rows. Each must carry day type 4 for employee 1.
    for (const Festivo& f : festivosOficiales(hoy.year())) {
        if (f.fecha >= hoy && f.fecha < hoy.addDays(60)) {
            EXPECT_EQ(dia(cx, 1, f.fecha)[QStringLiteral("TipoDia")].toInt(), 4) << f.fecha.toString(Qt::ISODate).toStdString();
        }
    }
}

// A year below 1958, above 2200 or not a number, a missing year and an unknown option each exit
// with code 2 and the given message. --help on either command exits 0 and prints its usage line.
TEST_F(OrdenesDeFestivos, festivosRechazaLoQueNoEntiende)
{
    struct Caso {
        QStringList args;  // after "festivos"
        const char* error;
    } casos[] = {
        {{"RUTA", "1957"}, "El año debe estar entre 1958 y 2200"},
        {{"RUTA", "2201"}, "El año debe estar entre 1958 y 2200"},
        {{"RUTA", "dos mil"}, "El año debe estar entre 1958 y 2200"},
        {{"RUTA"}, "Faltan la ruta de la base de datos o el año"},
        {{"RUTA", "2012", "--color", "rojo"}, "Opción desconocida: --color"},
    };
    for (const Caso& c : casos) {
        QStringList args = c.args;
        args.replaceInStrings(QStringLiteral("RUTA"), ruta);
        const ResultadoDeOrden r = corre(QStringList{"festivos"} + args);
        EXPECT_EQ(r.codigo, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.error))) << r.errores.toStdString();
    }
    // Festivos is still empty, so none of the rejected calls wrote anything before failing.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos")), 0);
    for (const char* orden : {"festivos", "reanclar"}) {
        const ResultadoDeOrden r = corre({QString::fromLatin1(orden), "--help"});
        EXPECT_EQ(r.codigo, 0);
        EXPECT_TRUE(r.salida.startsWith(QStringLiteral("Uso: chelvo-admin ") + QString::fromLatin1(orden)));
    }
}

TEST_F(OrdenesDeFestivos, reanclarCuentaLosEmpleados)
{
    struct Caso {
        QStringList opciones;
        const char* salida;
        std::vector<int> tocados;
    } casos[] = {
        {{"--calendario", "2"}, "Empleados actualizados: 1\n", {2}},
        {{"--vacaciones", "3"}, "Empleados actualizados: 1\n", {2}},
        {{"--vacaciones", "9"}, "Empleados actualizados: 0\n", {}},
        {{"--todos"}, "Empleados actualizados: 2\n", {1, 2}},
    };
    for (const Caso& c : casos) {
        const auto antes = asistencia();
        // Per-employee snapshots taken before the call, indexed by employee key minus one.
        std::vector<std::vector<std::string>> porEmpleado;
        for (int e = 1; e <= 3; ++e)
            porEmpleado.push_back(foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1").arg(e)));
        const ResultadoDeOrden r = corre(QStringList{"reanclar", ruta} + c.opciones);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(r.salida, QString::fromUtf8(c.salida));
        for (int e = 1; e <= 3; ++e) {
            const bool tocado = std::find(c.tocados.begin(), c.tocados.end(), e) != c.tocados.end();
            const auto ahora = foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1").arg(e));
            // An employee's rows must differ from the snapshot exactly when that employee is
            // listed in tocados, so touching an extra employee fails as surely as missing one.
            EXPECT_EQ(ahora != porEmpleado[static_cast<size_t>(e - 1)], tocado) << c.salida << " empleado " << e;
        }
    }
    EXPECT_EQ(filas(1), 60);
    EXPECT_EQ(filas(3), 10);

    const std::pair<QStringList, const char*> malos[] = {
        {{}, "Indique uno de --calendario N, --vacaciones N o --todos"},
        {{"--todos", "--calendario", "1"}, "Indique uno de --calendario N, --vacaciones N o --todos"},
        {{"--calendario", "uno"}, "El valor de --calendario debe ser un número"},
    };
    for (const auto& [opciones, error] : malos) {
        const ResultadoDeOrden r = corre(QStringList{"reanclar", ruta} + opciones);
        EXPECT_EQ(r.codigo, 2);
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(error))) << r.errores.toStdString();
    }
}

} // namespace
