// The movement and vacation files without a database: day status, the hour
// roundings, the split of overtime, and the exact bytes of each line.

#include "payroll/MovimientosContPAQ.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

const QDate kHoy(2024, 3, 6);  // a Wednesday

// Leaves the worked minutes unset; the tests here need only status, overtime and delay.
FilaDeAsistencia dia(int empleado, const QDate& d, const QString& estado, int extra = 0)
{
    FilaDeAsistencia a;
    a.ClaveEmpleado = empleado;
    a.Referencia = QStringLiteral("R%1").arg(empleado);
    a.Nombre = QStringLiteral("Ana López Ruiz");
    a.Dia = d;
    a.TipoDia = 1;
    a.Estado = estado;
    a.TiempoExtraAutorizado = extra;
    return a;
}

// Turns off absences and delays so the result holds only overtime rows.
AjustesContPAQ soloExtras()
{
    AjustesContPAQ a;
    a.ExportarFaltasPorAusentismo = false;
    a.ExportarRetardos = false;
    return a;
}

// Reduces rows to (key, value at 2 decimals) pairs so whole results compare in one expectation.
std::vector<std::pair<QString, QString>> claves(const std::vector<FilaDeMovimiento>& r)
{
    std::vector<std::pair<QString, QString>> v;
    for (const FilaDeMovimiento& f : r)
        v.emplace_back(f.ClaveIncidencia, f.Valor.conEscala(2).toString());
    return v;
}

using Pares = std::vector<std::pair<QString, QString>>;

} // namespace

// The cases give these results. For type 1 with no checks, a past day is kFalta and today is
// kAunNoHaChecado. An entry check alone gives kLaborando today and kNoHaChecadoSuSalida on a past
// day, and both checks give kAsistencia. A future day is kProximo for either type, while types 2
// and 3 in the past give "?".
TEST(EstadoDelDia, delTipoDeDiaLasChecadasYHoy)
{
    const QDate ayer = kHoy.addDays(-1), manana = kHoy.addDays(1);
    struct Caso {
        int tipo;
        const char* entrada;
        const char* salida;
        QDate dia;
        QString estado;
    };
    const Caso casos[] = {
        {1, "N", "N", ayer, kFalta},
        {1, "N", "N", kHoy, kAunNoHaChecado},
        {1, "S", "N", kHoy, kLaborando},
        {1, "S", "S", kHoy, kAsistencia},
        {1, "S", "S", ayer, kAsistencia},
        {1, "S", "N", ayer, kNoHaChecadoSuSalida},
        {1, "N", "N", manana, kProximo},  // never "Falta" ahead of time
        {2, "N", "N", manana, kProximo},
        {2, "N", "N", ayer, QStringLiteral("?")},
        {3, "N", "N", ayer, QStringLiteral("?")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EstadoDelDia(c.tipo, QString::fromLatin1(c.entrada), QString::fromLatin1(c.salida), c.dia, kHoy),
                  c.estado)
            << c.tipo << c.entrada << c.salida << c.dia.toString().toStdString();
}

TEST(Redondeo, minutosAHorasExactas)
{
    struct Caso {
        int minutos;
        Redondeo r;
        bool decimales;
        const char* horas;
    };
    // Without decimals, hours are written as hours.minutes. 95 minutes rounded to half hours give
    // 90, written "1.3000". 89 minutes round down to 60. An unrounded 95 is written "1.3500", for
    // 1 h 35.
    const Caso casos[] = {
        {95, Redondeo::HorasCompletas, true, "1.0000"},
        {95, Redondeo::MediasHoras, true, "1.5000"},
        {95, Redondeo::MediasHoras, false, "1.3000"},
        {89, Redondeo::MediasHoras, false, "1.0000"},
        {95, Redondeo::ParteFraccionaria, true, "1.5833"},
        {95, Redondeo::ParteFraccionaria, false, "1.3500"},
        {100, Redondeo::ParteFraccionaria, true, "1.6667"},
        {20, Redondeo::HorasCompletas, false, "0.0000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(HorasDeMinutos(MinutosRedondeados(c.minutos, c.r), c.decimales).toString(), QString::fromLatin1(c.horas))
            << c.minutos << " " << int(c.r) << " " << c.decimales;
}

// Employee 1's days give 240 + 240 + 180 = 660 minutes. The 9-hour double allowance is spent as 4,
// 4 and 1 hours, and the third day's remaining 2 hours are triple. Employee 2's 600 minutes start
// a fresh allowance: 9 double, 1 triple.
TEST(Movimientos, horasExtrasDoblesHastaElLimiteYLuegoTriples)
{
    const QDate l(2024, 3, 4);
    const std::vector<FilaDeAsistencia> dias = {dia(1, l, kAsistencia, 240), dia(1, l.addDays(1), kAsistencia, 240),
                                                dia(1, l.addDays(2), kAsistencia, 180),
                                                // the next employee starts his own allowance
                                                dia(2, l, kAsistencia, 600)};
    AjustesContPAQ a = soloExtras();
    a.FraccionesDecimales = true;
    EXPECT_EQ(claves(CalculaMovimientos(dias, a, {})),
              (Pares{{"HE1", "4.00"}, {"HE1", "4.00"}, {"HE1", "1.00"}, {"HE2", "2.00"}, {"HE1", "9.00"}, {"HE2", "1.00"}}));

    // Without triples the triple part is not written but still counts.
    a.ExportarHorasExtrasTriples = false;
    EXPECT_EQ(claves(CalculaMovimientos(dias, a, {})),
              (Pares{{"HE1", "4.00"}, {"HE1", "4.00"}, {"HE1", "1.00"}, {"HE1", "9.00"}}));

    // Without doubles there are no triples either.
    a.ExportarHorasExtrasDobles = false;
    a.ExportarHorasExtrasTriples = true;
    EXPECT_TRUE(CalculaMovimientos(dias, a, {}).empty());
}

TEST(Movimientos, horasMinutosSeRepartenEnMinutos)
{
    const QDate l(2024, 3, 4);
    const std::vector<FilaDeAsistencia> dias = {dia(1, l, kAsistencia, 270), dia(1, l.addDays(1), kAsistencia, 270),
                                                dia(1, l.addDays(2), kAsistencia, 60)};
    const AjustesContPAQ a = soloExtras();
    const auto r = CalculaMovimientos(dias, a, {});
    EXPECT_EQ(claves(r), (Pares{{"HE1", "4.30"}, {"HE1", "4.30"}, {"HE2", "1.00"}}));
    EXPECT_EQ(r[2].Fecha, l.addDays(2));

    // A rounding that leaves nothing writes nothing; a split that leaves
    // no double part writes the triple one only.
    AjustesContPAQ b = soloExtras();
    // With a 1-hour allowance and whole hours, the 20 minutes round to nothing and write no row.
    // The 60 fill the allowance, and 125 round to 2 hours that are all triple.
    b.redondeo = Redondeo::HorasCompletas;
    b.HorasExtras = 1;
    EXPECT_EQ(claves(CalculaMovimientos({dia(1, l, kAsistencia, 20), dia(1, l.addDays(1), kAsistencia, 60),
                                         dia(1, l.addDays(2), kAsistencia, 125)},
                                        b, {})),
              (Pares{{"HE1", "1.00"}, {"HE2", "2.00"}}));
}

// A 95-minute delay is written whole as RET 1.35, and a delay equal to the 10-minute tolerance
// writes none. Each attendance day gives TRAB 1.00. The justified absence uses its short code and
// its own description, not the catalogue's "otra". The unjustified absence becomes FINJ with the
// catalogue description. Today's unchecked day and tomorrow write nothing.
TEST(Movimientos, faltasRetardosDiasEIncidencias)
{
    const QDate l(2024, 3, 4);
    FilaDeAsistencia tarde = dia(1, l, kAsistencia);
    tarde.RetardoEntrada = 95;
    tarde.EntradaTolerancia = 10;
    FilaDeAsistencia tolerado = dia(1, l.addDays(1), kAsistencia);
    tolerado.RetardoEntrada = 10;
    tolerado.EntradaTolerancia = 10;
    FilaDeAsistencia justificada = dia(1, l.addDays(2), kFalta);
    justificada.ClaveIncidencia = 7;
    justificada.DescripcionCorta = QStringLiteral("PCG");
    justificada.DescripcionIncidencia = QStringLiteral("Permiso con goce");
    const std::vector<FilaDeAsistencia> dias = {tarde, tolerado, justificada, dia(1, l.addDays(3), kFalta),
                                                dia(1, kHoy, kAunNoHaChecado), dia(1, kHoy.addDays(1), kProximo)};
    AjustesContPAQ a;
    a.ExportarDiasTrabajados = true;
    a.ExportarIncidenciasVarias = true;
    const QMap<QString, QString> catalogo = {{QStringLiteral("FINJ"), QStringLiteral("Faltas injustificadas")},
                                             {QStringLiteral("PCG"), QStringLiteral("otra")}};
    const auto r = CalculaMovimientos(dias, a, [&](const QString& c) { return catalogo.value(c); });
    EXPECT_EQ(claves(r), (Pares{{"RET", "1.35"}, {"TRAB", "1.00"}, {"TRAB", "1.00"}, {"PCG", "1.00"}, {"FINJ", "1.00"}}));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].Incidencia, QString());  // no catalogue entry: blank
    EXPECT_EQ(r[3].Incidencia, QStringLiteral("Permiso con goce"));
    EXPECT_EQ(r[4].Incidencia, QStringLiteral("Faltas injustificadas"));
    EXPECT_EQ(r[4].Fecha, l.addDays(3));

    a.FraccionesDecimales = true;
    EXPECT_EQ(CalculaMovimientos({tarde}, a, {}).front().Valor.toString(), QStringLiteral("1.5833"));
}

// Consecutive rows of one employee share one E line. It holds the trimmed reference "A-15" padded
// to 7, and a longer id is written whole. On each D line the description is padded or cut to 34
// Latin-1 characters. The value is right-aligned with two decimals, rounding 1.5833 to 1.58 and
// 12345.6789 to 12345.68. The date is written as dd/MM/yyyy.
TEST(ArchivoDeMovimientos, lineasEyDexactas)
{
    AjustesContPAQ a;
    a.TipoDeNomina = QStringLiteral("Quincenal");
    a.Periodo = 12;
    const QDate d(2024, 2, 5);
    const std::vector<FilaDeMovimiento> filas = {
        {15, QStringLiteral("Ana"), d, QStringLiteral("FINJ"), QStringLiteral("Falta injustificada"), Decimal(10000, 4),
         QStringLiteral(" A-15 ")},
        {15, QStringLiteral("Ana"), d.addDays(1), QStringLiteral("RET"),
         QStringLiteral("Retardo con una descripción demasiado larga para el campo"), Decimal(15833, 4),
         QStringLiteral(" A-15 ")},
        {2048, QStringLiteral("Beto"), d, QStringLiteral("HE1"), QStringLiteral("Horas extra dobles"),
         Decimal(123456789, 4), QStringLiteral("REFERENCIA9")},
    };
    const QByteArray esperado =
        "E       A-15   " + QByteArray(88, ' ') + "\r\n" +
        "D Quincenal               12 2" + QByteArray(19, ' ') + "Falta injustificada               " +
        "           1.00 05/02/2024      2024 " + QByteArray(27, ' ') + "\r\n" +
        "D Quincenal               12 2" + QByteArray(19, ' ') + "Retardo con una descripci\xf3n demasi" +
        "           1.58 06/02/2024      2024 " + QByteArray(27, ' ') + "\r\n" +
        // an id longer than 7 is written whole
        "E       REFERENCIA9" + QByteArray(88, ' ') + "\r\n" +
        "D Quincenal               12 2" + QByteArray(19, ' ') + "Horas extra dobles                " +
        "       12345.68 05/02/2024      2024 " + QByteArray(27, ' ') + "\r\n";
    const QByteArray hecho = ArchivoDeMovimientos(filas, a);
    EXPECT_EQ(hecho, esperado);
    const QList<QByteArray> lineas = hecho.split('\n');
    EXPECT_EQ(lineas[0].size(), 103 + 1);  // + the CR
    EXPECT_EQ(lineas[1].size(), 147 + 1);

    // With references off, the E line carries the employee key 15 instead.
    a.Referencia = false;
    EXPECT_TRUE(ArchivoDeMovimientos(filas, a).startsWith("E       15     " + QByteArray(88, ' ') + "\r\n"));
}

// Each employee's run of days gets one E line with its id padded to 7. Each day gets a V line of
// '|'-separated fields with the date written three times. Passing false uses the key "3" instead
// of the reference.
TEST(ArchivoDeVacaciones, lineasEyVexactas)
{
    const std::vector<FilaDeVacacion> filas = {{3, QStringLiteral("Ana"), QDate(2024, 3, 4), QStringLiteral("A3")},
                                               {3, QStringLiteral("Ana"), QDate(2024, 3, 5), QStringLiteral("A3")},
                                               {4, QStringLiteral("Beto"), QDate(2024, 3, 4), QStringLiteral("B4")}};
    EXPECT_EQ(ArchivoDeVacaciones(filas, true),
              QByteArray("EA3     \r\n"
                         "V2024|1|0.00|04/03/2024|04/03/2024||04/03/2024\r\n"
                         "V2024|1|0.00|05/03/2024|05/03/2024||05/03/2024\r\n"
                         "EB4     \r\n"
                         "V2024|1|0.00|04/03/2024|04/03/2024||04/03/2024\r\n"));
    EXPECT_TRUE(ArchivoDeVacaciones(filas, false).startsWith("E3      \r\n"));
    EXPECT_EQ(NombreDeArchivoDeMovimientos(1), QStringLiteral("MovimientoDYH_1.txt"));
}
