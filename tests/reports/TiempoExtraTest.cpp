// The overtime layout adds up each employee's rows of a date: the day's own
// overtime and that of its discontinuous overtime rows, in two columns.

#include "reports/ReporteAsistencia.h"

#include <gtest/gtest.h>

namespace {

std::vector<Valor> fila(const char* nombre, int clave, const QDateTime& entrada, int minutos, int extra, int tipoDia)
{
    return {Valor(QString::fromUtf8(nombre)), Valor(clave), Valor(entrada), Valor(minutos), Valor(extra),
            Valor(tipoDia), Valor(999)};
}

TEST(TiempoExtra, unaLineaPorEmpleadoYDiaConSusDosClasesDeExtra)
{
    DatosDeReporte d;
    // A second column of the same name (the computed minutes) is never read.
    d.campos = {"Nombre", "ClaveEmpleado", "Entrada", "MinutosTrabajados", "MinutosExtra", "TipoDia",
                "MINUTOSTRABAJADOS"};
    const QDate lunes(2025, 3, 3);
    d.filas = {
        fila("Ana", 1, instante(lunes, QTime(8, 0)), 560, 20, 1),
        fila("Ana", 1, instante(lunes, QTime(19, 0)), 90, 90, 100),  // came back in the evening
        fila("Ana", 1, instante(lunes.addDays(1), QTime(8, 0)), 540, 0, 1),
        fila("Luis", 2, instante(lunes, QTime(8, 0)), 0, -540, 1),  // absent: negative overtime kept
        fila("Luis", 2, instante(lunes, QTime(20, 0)), 60, 60, 100),
    };
    const DatosDeReporte r = AcumulaTiempoExtra(d);
    ASSERT_EQ(r.campos, (QStringList{"Nombre", "ClaveEmpleado", "Entrada", "MinutosTrabajados", "TiempoExtraContinuo",
                                     "TiempoExtraDiscontinuo"}));
    struct Esperada {
        const char* nombre;
        int clave;
        QDate dia;
        int minutos, continuo, discontinuo;
    };
    const Esperada esperadas[] = {
        {"Ana", 1, lunes, 650, 20, 90},
        {"Ana", 1, lunes.addDays(1), 540, 0, 0},
        {"Luis", 2, lunes, 60, -540, 60},
    };
    ASSERT_EQ(r.filas.size(), std::size(esperadas));
    for (size_t i = 0; i < r.filas.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<Valor>& f = r.filas[i];
        EXPECT_EQ(f[0].toString(), QString::fromUtf8(esperadas[i].nombre));
        EXPECT_EQ(f[1].toInt(), esperadas[i].clave);
        EXPECT_EQ(f[2].toDateTime(), instante(esperadas[i].dia));
        EXPECT_EQ(f[3].toInt(), esperadas[i].minutos);
        EXPECT_EQ(f[4].toInt(), esperadas[i].continuo);
        EXPECT_EQ(f[5].toInt(), esperadas[i].discontinuo);
    }
}

TEST(TiempoExtra, sinFilasNoHayLineas)
{
    DatosDeReporte d;
    d.campos = {"Nombre", "ClaveEmpleado", "Entrada", "MinutosTrabajados", "MinutosExtra", "TipoDia"};
    EXPECT_TRUE(AcumulaTiempoExtra(d).filas.empty());
}

} // namespace
