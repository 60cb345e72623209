// Applying and removing incidents (P_APLICA_INCIDENCIAS,
// P_SUPRIME_INCIDENCIAS) as the attendance card and the apply-incidents
// window call them, each call in its own committed transaction.
//
// The company: every day a working day, 08:00 for 540 minutes, on-time
// tolerance 10; three late entries a fortnight make an automatic absence.
// Employee 1 has March 2025 generated; 2 has an open schedule; 3 a calendar
// without detail rows.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Drives P_APLICA_INCIDENCIAS and P_SUPRIME_INCIDENCIAS and checks what each leaves in three
// places: the attendance rows (slots ClaveIncidencia and ClaveIncidencia_2 and the permit
// minutes), the Incidencias register (date and Num), and the BitacoraIncidencias log, where Status
// 0 is an apply and 1 a removal. The fixture catalogue holds whole-day incidents, two kinds of
// permit and the automatic absence. The refusal tests check the message code and also that every
// count is left unchanged. Other tests cover day generation, the automatic absence from late
// entries, open schedules, days with two rows and long logins.
QDate marzo(int dia) { return QDate(2025, 3, dia); }
QDateTime a(const QDate& d, int h, int m) { return instante(d, QTime(h, m)); }

// The catalogue of the fixture.
enum : int {
    // AfectarDia 1 and Sancion 0. It can share a day with kVacacion but not with kSuspension.
    kJustificada = 10,  // paid absence: no sanction, whole day
    kSuspension = 11,   // sanction, whole day
    // EntrarTarde 1, so the late-entry minutes passed to aplica are written to the day.
    kLlegarTarde = 12,  // permit to arrive late
    // SalirTemprano 1, so only the early-exit minutes are written.
    kSalirTemprano = 13,
    kVacacion = 14,     // no sanction, whole day
    // Sancion 1 and AfectarDia 1. Applying it by hand is refused with code 5.
    kFxr = 20,          // the automatic absence
    // Not inserted into the catalogue, so the procedures answer with code 3.
    kNoExiste = 99,
};

// MENSAJE and DIASGENERADOS from P_APLICA_INCIDENCIAS. It is compared as a whole, so the day count
// is checked along with the code.
struct Resultado {
    int mensaje;
    int dias;
    bool operator==(const Resultado&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Resultado& r)
{
    return os << "{mensaje " << r.mensaje << ", dias " << r.dias << "}";
}

// Every test starts from the same company, catalogue and employees. Employee 1's March rows
// already exist, and apply and remove work on those rows.
class Incidencias : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Late entries count: three within 15 days make an automatic absence.
        ejecuta(cx, QStringLiteral("Update Empresa Set ToleranciaEntrada = 15, ToleranciaSalida = 30, "
                                   "ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
        maestro(cx, 1);
        for (int dia = 1; dia <= 7; ++dia)
            detalle(cx, 1, {.numDia = dia, .tolEntrada = 10, .tolSalida = 5});
        // Calendar 2 has a master row only, so employee 3 has nothing to generate days from.
        maestro(cx, 2);  // no detail rows

        //           clave          corta  sancion dia tarde temprano
        incidencia(kJustificada, "FJ", 0, 1, 0, 0);
        incidencia(kSuspension, "SUS", 1, 1, 0, 0);
        incidencia(kLlegarTarde, "PLT", 0, 0, 1, 0);
        incidencia(kSalirTemprano, "PST", 0, 0, 0, 1);
        incidencia(kVacacion, "VAC", 0, 1, 0, 0);
        incidencia(kFxr, "FXR", 1, 1, 0, 0);

        empleado(cx, {.clave = 1, .puntero = marzo(1), .numDia = numDia(marzo(1))});
        // Creates March 1 through 31 for employee 1, so most tests apply to an existing row and
        // generate nothing.
        EXPECT_EQ(initDia(cx, 1, 31).dias, 31);
        // Calendar 0 with an open schedule: employee 2 never gets generated days.
        empleado(cx, {.clave = 2, .calendario = 0, .horarioAbierto = 1});
        empleado(cx, {.clave = 3, .calendario = 2, .puntero = marzo(1), .numDia = numDia(marzo(1))});
    }

    // The short code is bound to both DescripcionIncidencia and DescripcionCorta.
    void incidencia(int clave, const char* corta, int sancion, int afectarDia, int tarde, int temprano)
    {
        ejecuta(cx,
                QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                               "DescripcionCorta, Sancion, AfectarDia, EntrarTarde, SalirTemprano) "
                               "Values (:C, :D, :D, :S, :A, :T, :E)"),
                {{"C", clave},
                 {"D", QString::fromLatin1(corta)},
                 {"S", sancion},
                 {"A", afectarDia},
                 {"T", tarde},
                 {"E", temprano}});
    }

    // slot is the requested slot (N). tarde and temprano are the permit minutes. Folio and
    // observations are always F-7 and "Aplicada por RH", and the log tests check them.
    Resultado aplica(int empleado, const QDate& d, int incidencia, int slot = 1, int tarde = 0, int temprano = 0)
    {
        const Fila f = una(cx,
                           QStringLiteral("Select MENSAJE, DIASGENERADOS From P_APLICA_INCIDENCIAS(:E, :F, :I, "
                                          ":Tarde, :Temprano, :Folio, :Obs, :N)"),
                           {{"E", empleado},
                            {"F", instante(d)},
                            {"I", incidencia},
                            {"Tarde", tarde},
                            {"Temprano", temprano},
                            {"Folio", QStringLiteral("F-7")},
                            {"Obs", QStringLiteral("Aplicada por RH")},
                            {"N", slot}});
        // Column 0 is the result code (1 on success in these tests) and column 1 the number of
        // days generated.
        return {f[0].toInt(), f[1].toInt()};
    }

    // Returns only the MENSAJE code. The folio S-9 and the note are what the removal log row must
    // carry.
    int suprime(int empleado, const QDate& d, int incidencia)
    {
        return cuenta(cx,
                      QStringLiteral("Select MENSAJE From P_SUPRIME_INCIDENCIAS(:E, :F, :I, :Folio, :Obs)"),
                      {{"E", empleado},
                       {"F", instante(d)},
                       {"I", incidencia},
                       {"Folio", QStringLiteral("S-9")},
                       {"Obs", QStringLiteral("Error de captura")}});
    }

    // Slots 1 and 2 of every row of the day, in entry order.
    std::vector<std::pair<int, int>> lugaresDe(int empleado, const QDate& d)
    {
        // The day is the half-open range [d, d+1) on Entrada, so a row that starts at midnight of
        // the next day is not included.
        std::vector<std::pair<int, int>> r;
        for (const Fila& f : filas(cx,
                                   QStringLiteral("Select ClaveIncidencia, ClaveIncidencia_2 From Asistencia "
                                                  "Where ClaveEmpleado = :E And Entrada >= :D And Entrada < :H "
                                                  "Order By Entrada"),
                                   {{"E", empleado}, {"D", instante(d)}, {"H", instante(d.addDays(1))}}))
            r.emplace_back(f[0].toInt(), f[1].toInt());
        return r;
    }
    // Employee 1 always has a row for each March day. at(0) throws std::out_of_range if the day
    // has no row.
    std::pair<int, int> lugares(const QDate& d) { return lugaresDe(1, d).at(0); }

    // The day's permit minutes: late entry, early exit.
    std::pair<int, int> minutos(const QDate& d)
    {
        // dia returns employee 1's row for the date.
        const Fila f = dia(cx, 1, d);
        return {f["MinutosEntrarTarde"].toInt(), f["MinutosSalirTemprano"].toInt()};
    }

    // Row counts used to check that a refused call wrote nothing.
    int registro() { return cuenta(cx, QStringLiteral("Select Count(*) From Incidencias")); }
    int bitacora() { return cuenta(cx, QStringLiteral("Select Count(*) From BitacoraIncidencias")); }
    int filasDeAsistencia() { return cuenta(cx, QStringLiteral("Select Count(*) From Asistencia")); }

    // Register rows of an incident: (date, Num).
    std::vector<std::pair<QDate, int>> registroDe(int incidencia)
    {
        // Sorted by date. The Num in each pair is the slot the register says the incident took.
        std::vector<std::pair<QDate, int>> r;
        for (const Fila& f : filas(cx,
                                   QStringLiteral("Select FechaIncidencia, Num From Incidencias "
                                                  "Where ClaveIncidencia = :I Order By 1"),
                                   {{"I", incidencia}}))
            r.emplace_back(f[0].toDate(), f[1].toInt());
        return r;
    }
};

// Code 1 with zero generated days, because March 4 already exists.
TEST_F(Incidencias, aplicarEscribeElDiaElRegistroYLaBitacora)
{
    // Slot 2 asked on an empty day goes to slot 1.
    EXPECT_EQ(aplica(1, marzo(4), kJustificada, 2), (Resultado{1, 0}));
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(int(kJustificada), 0));

    const Fila i = una(cx, QStringLiteral("Select * From Incidencias"));
    EXPECT_EQ(i["ClaveIncidencia"].toInt(), kJustificada);
    EXPECT_EQ(i["ClaveEmpleado"].toInt(), 1);
    EXPECT_EQ(i["FechaIncidencia"].toDate(), marzo(4));
    EXPECT_EQ(i["Num"].toInt(), 1);
    EXPECT_EQ(i["LoginAplico"].toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(i["Folio"].toString(), QStringLiteral("F-7"));
    EXPECT_EQ(i["Observaciones"].toString(), QStringLiteral("Aplicada por RH"));
    EXPECT_FALSE(i["FechaAplico"].isNull());

    const Fila b = una(cx, QStringLiteral("Select * From BitacoraIncidencias"));
    EXPECT_EQ(b["Status"].toInt(), 0);
    EXPECT_EQ(b["ClaveIncidencia"].toInt(), kJustificada);
    EXPECT_EQ(b["ClaveEmpleado"].toInt(), 1);
    EXPECT_EQ(b["FechaIncidencia"].toDateTime(), instante(marzo(4)));
    EXPECT_EQ(b["Num"].toInt(), 1);
    EXPECT_EQ(b["LoginAplico"].toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(b["Folio"].toString(), QStringLiteral("F-7"));
    EXPECT_EQ(b["Observaciones"].toString(), QStringLiteral("Aplicada por RH"));
    // The register and the log carry the same application time.
    EXPECT_EQ(b["FechaAplico"].toDateTime(), i["FechaAplico"].toDateTime());

    // A second compatible incident takes slot 2, whatever slot was asked.
    EXPECT_EQ(aplica(1, marzo(4), kVacacion, 1), (Resultado{1, 0}));
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(int(kJustificada), int(kVacacion)));
    EXPECT_EQ(registroDe(kVacacion), (std::vector<std::pair<QDate, int>>{{marzo(4), 2}}));
}

// Sets up three applications: the 3rd has slot 1 taken and the 5th has both slots taken. The later
// checks compare against these three rows.
TEST_F(Incidencias, lasNegativasNoEscribenNada)
{
    aplica(1, marzo(3), kJustificada);  // slot 1 of the 3rd
    aplica(1, marzo(5), kJustificada);
    aplica(1, marzo(5), kVacacion);  // both slots of the 5th
    const int asistencia = filasDeAsistencia();

    struct Caso {
        const char* que;
        int empleado;
        QDate fecha;
        int incidencia;
        int slot;
        int mensaje;
    } casos[] = {
        {"slot 0", 1, marzo(3), kVacacion, 0, 0},
        {"slot 3", 1, marzo(3), kVacacion, 3, 0},
        {"not in the catalogue", 1, marzo(3), kNoExiste, 1, 3},
        {"catalogue checked before the employee", 77, marzo(3), kNoExiste, 1, 3},
        {"employee not registered", 77, marzo(3), kJustificada, 1, 4},
        {"the automatic absence", 1, marzo(6), kFxr, 1, 5},
        {"the same incident again", 1, marzo(3), kJustificada, 2, 2},
        {"a sanction beside a paid absence", 1, marzo(3), kSuspension, 1, 7},
        {"both slots taken", 1, marzo(5), kLlegarTarde, 1, 8},
        {"no calendar to make the day", 3, marzo(6), kJustificada, 1, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(aplica(c.empleado, c.fecha, c.incidencia, c.slot).mensaje, c.mensaje);
    }
    EXPECT_EQ(registro(), 3);
    EXPECT_EQ(bitacora(), 3);
    EXPECT_EQ(filasDeAsistencia(), asistencia);
    EXPECT_EQ(lugares(marzo(3)), std::make_pair(int(kJustificada), 0));
    EXPECT_EQ(lugares(marzo(6)), std::make_pair(0, 0));
    EXPECT_EQ(puntero(cx, 3).fecha, marzo(1));
}

// The pointer is on March 1 and the target is March 11, so 10 missing days plus 30 beyond make 40
// rows. The pointer then moves to April 10.
TEST_F(Incidencias, generaLosDiasQueFaltanAntesDeAplicar)
{
    // Pointer 10 days before the date: those days and 30 more.
    empleado(cx, {.clave = 4, .puntero = marzo(1), .numDia = numDia(marzo(1))});
    EXPECT_EQ(aplica(4, marzo(11), kJustificada), (Resultado{1, 40}));
    EXPECT_EQ(lugaresDe(4, marzo(11)), (std::vector<std::pair<int, int>>{{kJustificada, 0}}));
    EXPECT_EQ(puntero(cx, 4).fecha, marzo(1).addDays(40));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 4")), 40);

    // A day already made generates nothing.
    EXPECT_EQ(aplica(4, marzo(12), kJustificada), (Resultado{1, 0}));

    // Never generated: generation starts today, so the span counts from today.
    empleado(cx, {.clave = 5});
    // Today plus 5 gives those 5 days and the 30 that follow, 35 in all.
    const QDate d = hoy(cx).addDays(5);
    EXPECT_EQ(aplica(5, d, kJustificada), (Resultado{1, 35}));
    EXPECT_EQ(lugaresDe(5, d).size(), 1u);
}

// Three late entries at 08:30, past the 10-minute row tolerance, fall on the 2nd, 5th and 7th.
// They are inside the 15-day period, so the 7th gets the automatic absence.
TEST_F(Incidencias, unPermisoDesplazaLaFaltaAutomatica)
{
    for (int d : {2, 5, 7})
        checa(cx, 1, a(marzo(d), 8, 30));
    ASSERT_EQ(lugares(marzo(7)), std::make_pair(int(kFxr), 0));

    // The permit goes to slot 2 beside the absence, which gives way; the
    // recount then finds the 7th excused and moves the permit to slot 1.
    EXPECT_EQ(aplica(1, marzo(7), kLlegarTarde, 1, 45), (Resultado{1, 0}));
    EXPECT_EQ(lugares(marzo(7)), std::make_pair(int(kLlegarTarde), 0));
    EXPECT_TRUE(registroDe(kFxr).empty());
    EXPECT_EQ(registroDe(kLlegarTarde), (std::vector<std::pair<QDate, int>>{{marzo(7), 1}}));
    // Only the permit was logged, and its log row keeps Num 2, the slot it was first written to
    // before the recount moved it.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Num From BitacoraIncidencias")), 2);
    EXPECT_EQ(dia(cx, 1, marzo(7))["NumRetardo"].toInt(), 0);

    // A sanction does not excuse: the absence comes back to the day, in the
    // slot the sanction left free.
    checa(cx, 1, a(marzo(10), 8, 30));
    ASSERT_EQ(lugares(marzo(10)), std::make_pair(int(kFxr), 0));
    EXPECT_EQ(aplica(1, marzo(10), kSuspension).mensaje, 1);
    EXPECT_EQ(lugares(marzo(10)), std::make_pair(int(kFxr), int(kSuspension)));
    EXPECT_EQ(registroDe(kFxr), (std::vector<std::pair<QDate, int>>{{marzo(10), 1}}));
}

// A late-entry permit keeps only its late-entry minutes and an early-exit permit only its
// early-exit minutes. Removing one clears its own minutes and slot and leaves the other's slot
// where it was.
TEST_F(Incidencias, cadaPermisoConservaSusMinutos)
{
    // Minutes of the other kind passed along are not written.
    EXPECT_EQ(aplica(1, marzo(4), kLlegarTarde, 1, 90, 45).mensaje, 1);
    EXPECT_EQ(minutos(marzo(4)), std::make_pair(90, 0));
    EXPECT_EQ(aplica(1, marzo(4), kSalirTemprano, 2, 15, 30).mensaje, 1);
    EXPECT_EQ(minutos(marzo(4)), std::make_pair(90, 30));
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(int(kLlegarTarde), int(kSalirTemprano)));

    EXPECT_EQ(suprime(1, marzo(4), kLlegarTarde), 1);
    EXPECT_EQ(minutos(marzo(4)), std::make_pair(0, 30));
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(0, int(kSalirTemprano)));
    EXPECT_EQ(suprime(1, marzo(4), kSalirTemprano), 1);
    EXPECT_EQ(minutos(marzo(4)), std::make_pair(0, 0));
}

// Removing the slot-2 incident leaves slot 1 alone. The log gains a Status 1 row with the removed
// incident's Num and the removal folio.
TEST_F(Incidencias, suprimirQuitaElDiaElRegistroYDejaBitacora)
{
    aplica(1, marzo(4), kJustificada);
    aplica(1, marzo(4), kVacacion);
    EXPECT_EQ(suprime(1, marzo(4), kVacacion), 1);
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(int(kJustificada), 0));
    EXPECT_TRUE(registroDe(kVacacion).empty());
    EXPECT_EQ(registroDe(kJustificada).size(), 1u);

    const Fila b = una(cx, QStringLiteral("Select * From BitacoraIncidencias Where Status = 1"));
    EXPECT_EQ(b["ClaveIncidencia"].toInt(), kVacacion);
    EXPECT_EQ(b["ClaveEmpleado"].toInt(), 1);
    EXPECT_EQ(b["FechaIncidencia"].toDateTime(), instante(marzo(4)));
    EXPECT_EQ(b["Num"].toInt(), 2);
    EXPECT_EQ(b["LoginAplico"].toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(b["Folio"].toString(), QStringLiteral("S-9"));
    EXPECT_EQ(b["Observaciones"].toString(), QStringLiteral("Error de captura"));
    EXPECT_FALSE(b["FechaAplico"].isNull());

    EXPECT_EQ(suprime(1, marzo(4), kJustificada), 1);
    EXPECT_EQ(lugares(marzo(4)), std::make_pair(0, 0));
    EXPECT_EQ(registro(), 0);
    // One apply row and one removal row for each incident: two of each.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From BitacoraIncidencias Where Status = 1")), 2);
    EXPECT_EQ(filasDeAsistencia(), 31);  // a calendar day is never deleted
}

// Employee 1 has only kJustificada on the 3rd. Every case is refused and the register, the log and
// the slots stay as they were.
TEST_F(Incidencias, codigosDeSupresion)
{
    aplica(1, marzo(3), kJustificada);
    struct Caso {
        const char* que;
        int empleado;
        QDate fecha;
        int incidencia;
        int mensaje;
    } casos[] = {
        {"not in the catalogue", 1, marzo(3), kNoExiste, 3},
        {"catalogue checked before the employee", 77, marzo(3), kNoExiste, 3},
        {"employee not registered", 77, marzo(3), kJustificada, 4},
        {"not recorded on that date", 1, marzo(4), kJustificada, 2},
        {"recorded on another incident", 1, marzo(3), kVacacion, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(suprime(c.empleado, c.fecha, c.incidencia), c.mensaje);
    }
    EXPECT_EQ(registro(), 1);
    EXPECT_EQ(bitacora(), 1);
    EXPECT_EQ(lugares(marzo(3)), std::make_pair(int(kJustificada), 0));
}

// A register row whose day has no incident in any slot. Removal deletes the register row and
// writes no log row.
TEST_F(Incidencias, unRegistroSinDiaSeSuprimeSinBitacora)
{
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num) "
                               "Values (:I, 1, :D, 1)"),
            {{"I", kJustificada}, {"D", marzo(6)}});
    EXPECT_EQ(suprime(1, marzo(6), kJustificada), 1);
    EXPECT_EQ(registro(), 0);
    EXPECT_EQ(bitacora(), 0);
}

// The absence made from late entries writes no log row, as the zero count shows.
TEST_F(Incidencias, laFaltaAutomaticaSoloSeQuitaAManoSinControlDeRetardos)
{
    for (int d : {2, 5, 7})
        checa(cx, 1, a(marzo(d), 8, 30));
    ASSERT_EQ(lugares(marzo(7)), std::make_pair(int(kFxr), 0));

    EXPECT_EQ(suprime(1, marzo(7), kFxr), 5);
    EXPECT_EQ(lugares(marzo(7)), std::make_pair(int(kFxr), 0));
    EXPECT_EQ(bitacora(), 0);

    // Once late entries are no longer counted, the absence comes off like any incident and its
    // removal is the one log row, with Status 1.
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 0"));
    EXPECT_EQ(suprime(1, marzo(7), kFxr), 1);
    EXPECT_EQ(lugares(marzo(7)), std::make_pair(0, 0));
    EXPECT_TRUE(registroDe(kFxr).empty());
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Status From BitacoraIncidencias")), 1);
}

// Employee 2 has no calendar, so applying makes a single row for the date. It has only the day
// number, day type and midnight entry set, and every other time, counter and status is empty.
TEST_F(Incidencias, horarioAbiertoHaceUnaFilaDesnudaYLaQuitaAlSuprimir)
{
    EXPECT_EQ(aplica(2, marzo(5), kJustificada), (Resultado{1, 0}));
    const Fila f = dia(cx, 2, marzo(5));
    const QDateTime vacio = instanteVacio();
    // March 3, 2025 is a Monday (day 1), so the 5th is day 3.
    EXPECT_EQ(f["NumDia"].toInt(), 3);  // Wednesday
    EXPECT_EQ(f["TipoDia"].toInt(), 1);
    EXPECT_EQ(f["Entrada"].toDateTime(), instante(marzo(5)));
    for (const char* c : {"Salida", "EntradaComida", "SalidaComida", "RegistroEntrada", "RegistroSalida",
                          "RegistroEntradaComida", "RegistroSalidaComida"})
        EXPECT_EQ(f[c].toDateTime(), vacio) << c;
    EXPECT_EQ(f["ClaveIncidencia"].toInt(), kJustificada);
    for (const char* c : {"ClaveIncidencia_2", "ClaveIncidencia_3", "ClaveIncidencia_4", "RetardoEntrada",
                          "RetardoSalida", "RetardoEntradaComida", "RetardoSalidaComida", "MinutosPorTrabajar",
                          "MinutosTrabajados", "MinutosParaComida", "MinutosDeComida", "MinutosEntrarTarde",
                          "MinutosSalirTemprano", "TiempoExtra", "TiempoExtraAutorizado", "EntradaTolerancia",
                          "SalidaTolerancia", "EntradaComidaTolerancia", "SalidaComidaTolerancia", "OrigenSalida",
                          "OrigenEntradaComida", "OrigenSalidaComida", "ClaveCalendario", "ControlDeAsistencia",
                          "HorarioEntradaAbierto", "NumRetardo"})
        EXPECT_EQ(f[c].toInt(), 0) << c;
    for (const char* c : {"StatusEntrada", "StatusSalida", "StatusEntradaComida", "StatusSalidaComida"})
        EXPECT_EQ(f[c].toString(), QStringLiteral("N")) << c;
    EXPECT_EQ(f["OrigenEntrada"].toInt(), 1);
    EXPECT_EQ(f["HorarioAbierto"].toInt(), 1);

    // Removing the only incident deletes that row outright. The log keeps both the apply and the
    // removal.
    EXPECT_EQ(suprime(2, marzo(5), kJustificada), 1);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 2")), 0);
    EXPECT_EQ(registro(), 0);
    EXPECT_EQ(bitacora(), 2);

    // Open schedule with attendance control: its days come from the calendar,
    // and an unpunched one stays when its incident goes.
    empleado(cx, {.clave = 7, .puntero = marzo(1), .numDia = numDia(marzo(1)), .horarioAbierto = 1,
                  .controlDeAsistencia = 1});
    initDia(cx, 7, 10);
    EXPECT_EQ(aplica(7, marzo(5), kJustificada), (Resultado{1, 0}));
    EXPECT_EQ(suprime(7, marzo(5), kJustificada), 1);
    // The row came from the calendar, so removal leaves it with both slots empty.
    EXPECT_EQ(lugaresDe(7, marzo(5)), (std::vector<std::pair<int, int>>{{0, 0}}));
}

// Calendar 6 inserts the 14:00 row before the 08:00 row. lugaresDe sorts by Entrada, so the result
// does not depend on insert order.
TEST_F(Incidencias, unDiaConDosFilasLasLlevaJuntas)
{
    // Two shifts a day, 08:00-12:00 and 14:00-18:00.
    maestro(cx, 6);
    for (int dia = 1; dia <= 7; ++dia) {
        detalle(cx, 6, {.numDia = dia, .entrada = QTime(14, 0), .minutos = 240, .minutosComida = 0, .difDias = 1});
        detalle(cx, 6, {.numDia = dia, .entrada = QTime(8, 0), .minutos = 240, .minutosComida = 0});
    }
    empleado(cx, {.clave = 6, .calendario = 6, .puntero = marzo(1), .numDia = numDia(marzo(1))});
    initDia(cx, 6, 10);

    using Lugares = std::vector<std::pair<int, int>>;
    EXPECT_EQ(aplica(6, marzo(4), kJustificada).mensaje, 1);
    EXPECT_EQ(aplica(6, marzo(4), kLlegarTarde, 1, 20).mensaje, 1);
    // One call fills the same slot on both rows of the date. The permit minutes go onto both rows,
    // and a repeat of kJustificada is refused with code 2.
    EXPECT_EQ(lugaresDe(6, marzo(4)), (Lugares{{kJustificada, kLlegarTarde}, {kJustificada, kLlegarTarde}}));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where MinutosEntrarTarde = 20")), 2);
    EXPECT_EQ(aplica(6, marzo(4), kJustificada).mensaje, 2);

    // Removal clears the slot on both rows and leaves slot 2 where it is.
    EXPECT_EQ(suprime(6, marzo(4), kJustificada), 1);
    EXPECT_EQ(lugaresDe(6, marzo(4)), (Lugares{{0, kLlegarTarde}, {0, kLlegarTarde}}));
    EXPECT_EQ(suprime(6, marzo(4), kLlegarTarde), 1);
    EXPECT_EQ(lugaresDe(6, marzo(4)), (Lugares{{0, 0}, {0, 0}}));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where MinutosEntrarTarde <> 0")), 0);
}

TEST_F(Incidencias, unLoginLargoSeRecortaAlRegistrar)
{
    // A login is granted the role, the log table and the apply procedure, and then it connects on
    // its own connection with that role.
    const QString login = QStringLiteral("CAPTURISTA_DE_RECURSOS_HUMANOS");  // 30 characters
    // As a program login is granted: the role, plus the incident audit log
    // that logins get on their own.
    ejecuta(cx, QStringLiteral("Grant Administrador To %1").arg(login));
    ejecuta(cx, QStringLiteral("Grant All On BitacoraIncidencias To %1").arg(login));
    ejecuta(cx, QStringLiteral("Grant Execute On Procedure P_APLICA_INCIDENCIAS To %1").arg(login));

    ParametrosConexion p = basesDePrueba::embebida(ruta, QStringLiteral("Administrador"));
    p.usuario = login;
    const Conexion otro = Conexion::abre(p);
    const Fila f = una(otro,
                       QStringLiteral("Select MENSAJE From P_APLICA_INCIDENCIAS(1, :F, :I, 0, 0, 'F', '', 1)"),
                       {{"F", instante(marzo(4))}, {"I", kJustificada}});
    EXPECT_EQ(f[0].toInt(), 1);
    // Both the register and the log keep only the first 20 characters of the login.
    EXPECT_EQ(una(cx, QStringLiteral("Select LoginAplico From Incidencias"))[0].toString(), login.left(20));
    EXPECT_EQ(una(cx, QStringLiteral("Select LoginAplico From BitacoraIncidencias"))[0].toString(), login.left(20));
}

TEST_F(Incidencias, unPermisoDeLlegarTardeMueveLaEntradaQueSeEspera)
{
    // Permit of 90 minutes on March 4 only. The 5th is checked as the day without it.
    EXPECT_EQ(aplica(1, marzo(4), kLlegarTarde, 1, 90).mensaje, 1);

    // 09:35 is within the entry window of 09:30; without the permit it is not.
    EXPECT_EQ(checa(cx, 1, a(marzo(4), 9, 35)).tipo, 1);
    EXPECT_NE(checa(cx, 1, a(marzo(5), 9, 35)).tipo, 1);

    const Fila f = dia(cx, 1, marzo(4));
    EXPECT_EQ(f["Entrada"].toDateTime(), a(marzo(4), 8, 0));
    EXPECT_EQ(f["RegistroEntrada"].toDateTime(), a(marzo(4), 9, 35));
    // The permit moves the window but not the scheduled entry, so the lateness is 95 = 09:35 -
    // 08:00 minutes.
    EXPECT_EQ(f["RetardoEntrada"].toInt(), 95);  // still from 08:00
    EXPECT_EQ(f["NumRetardo"].toInt(), 0);       // excused by the permit
}

} // namespace
