// Index statistics: when they are stale, who may recompute them, and what a
// recompute leaves behind.

#include "db/Consulta.h"
#include "schema/Estadisticas.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

namespace {

class Estadisticas : public PruebaConEmpresa {
protected:
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql, Consulta::SinParametros).ejecuta();
        tr.commit();
    }

    double estadistica(const QString& indice)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Rdb$Statistics From Rdb$Indices Where Rdb$Index_Name = :I"))
            .param(QStringLiteral("I"), indice.toUpper())
            .primera()
            .value()[0]
            .toDouble();
    }

    // `n` attendance rows of employee 1, numbered by the generator as the
    // engine numbers them.
    void filas(int n)
    {
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Entrada) "
                                      "Values (Gen_Id(NumAsistencia, 1), 1, :E)"));
        for (int i = 0; i < n; ++i)
            q.param(QStringLiteral("E"), instante(QDate(2025, 1, 1).addDays(i))).ejecuta();
        tr.commit();
    }
};

TEST_F(Estadisticas, unaEmpresaNuevaLasTraeCalculadas)
{
    // The seeded catalogues have rows: their indexes were measured at creation.
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
    EXPECT_GT(estadistica(QStringLiteral("ID_TipoDia")), 0.0);
    // Indexes of empty tables stay unmeasured and ask for nothing.
    EXPECT_EQ(estadistica(QStringLiteral("ID_EmpleadoEntrada")), 0.0);
}

TEST_F(Estadisticas, lasPideUnaTablaConFilasSinMedirYLasDejaFrescas)
{
    filas(10);
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx),
              QStringLiteral("La tabla ASISTENCIA tiene índices sin estadísticas"));
    EXPECT_GT(recalculaEstadisticas(cx), 20);
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
    // One employee, ten dates: the compound index tells them apart.
    EXPECT_NEAR(estadistica(QStringLiteral("ID_EmpleadoEntrada")), 0.1, 1e-6);
    EXPECT_NEAR(estadistica(QStringLiteral("ID_ClaveEmpleado")), 1.0, 1e-6);
}

TEST_F(Estadisticas, lasPideLaAsistenciaAlDuplicarse)
{
    filas(100);
    recalculaEstadisticas(cx);
    filas(100);  // exactly twice: not yet
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
    filas(1);
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QStringLiteral("La asistencia creció de 100 a unas 201 filas"));
    EXPECT_EQ(recalculaEstadisticasSiHaceFalta(cx), QStringLiteral("La asistencia creció de 100 a unas 201 filas"));
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
    EXPECT_EQ(recalculaEstadisticasSiHaceFalta(cx), QString());
}

TEST_F(Estadisticas, sinLosGeneradoresSeCreanAlRecalcular)
{
    // A database of an older version has never recorded a recompute.
    ejecuta(QStringLiteral("Drop Sequence EstadisticasAsistencia"));
    ejecuta(QStringLiteral("Drop Sequence EstadisticasNumAsistencia"));
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());  // no attendance yet
    filas(1);
    recalculaEstadisticas(cx);
    EXPECT_EQ(motivoParaRecalcularEstadisticas(cx), QString());
}

TEST_F(Estadisticas, soloSysdbaOElDuenoPuedenRecalcular)
{
    filas(10);
    EXPECT_TRUE(puedeRecalcularEstadisticas(cx));
    cx.cierra();
    ParametrosConexion p = basesDePrueba::embebida(ruta);
    p.usuario = QStringLiteral("CAPTURA");
    Conexion otro = Conexion::abre(p);
    EXPECT_FALSE(puedeRecalcularEstadisticas(otro));
    // Nothing happens and nothing is thrown at such a login.
    EXPECT_EQ(recalculaEstadisticasSiHaceFalta(otro), QString());
    EXPECT_FALSE(motivoParaRecalcularEstadisticas(otro).isEmpty());
    otro.cierra();
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
}

} // namespace
