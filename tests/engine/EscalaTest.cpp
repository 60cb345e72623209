// The engine's work for one employee must not depend on how many other
// employees the company has: each statement over an employee's days,
// punches or incidents names its index. Measured as records read (the
// monitoring tables), never as time, in a company of a few hundred where a
// look-up over all employees' dates would read hundreds of rows each time.

#include "engine/Fixtura.h"
#include "schema/Estadisticas.h"
#include "schema/PatronDeChecadas.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "support/Trabajo.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

constexpr int kEmpleados = 300;
const QDate kLunes(2025, 3, 3);
const QDate kViernes(2025, 3, 14);

class Escala : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
        calendario(cx, 1);
        {
            Transaccion tr(cx);
            Consulta e(tr, QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ClaveCalendario, "
                                          "FechaCalendario, NumDia, Semana) Values (:E, 'Empleado', 1, :F, 1, 1)"));
            for (int i = 1; i <= kEmpleados; ++i)
                e.param(QStringLiteral("E"), i).param(QStringLiteral("F"), instante(kLunes)).ejecuta();
            tr.commit();
        }
        {
            Transaccion tr(cx);
            Consulta g(tr, QStringLiteral("Select DIASAGREGADOS From P_INIT_DIA(:E, 35)"));
            for (int i = 1; i <= kEmpleados; ++i)
                g.param(QStringLiteral("E"), i).primera();
            // A fortnight of punches for everybody, a third of the entries
            // late, and the incidents a company of this size has on record.
            Consulta c(tr, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, "
                                          "Origen, Estacion) Values (Gen_Id(NumChecada, 1), :E, :H, 0, 1, 0)"));
            Consulta inc(tr, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, "
                                            "FechaIncidencia, Num, LoginAplico, Folio, FechaAplico, Observaciones) "
                                            "Values (900, :E, :F, 2, 'SYSDBA', '0', Current_TimeStamp, '')"));
            for (int i = 1; i <= kEmpleados; ++i)
                for (QDate d = kLunes; d <= kViernes; d = d.addDays(1)) {
                    if (d.dayOfWeek() > 5)
                        continue;
                    const int v = (i * 31 + static_cast<int>(kLunes.daysTo(d)) * 7) % 31;
                    const Desvio desvio{(v - 10) * 60, (v % 5) * 60, (v % 4) * 60, (v % 20) * 60};
                    for (const ChecadaPlaneada& p :
                         checadasDelDia(i, horarioDelDia(d, QTime(8, 0), 540, QTime(13, 0), 60), desvio))
                        c.param(QStringLiteral("E"), p.empleado).param(QStringLiteral("H"), p.hora).ejecuta();
                    inc.param(QStringLiteral("E"), i).param(QStringLiteral("F"), d).ejecuta();
                }
            tr.commit();
        }
    }

    // The records one reprocessing of the fortnight reads and writes.
    Trabajo reprocesa(int empleado)
    {
        const Trabajo antes = trabajoDeLaConexion(cx);
        una(cx,
            QStringLiteral("Select REGISTROS From P_REPROCESA_CHECADAS(:E, :D1, :D2, 1, 1, 1)"),
            {{"E", empleado}, {"D1", instante(kLunes)}, {"D2", instante(kViernes)}});
        return diferencia(antes, trabajoDeLaConexion(cx));
    }

    void esperaTrabajoLocal(const Trabajo& t, const char* estado)
    {
        SCOPED_TRACE(estado);
        SCOPED_TRACE(enTexto(t).toStdString());
        // About 800 with the right index; a look-up by date alone reads the
        // whole company's rows of each date.
        EXPECT_LT(de(t, QStringLiteral("ASISTENCIA")).lecturasIndexadas, 2000);
        EXPECT_LT(de(t, QStringLiteral("INCIDENCIAS")).lecturasIndexadas, 100);
        EXPECT_LT(de(t, QStringLiteral("CHECADAS")).lecturasIndexadas, 1000);
        for (const char* tabla : {"ASISTENCIA", "INCIDENCIAS", "CHECADAS", "EMPLEADOS"})
            EXPECT_EQ(de(t, QString::fromLatin1(tabla)).lecturasNaturales, 0) << tabla;
        EXPECT_GT(de(t, QStringLiteral("CHECADAS")).actualizaciones, 0);  // it did register the punches
    }
};

TEST_F(Escala, reprocesarUnEmpleadoLeeSoloSusFilasConOSinEstadisticas)
{
    // Fresh from creation every index of these tables reads as unmeasured.
    esperaTrabajoLocal(reprocesa(150), "sin estadísticas");
    recalculaEstadisticas(cx);
    // A new connection compiles the procedures under the new statistics.
    cx.cierra();
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    esperaTrabajoLocal(reprocesa(151), "con estadísticas");
}

TEST_F(Escala, unaChecadaEnVivoNoRecorreLaPlantilla)
{
    // The terminal asks what changed since its last synchronisation.
    const Trabajo antes = trabajoDeLaConexion(cx);
    una(cx,
        QStringLiteral("Select MENSAJE From P_REGISTRA_ASISTENCIA(7, :H, :U, :U, 1, 0, 0)"),
        {{"H", instante(QDate(2025, 3, 17), QTime(7, 58))}, {"U", instante(QDate::currentDate().addDays(1))}});
    const Trabajo t = diferencia(antes, trabajoDeLaConexion(cx));
    SCOPED_TRACE(enTexto(t).toStdString());
    EXPECT_EQ(de(t, QStringLiteral("EMPLEADOS")).lecturasNaturales, 0);
    EXPECT_LT(de(t, QStringLiteral("EMPLEADOS")).lecturasIndexadas, 30);
    EXPECT_LT(de(t, QStringLiteral("ASISTENCIA")).lecturasIndexadas, 30);
}

} // namespace
