// Worked time and overtime (P_CALCULA_DIA), lateness periods
// (P_CALCULA_PERIODOS) and the count of late entries with its automatic
// absence (P_CALCULA_RETARDOS), reached through punches as in the client.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// The employee's puntero starts on March 1, 2025, so every punch in these tests falls on or after
// it.
const QDate kPrimero(2025, 3, 1);

// Builds the timestamp of day d at h:m through the fixture's instante; marzo gives a day of March
// 2025.
QDateTime a(const QDate& d, int h, int m) { return instante(d, QTime(h, m)); }
QDate marzo(int dia) { return QDate(2025, 3, dia); }

// Company with late-entry control on: 3 late entries per 15-day period, plus calendar 1 with
// tolerance 10 on every weekday and employee 1 on it.
class Tiempos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // ControlDeRetardos = 1 turns counting on, Retardos = 3 sets how many late entries a
        // period allows, and PeriodoRetardos = 15 sets the period length.
        ejecuta(cx, QStringLiteral("Update Empresa Set ToleranciaEntrada = 15, ToleranciaSalida = 30, "
                                   "ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
        // Every day a working day, 08:00 for 540 minutes, on-time tolerance 10.
        maestro(cx, 1);
        // Day numbers 1 to 7 each get a detail row, so any date of the month is a working day.
        for (int dia = 1; dia <= 7; ++dia)
            detalle(cx, 1, {.numDia = dia, .tolEntrada = 10, .tolSalida = 5});
        empleado(cx, {.clave = 1, .puntero = kPrimero, .numDia = numDia(kPrimero)});
    }

    // Adds a catalogue incident whose short text is used for both descriptions; the flags go in
    // unchanged.
    void incidencia(int clave, const QString& corta, int sancion, int afectarDia, int entrarTarde)
    {
        ejecuta(cx,
                QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                               "DescripcionCorta, Sancion, AfectarDia, EntrarTarde) "
                               "Values (:C, :D, :Corta, :S, :A, :T)"),
                {{"C", clave}, {"D", corta}, {"Corta", corta}, {"S", sancion}, {"A", afectarDia}, {"T", entrarTarde}});
    }

    // An incident applied by hand to a slot of a day.
    void aplica(const QDate& d, int clave, int slot)
    {
        // Sets the chosen slot of the day's row, matched by an Entrada within [d, d + 1 day), and
        // then records the matching Incidencias row with Num = slot.
        ejecuta(cx,
                QStringLiteral("Update Asistencia Set %1 = :C Where ClaveEmpleado = 1 And Entrada >= :D And Entrada < :H")
                    .arg(slot == 1 ? QStringLiteral("ClaveIncidencia") : QStringLiteral("ClaveIncidencia_2")),
                {{"C", clave}, {"D", instante(d)}, {"H", instante(d.addDays(1))}});
        ejecuta(cx,
                QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, Folio) "
                               "Values (:C, 1, :D, :N, 'A1')"),
                {{"C", clave}, {"D", d}, {"N", slot}});
    }

    // Runs the recount from midnight of d and wraps MENSAJE and RETARDOS as a Checada with the
    // other two fields 0.
    Checada recuenta(const QDate& d)
    {
        const Fila f = una(cx, QStringLiteral("Select MENSAJE, RETARDOS From P_CALCULA_RETARDOS(1, :H)"),
                           {{"H", instante(d)}});
        return {0, f[0].toInt(), f[1].toInt(), 0};
    }

    // The key of the catalogue entry whose short text is FXR, read through cuenta.
    int fxr() { return cuenta(cx, QStringLiteral("Select ClaveIncidencia From CatalogoIncidencias Where DescripcionCorta = 'FXR'")); }

    // NumRetardo and the two slots of a day.
    std::tuple<int, int, int> estado(const QDate& d)
    {
        // The tuple is (NumRetardo, slot 1 key, slot 2 key), with 0 meaning an empty slot.
        const Fila f = dia(cx, 1, d);
        return {f["NumRetardo"].toInt(), f["ClaveIncidencia"].toInt(), f["ClaveIncidencia_2"].toInt()};
    }

    // Dates of every incident whose catalogue entry is FXR, oldest first.
    std::vector<QDate> faltas()
    {
        std::vector<QDate> r;
        for (const Fila& f : filas(cx, QStringLiteral("Select i.FechaIncidencia From Incidencias i "
                                                      "Join CatalogoIncidencias c On c.ClaveIncidencia = i.ClaveIncidencia "
                                                      "Where c.DescripcionCorta = 'FXR' Order By 1")))
            r.push_back(f[0].toDate());
        return r;
    }

    // Each 08:30 entry is 30 minutes after the 08:00 start, past the tolerance of 10, so all four
    // count as late.
    void retardos2579()
    {
        for (int d : {2, 5, 7, 9})
            checa(cx, 1, a(marzo(d), 8, 30));
    }
};

// Each case sets a period length and queries at 23:59 of the date. With 7 and 9, May 15 and May 19
// both fall in the week of May 13 to 19. With 15, a month splits into the 1st to the 15th and the
// 16th to month end (Feb 29 in 2024, Feb 28 in 2023). With 30, the period is the calendar month.
TEST_F(Tiempos, periodos)
{
    struct Caso {
        int periodo;
        QDate fecha, inicio, fin;
    } casos[] = {
        {7, QDate(2024, 5, 15), QDate(2024, 5, 13), QDate(2024, 5, 19)},
        {7, QDate(2024, 5, 19), QDate(2024, 5, 13), QDate(2024, 5, 19)},
        {7, QDate(2024, 5, 13), QDate(2024, 5, 13), QDate(2024, 5, 19)},
        {9, QDate(2024, 5, 19), QDate(2024, 5, 13), QDate(2024, 5, 19)},
        {15, QDate(2024, 2, 20), QDate(2024, 2, 16), QDate(2024, 2, 29)},
        {15, QDate(2023, 2, 20), QDate(2023, 2, 16), QDate(2023, 2, 28)},
        {15, QDate(2023, 2, 15), QDate(2023, 2, 1), QDate(2023, 2, 15)},
        {30, QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {30, QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString() + " / " + std::to_string(c.periodo));
        // Retardos = 4 differs from the fixture's 3, so MAXRETARDOS is shown to come from the
        // company row.
        ejecuta(cx, QStringLiteral("Update Empresa Set PeriodoRetardos = :P, Retardos = 4"), {{"P", c.periodo}});
        const Fila f = una(cx, QStringLiteral("Select * From P_CALCULA_PERIODOS(:H)"),
                           {{"H", instante(c.fecha, QTime(23, 59))}});
        EXPECT_EQ(f["FECHAINIPERIODO"].toDate(), c.inicio);
        EXPECT_EQ(f["FECHAFINPERIODO"].toDate(), c.fin);
        EXPECT_EQ(f["MAXRETARDOS"].toInt(), 4);
        EXPECT_EQ(f["PERIODORETARDOS"].toInt(), c.periodo);
    }
}

// Late entries on March 2, 5 and 7 count 1, 2 and 3. The third one returns tipo 1 with code 24 and
// puts the absence on March 7. March 9 starts again at 1.
TEST_F(Tiempos, elTercerRetardoDeLaQuincenaEsFalta)
{
    const Checada r2 = checa(cx, 1, a(marzo(2), 8, 30));
    EXPECT_EQ(r2.mensaje, 31);
    EXPECT_EQ(r2.retardos, 1);
    checa(cx, 1, a(marzo(5), 8, 30));
    const Checada r7 = checa(cx, 1, a(marzo(7), 8, 30));
    EXPECT_EQ(r7.tipo, 1);
    EXPECT_EQ(r7.mensaje, 24);
    EXPECT_EQ(r7.retardos, 3);
    const Checada r9 = checa(cx, 1, a(marzo(9), 8, 30));
    EXPECT_EQ(r9.mensaje, 31);
    EXPECT_EQ(r9.retardos, 1);

    const int k = fxr();
    EXPECT_EQ(k, 1);  // the catalogue was empty
    EXPECT_EQ(estado(marzo(2)), std::make_tuple(1, 0, 0));
    EXPECT_EQ(estado(marzo(5)), std::make_tuple(2, 0, 0));
    // Only the day that reached the limit holds the absence, in slot 1.
    EXPECT_EQ(estado(marzo(7)), std::make_tuple(3, k, 0));
    EXPECT_EQ(estado(marzo(9)), std::make_tuple(1, 0, 0));
    EXPECT_EQ(faltas(), std::vector<QDate>{marzo(7)});

    // The automatic incident is written with Num 1, Folio "0" and the login of the connection.
    const Fila i = una(cx, QStringLiteral("Select * From Incidencias"));
    EXPECT_EQ(i["Num"].toInt(), 1);
    EXPECT_EQ(i["Folio"].toString(), QStringLiteral("0"));
    EXPECT_EQ(i["LoginAplico"].toString(), QStringLiteral("SYSDBA"));
    const Fila c = una(cx, QStringLiteral("Select * From CatalogoIncidencias"));
    EXPECT_EQ(c["DescripcionIncidencia"].toString(), QStringLiteral("Falta automatica por acumulacion de retardos"));
    EXPECT_EQ(c["Sancion"].toInt(), 1);
    EXPECT_EQ(c["AfectarDia"].toInt(), 1);

    // Another fortnight starts its own count.
    EXPECT_EQ(checa(cx, 1, a(marzo(17), 8, 30)).retardos, 1);
}

// With keys 4 and 9 taken and no FXR entry, the created entry gets 10, after the highest key 9.
// Once a second FXR entry with key 2 exists, the absence on March 7 uses 2.
TEST_F(Tiempos, laFaltaAutomaticaUsaLaClaveMasBajaOLaSiguiente)
{
    incidencia(4, QStringLiteral("INC"), 1, 1, 0);
    incidencia(9, QStringLiteral("OTR"), 1, 1, 0);
    checa(cx, 1, a(marzo(2), 8, 30));
    EXPECT_EQ(fxr(), 10);

    incidencia(2, QStringLiteral("FXR"), 1, 1, 0);
    // The recount from March 2 leaves both FXR entries in the catalogue; no third one is created.
    recuenta(marzo(2));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta = 'FXR'")), 2);
    retardos2579();
    EXPECT_EQ(std::get<1>(estado(marzo(7))), 2);
}

// 08:09 is within the tolerance of 10 and gives code 7 with no count; 08:11 is one minute past it
// and gives code 31 with count 1.
TEST_F(Tiempos, laToleranciaDecideElRetardo)
{
    const Checada nueve = checa(cx, 1, a(marzo(2), 8, 9));
    EXPECT_EQ(nueve.mensaje, 7);
    EXPECT_EQ(nueve.retardos, 0);
    const Checada once = checa(cx, 1, a(marzo(3), 8, 11));
    EXPECT_EQ(once.mensaje, 31);
    EXPECT_EQ(once.retardos, 1);
    EXPECT_EQ(std::get<0>(estado(marzo(2))), 0);
    EXPECT_EQ(std::get<0>(estado(marzo(3))), 1);
}

// A late-entry permission (EntrarTarde 1, Sancion 0) on March 5, followed by a recount, clears
// that day's count. March 7 becomes the second late entry and March 9 the third, so the absence
// moves from March 7 to March 9.
TEST_F(Tiempos, unPermisoMueveLaFaltaYElRecuentoLimpiaLoQueYaNoCuenta)
{
    retardos2579();
    incidencia(5, QStringLiteral("PLT"), 0, 0, 1);
    aplica(marzo(5), 5, 1);
    recuenta(marzo(5));
    EXPECT_EQ(faltas(), std::vector<QDate>{marzo(9)});
    const int k = fxr();
    EXPECT_EQ(estado(marzo(2)), std::make_tuple(1, 0, 0));
    EXPECT_EQ(estado(marzo(5)), std::make_tuple(0, 5, 0));
    EXPECT_EQ(estado(marzo(7)), std::make_tuple(2, 0, 0));
    EXPECT_EQ(estado(marzo(9)), std::make_tuple(3, k, 0));
}

// After the recount, a permission placed in slot 2 sits in slot 1 and its Incidencias row has Num
// 1.
TEST_F(Tiempos, unPermisoEnElSegundoLugarPasaAlPrimero)
{
    retardos2579();
    incidencia(5, QStringLiteral("PLT"), 0, 0, 1);
    aplica(marzo(5), 5, 2);
    recuenta(marzo(5));
    EXPECT_EQ(estado(marzo(5)), std::make_tuple(0, 5, 0));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Num From Incidencias Where ClaveIncidencia = 5")), 1);
}

// SAN and AMO are sanctions that don't affect the day. Five late entries put the absence on March
// 7 before any manual slot is set.
TEST_F(Tiempos, laFaltaAutomaticaNuncaPisaUnaIncidenciaManual)
{
    incidencia(6, QStringLiteral("SAN"), 1, 0, 0);
    incidencia(7, QStringLiteral("AMO"), 1, 0, 0);
    for (int d : {2, 5, 7, 9, 11})
        checa(cx, 1, a(marzo(d), 8, 30));
    const int k = fxr();

    // One manual slot: the absence takes the other.
    aplica(marzo(7), 6, 1);
    // With slot 1 manual, the recount moves the absence to slot 2 and its incident row to Num 2.
    recuenta(marzo(7));
    EXPECT_EQ(estado(marzo(7)), std::make_tuple(3, 6, k));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Num From Incidencias Where ClaveIncidencia = :K"), {{"K", k}}), 2);

    // Both slots manual: they stay, and the absence goes to the next late
    // entry with a free slot.
    aplica(marzo(7), 7, 2);
    // With both slots manual on March 7, March 9 becomes the fourth late entry and takes the
    // absence. March 11 then restarts at 1.
    recuenta(marzo(7));
    EXPECT_EQ(estado(marzo(7)), std::make_tuple(3, 6, 7));
    EXPECT_EQ(estado(marzo(9)), std::make_tuple(4, k, 0));
    EXPECT_EQ(estado(marzo(11)), std::make_tuple(1, 0, 0));
    EXPECT_EQ(faltas(), std::vector<QDate>{marzo(9)});
}

// With control off, a late entry returns code 8 and is not counted.
TEST_F(Tiempos, sinControlDeRetardosSoloSeAvisa)
{
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 0"));
    const Checada r = checa(cx, 1, a(marzo(2), 8, 30));
    EXPECT_EQ(r.mensaje, 8);
    EXPECT_EQ(r.retardos, 0);
}

// The permission is applied to March 2 before its entry is punched. The 08:30 entry then returns
// the same tipo 1 and code 7 as an entry within tolerance.
TEST_F(Tiempos, retardoDisculpadoEsUnaEntradaSinMas)
{
    incidencia(5, QStringLiteral("PLT"), 0, 0, 1);
    checa(cx, 1, a(marzo(1), 8, 0));  // makes the days
    aplica(marzo(2), 5, 1);
    const Checada r = checa(cx, 1, a(marzo(2), 8, 30));
    EXPECT_EQ(r.tipo, 1);
    EXPECT_EQ(r.mensaje, 7);
    EXPECT_EQ(r.retardos, 0);
}

// The schedule is 08:00 for 540 minutes, so 17:00. With both permissions, 07:30 to 18:00 gives 540
// + 30 + 60 = 630 worked and 90 overtime. Only before gives 570 and 30; only after gives 600 and
// 60. Neither gives 540. A late entry or an early exit still gives 540. Authorised overtime equals
// overtime only when it is automatic, otherwise 0.
TEST_F(Tiempos, minutosTrabajadosYTiempoExtraSegunLosPermisos)
{
    struct Caso {
        int antes, despues, automatico;
        QTime entra, sale;
        int trabajados, extra, autorizado;
    } casos[] = {
        {1, 1, 1, QTime(7, 30), QTime(18, 0), 630, 90, 90},
        {1, 1, 0, QTime(7, 30), QTime(18, 0), 630, 90, 0},
        {1, 1, 1, QTime(8, 20), QTime(16, 0), 540, 0, 0},
        {1, 0, 1, QTime(7, 30), QTime(18, 0), 570, 30, 30},
        {1, 0, 1, QTime(8, 20), QTime(18, 0), 540, 0, 0},
        {0, 1, 1, QTime(8, 20), QTime(16, 0), 540, 0, 0},
        {0, 1, 1, QTime(7, 30), QTime(18, 0), 600, 60, 60},
        {0, 0, 0, QTime(7, 0), QTime(19, 0), 540, 0, 0},
        {0, 0, 1, QTime(8, 20), QTime(16, 0), 540, 0, 0},
    };
    checa(cx, 1, a(marzo(1), 8, 0));  // makes the days
    // All cases reuse the March 3 row, rewritten before each computation.
    const int num = dia(cx, 1, marzo(3))["NumAsistencia"].toInt();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.antes << c.despues << c.automatico << " "
                                        << c.entra.toString().toStdString());
        ejecuta(cx, QStringLiteral("Update Empleados Set TiempoExtraAntes = :A, TiempoExtraDespues = :D, "
                                   "TiempoExtraAutomatico = :X"),
                {{"A", c.antes}, {"D", c.despues}, {"X", c.automatico}});
        // A previous authorisation that a non-automatic recompute must reset.
        ejecuta(cx, QStringLiteral("Update Asistencia Set StatusEntrada = 'S', StatusSalida = 'S', "
                                   "RegistroEntrada = :E, RegistroSalida = :S, TiempoExtraAutorizado = 77 "
                                   "Where NumAsistencia = :N"),
                {{"E", a(marzo(3), c.entra.hour(), c.entra.minute())},
                 {"S", a(marzo(3), c.sale.hour(), c.sale.minute())},
                 {"N", num}});
        // P_CALCULA_DIA returns the minutes and also stores them on the row, so both are checked.
        const int w = cuenta(cx, QStringLiteral("Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:N)"), {{"N", num}});
        const Fila f = dia(cx, 1, marzo(3));
        EXPECT_EQ(w, c.trabajados);
        EXPECT_EQ(f["MinutosTrabajados"].toInt(), c.trabajados);
        EXPECT_EQ(f["TiempoExtra"].toInt(), c.extra);
        EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), c.autorizado);
    }
}

// With only the entry punched, P_CALCULA_DIA returns 0 and the row keeps 0 minutes.
TEST_F(Tiempos, sinAmbasChecadasElDiaNoCambia)
{
    checa(cx, 1, a(marzo(3), 8, 0));
    const Fila f = dia(cx, 1, marzo(3));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:N)"), {{"N", f["NumAsistencia"]}}),
              0);
    EXPECT_EQ(dia(cx, 1, marzo(3))["MinutosTrabajados"].toInt(), 0);
}

} // namespace
