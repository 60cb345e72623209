// The NOI 3.5/4 movement rows and the bytes of the ".dat" file, checked
// against lines written out by hand.

#include "payroll/MovimientosNOI35.h"

#include <gtest/gtest.h>

namespace {

// Each line carries this block of 22 zeros right after the code, dates and flag, and before a
// 30-character value field.
const QString kCeros22 = QStringLiteral("0000000000000000000000");

QString blancos(int n)
{
    return QString(n, u' ');
}

// Every row gets the same worker name and defaults to a value of 1.00 (100 at scale 2), no end
// date and no reference.
FilaNOI35 fila(int clave, const QDate& fecha, const QString& codigo, const QString& descripcion,
               const Decimal& valor = Decimal(100, 2), const QDate& fin = {}, const QString& referencia = {})
{
    return {clave, QStringLiteral("Ana López Ruiz"), fecha, codigo, descripcion, valor, fin, referencia};
}

// Marks the test failed when the writer reports an error, then decodes the bytes as Latin-1 so
// lines compare as QStrings.
QString texto(const ArchivoNOI35& a)
{
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    return QString::fromLatin1(a.bytes);
}

// An ordinary 480-minute day of type 1 with reference "R<key>", so the reference-based tests can
// tell employees apart.
FilaDeAsistencia dia(int clave, const QDate& d, const QString& estado = kAsistencia, int extra = 0)
{
    FilaDeAsistencia f;
    f.ClaveEmpleado = clave;
    f.Nombre = QStringLiteral("Empleado %1").arg(clave);
    f.Referencia = QStringLiteral("R%1").arg(clave);
    f.Dia = d;
    f.TipoDia = 1;
    f.Estado = estado;
    f.MinutosTrabajados = 480;
    f.MinutosPorTrabajar = 480;
    f.TiempoExtraAutorizado = extra;
    return f;
}

// March 4, 2024 is a Monday; the tests build weeks and periods from it.
const QDate kLunes(2024, 3, 4);

} // namespace

// The key is right-aligned in 5 characters ("  123", "    7"). The three forms are: (a) the code
// comes before the dates, followed by "S", then the value with two decimals; (b) incapacities
// write "F000", the letter after the dates, then "1" and a percentage, 100 for p and 50 for Q; (c)
// other incidences write "F000", the code after the dates, then "1". "FXR" in any letter case is
// written as code "2". After the zeros each form fills 30 characters, so "1.00" plus 26 blanks
// gives the 72-character line. Every line ends in CRLF.
TEST(ArchivoNOI35, lasTresFormasDeLinea)
{
    const QDate lunes = kLunes, miercoles = kLunes.addDays(2);
    struct Caso {
        const char* que;
        FilaNOI35 fila;
        QString linea;
    };
    const Caso casos[] = {
        {"ausentismo (a)", fila(123, lunes, QStringLiteral("2"), QStringLiteral("Ausentismo")),
         QStringLiteral("  12324040324040324S") + kCeros22 + QStringLiteral("1.00") + blancos(26)},
        {"incapacidad p al 100 (b)", fila(123, miercoles, QStringLiteral("p"), QStringLiteral("Incap. temporal R.T.")),
         QStringLiteral("  123F0004060324060324p") + kCeros22 + QStringLiteral("1  100") + blancos(24)},
        {"incapacidad Q al 50 (b)", fila(123, miercoles, QStringLiteral("Q"), QStringLiteral("Incap. perm. parc.")),
         QStringLiteral("  123F0004060324060324Q") + kCeros22 + QStringLiteral("1  50") + blancos(25)},
        {"otra incidencia (c)", fila(123, lunes, QStringLiteral("AT"), QStringLiteral("Accidente de Trabajo")),
         QStringLiteral("  123F0004040324040324AT") + kCeros22 + QStringLiteral("1") + blancos(29)},
        {"FXR en cualquier caso (c)", fila(123, lunes, QStringLiteral("fXr"), QStringLiteral("Retardos")),
         QStringLiteral("  123F00040403240403242") + kCeros22 + QStringLiteral("1") + blancos(29)},
        {"sueldo tecleado (a)", fila(7, lunes, QStringLiteral("P001"), QStringLiteral("Sueldo"), Decimal(2050, 2)),
         QStringLiteral("    7P0014040324040324S") + kCeros22 + QStringLiteral("20.50") + blancos(25)},
        {"horas extra fuera de destajo: la fecha inicial dos veces",
         fila(7, lunes, QStringLiteral("P003"), QStringLiteral("Tiempo Extra doble"), Decimal(90000, 4), lunes.addDays(6)),
         QStringLiteral("    7P0034040324040324S") + kCeros22 + QStringLiteral("9.00") + blancos(26)},
    };
    AjustesNOI35 a;
    for (const Caso& c : casos) {
        const QString l = texto(EscribeMovimientosNOI35({c.fila}, a));
        EXPECT_EQ(l, c.linea + QStringLiteral("\r\n")) << c.que;
    }
    EXPECT_EQ(casos[0].linea.size(), 72);
    EXPECT_EQ(casos[1].linea.size(), 75);
}

// In piecework the second date slot holds the end date (170324, which is kLunes plus 13), and
// 400000 at scale 4 is written as 40.00.
TEST(ArchivoNOI35, destajoEscribeLaFechaFinalYReferenciaAlineada)
{
    AjustesNOI35 a;
    a.AplicaDestajo = true;
    const FilaNOI35 labor = fila(123, kLunes, QStringLiteral("P001"), QStringLiteral("Horas de labor"), Decimal(400000, 4),
                                 kLunes.addDays(13), QStringLiteral("A12"));
    EXPECT_EQ(texto(EscribeMovimientosNOI35({labor}, a)),
              QStringLiteral("  123P0014040324170324S") + kCeros22 + QStringLiteral("40.00") + blancos(25) +
                  QStringLiteral("\r\n"));

    struct Caso {
        bool referencia, izquierda;
        const char* id;
    };
    // With Referencia on, "A12" is padded to 5 on the side ReferenciaALaIzquierda picks. With it
    // off, the key "  123" is right-aligned whatever the alignment flag says.
    for (const Caso c : {Caso{true, true, "A12  "}, Caso{true, false, "  A12"}, Caso{false, true, "  123"}}) {
        a.Referencia = c.referencia;
        a.ReferenciaALaIzquierda = c.izquierda;
        EXPECT_TRUE(texto(EscribeMovimientosNOI35({labor}, a)).startsWith(QLatin1String(c.id)))
            << c.referencia << c.izquierda;
    }
}

// One key of 6 digits, 123456, refuses the whole file with empty bytes, even though key 12 before
// it fits.
TEST(ArchivoNOI35, unaClaveQueNoCabeNoEscribeNada)
{
    AjustesNOI35 a;
    const std::vector<FilaNOI35> filas = {fila(12, kLunes, QStringLiteral("2"), QStringLiteral("Ausentismo")),
                                          fila(123456, kLunes, QStringLiteral("2"), QStringLiteral("Ausentismo"))};
    ArchivoNOI35 r = EscribeMovimientosNOI35(filas, a);
    EXPECT_TRUE(r.bytes.isEmpty());
    EXPECT_EQ(r.error, QStringLiteral("La clave del trabajador «123456» no cabe en 5 caracteres; no se generó el archivo"));
    // The same for a reference, and a worker without one cannot be named at all.
    a.Referencia = true;
    // The reference " EMP-001 " is trimmed to the 7-character "EMP-001", which is still too long,
    // and the error uses the trimmed text. A blank reference "  " gets its own message instead.
    std::vector<FilaNOI35> conReferencia = {fila(1, kLunes, QStringLiteral("2"), QStringLiteral("Ausentismo"), Decimal(100, 2),
                                                 {}, QStringLiteral(" EMP-001 "))};
    EXPECT_EQ(EscribeMovimientosNOI35(conReferencia, a).error, ClaveNoCabe(QStringLiteral("EMP-001")));
    conReferencia[0].Referencia = QStringLiteral("  ");
    r = EscribeMovimientosNOI35(conReferencia, a);
    EXPECT_TRUE(r.bytes.isEmpty());
    EXPECT_EQ(r.error, QStringLiteral("El empleado 1 no tiene referencia; no se generó el archivo"));
}

// Both ends count: February 1 to 28 is 28 days and valid, while to the 29th is 29 days and
// rejected. Day n of the period falls in week (n - 1) / 7, counting from zero, so day 8 is week 1
// and day 22 is week 3.
TEST(PeriodoNOI35, ambosExtremosCuentanYSemanasDeSieteDias)
{
    EXPECT_TRUE(PeriodoNOI35Valido(QDate(2024, 2, 1), QDate(2024, 2, 28)));
    EXPECT_FALSE(PeriodoNOI35Valido(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    const QDate inicio(2024, 2, 1);
    const std::pair<int, int> casos[] = {{1, 0}, {7, 0}, {8, 1}, {14, 1}, {15, 2}, {21, 2}, {22, 3}, {28, 3}};
    for (const auto& [n, semana] : casos)
        EXPECT_EQ(SemanaDelPeriodo(inicio, inicio.addDays(n - 1)), semana) << n;
}

// Days 9 and 10 fall in the second week, which sums 300 + 360 = 660 minutes, or 11 hours. That
// gives 9 double hours and 2 triple ones, while week 1's 6 hours are all double. Every row carries
// the period's start and end and the reference rather than the day's date.
TEST(CalculaNOI35, horasExtraPorSemanaDoblesYTriples)
{
    const QDate desde = kLunes, hasta = kLunes.addDays(13);
    // Week 1: 6 hours; week 2: 11 hours over two days.
    const std::vector<FilaDeAsistencia> dias = {dia(5, desde, kAsistencia, 360), dia(5, desde.addDays(8), kAsistencia, 300),
                                                dia(5, desde.addDays(9), kAsistencia, 360)};
    AjustesNOI35 a;
    auto r = CalculaMovimientosNOI35(dias, desde, hasta, a);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].ClaveIncidencia, QStringLiteral("P003"));
    EXPECT_EQ(r[0].Valor.conEscala(2).toString(), QStringLiteral("6.00"));
    EXPECT_EQ(r[1].ClaveIncidencia, QStringLiteral("P003"));
    EXPECT_EQ(r[1].Incidencia, kTiempoExtraDoble);
    EXPECT_EQ(r[1].Valor.conEscala(2).toString(), QStringLiteral("9.00"));
    EXPECT_EQ(r[2].ClaveIncidencia, QStringLiteral("P005"));
    EXPECT_EQ(r[2].Incidencia, kTiempoExtraTriple);
    EXPECT_EQ(r[2].Valor.conEscala(2).toString(), QStringLiteral("2.00"));
    for (const FilaNOI35& f : r) {
        EXPECT_EQ(f.Fecha, desde);
        EXPECT_EQ(f.FechaFinal, hasta);
        EXPECT_EQ(f.Referencia, QStringLiteral("R5"));
    }
    // Without triples the double row still holds 9 hours; without doubles nothing.
    a.ExportarHorasExtrasTriples = false;
    r = CalculaMovimientosNOI35(dias, desde, hasta, a);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].Valor.conEscala(2).toString(), QStringLiteral("9.00"));
    a.ExportarHorasExtrasTriples = true;
    a.ExportarHorasExtrasDobles = false;
    EXPECT_TRUE(CalculaMovimientosNOI35(dias, desde, hasta, a).empty());

    // Roundings of 95 minutes; 20 minutes in whole hours give no row.
    struct Caso {
        Redondeo r;
        int minutos;
        const char* valor;
    };
    a.ExportarHorasExtrasDobles = true;
    // 95 minutes become 60 in whole hours, 90 in half hours, and 95/60 = 1.5833 as a fraction. 20
    // minutes in whole hours round to 0 and produce no row.
    for (const Caso c : {Caso{Redondeo::HorasCompletas, 95, "1.0000"}, Caso{Redondeo::MediasHoras, 95, "1.5000"},
                         Caso{Redondeo::ParteFraccionaria, 95, "1.5833"}, Caso{Redondeo::HorasCompletas, 20, nullptr}}) {
        a.redondeo = c.r;
        r = CalculaMovimientosNOI35({dia(5, desde, kAsistencia, c.minutos)}, desde, hasta, a);
        if (!c.valor) {
            EXPECT_TRUE(r.empty());
            continue;
        }
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].Valor.conEscala(4).toString(), QString::fromLatin1(c.valor));
    }
}

// Each absence maps to a code. A plain absence with no incidence is "2"/"Ausentismo". FxR keeps
// "2" but uses its own description. The incapacity keeps "p", and a blank short code falls back to
// the incidence key 17. The kProximo day adds nothing, and the 120 overtime minutes give a P003
// row.
TEST(CalculaNOI35, faltasConSuClaveYDesplazadas)
{
    const QDate desde = kLunes, hasta = kLunes.addDays(6);
    auto conIncidencia = [&](int n, int clave, const char* corta, const char* descripcion) {
        FilaDeAsistencia d = dia(8, desde.addDays(n), kFalta);
        d.ClaveIncidencia = clave;
        d.DescripcionCorta = QString::fromLatin1(corta);
        d.DescripcionIncidencia = QString::fromLatin1(descripcion);
        return d;
    };
    const std::vector<FilaDeAsistencia> dias = {
        dia(8, desde, kFalta),                                     // Monday, unjustified
        conIncidencia(1, 30, "FxR", "Falta por retardos"),         // automatic absence
        conIncidencia(2, 20, "p", "Incap. temporal R.T."),         // incapacity
        conIncidencia(3, 17, "  ", "Tipo de falta 14"),            // blank short code: its key
        dia(8, desde.addDays(4), kAsistencia, 120),                // overtime
        dia(8, desde.addDays(5), kProximo)};
    AjustesNOI35 a;
    // Shifting by one day moves Monday's absence to Tuesday the 5th and moves both ends of the
    // overtime row's period a day later.
    a.Desplazar = true;
    a.DiasDesplazar = 1;
    const auto r = CalculaMovimientosNOI35(dias, desde, hasta, a);
    ASSERT_EQ(r.size(), 5u);
    const std::pair<const char*, const char*> esperado[] = {
        {"2", "Ausentismo"}, {"2", "Falta por retardos"}, {"p", "Incap. temporal R.T."}, {"17", "Tipo de falta 14"},
        {"P003", "Tiempo Extra doble"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r[i].ClaveIncidencia, QString::fromLatin1(esperado[i].first)) << i;
        EXPECT_EQ(r[i].Incidencia, QString::fromUtf8(esperado[i].second)) << i;
    }
    EXPECT_EQ(r[0].Fecha, QDate(2024, 3, 5));  // Monday's absence on Tuesday
    EXPECT_EQ(r[0].Fecha.dayOfWeek(), 2);
    EXPECT_EQ(r[0].Valor.conEscala(2).toString(), QStringLiteral("1.00"));
    EXPECT_FALSE(r[0].FechaFinal.isValid());
    EXPECT_EQ(r[4].Fecha, desde.addDays(1));  // overtime from the shifted start
    EXPECT_EQ(r[4].FechaFinal, hasta.addDays(1));

    // The shifted absence is written with Tuesday's date.
    EXPECT_TRUE(texto(EscribeMovimientosNOI35({r[0]}, a)).startsWith(QStringLiteral("    824050324050324S")));

    // Turning off absence export leaves a single row out of the five.
    a.ExportarFaltasPorAusentismo = false;
    EXPECT_EQ(CalculaMovimientosNOI35(dias, desde, hasta, a).size(), 1u);
}

// Labour minutes are capped at the scheduled 480: 600 counts as 480, and 540 minus 120 of overtime
// counts as 420. The absence adds 0, so employee 3 totals 900 minutes, or 15.00 hours. Employee
// 4's 90 minutes give 1.50. Each employee gets one labour row spanning the period, and employee
// 3's overtime row follows it.
TEST(CalculaNOI35, destajoTopaLasHorasYDaUnRenglonPorEmpleado)
{
    const QDate desde = kLunes, hasta = kLunes.addDays(20);
    FilaDeAsistencia largo = dia(3, desde, kAsistencia, 60);
    largo.MinutosTrabajados = 600;  // 10 h worked on an 8 h day: capped at 480
    FilaDeAsistencia conExtra = dia(3, desde.addDays(8));
    conExtra.MinutosTrabajados = 540;
    conExtra.TiempoExtra = 120;  // overtime is not labour: 420
    FilaDeAsistencia nada = dia(3, desde.addDays(15), kFalta);
    nada.MinutosTrabajados = 0;
    FilaDeAsistencia otro = dia(4, desde.addDays(2));
    otro.MinutosTrabajados = 90;
    AjustesNOI35 a;
    a.AplicaDestajo = true;
    const auto r = CalculaMovimientosNOI35({largo, conExtra, nada, otro}, desde, hasta, a);
    // No absence rows in piecework: labour, then overtime, per employee.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].ClaveEmpleado, 3);
    EXPECT_EQ(r[0].ClaveIncidencia, QStringLiteral("P001"));
    EXPECT_EQ(r[0].Incidencia, kHorasDeLabor);
    EXPECT_EQ(r[0].Valor.conEscala(2).toString(), QStringLiteral("15.00"));
    EXPECT_EQ(r[0].Fecha, desde);
    EXPECT_EQ(r[0].FechaFinal, hasta);
    EXPECT_EQ(r[1].Incidencia, kTiempoExtraDoble);
    EXPECT_EQ(r[2].ClaveEmpleado, 4);
    EXPECT_EQ(r[2].Valor.conEscala(2).toString(), QStringLiteral("1.50"));
    // Column 7 is the period's end in the file.
    EXPECT_TRUE(texto(EscribeMovimientosNOI35({r[0]}, a)).startsWith(QStringLiteral("    3P0014040324240324S")));
}
