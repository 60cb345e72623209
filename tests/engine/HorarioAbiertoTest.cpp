// Open schedules, open schedules with attendance control and discontinuous
// overtime, through P_REGISTRA_ASISTENCIA as the client calls it. Minimum
// stay 10 minutes; the calendar is Monday to Friday 08:00 for 540 minutes,
// weekends rest.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace fixtura;

namespace {

const QDate kLunes(2025, 3, 3);
const QDate kMartes = kLunes.addDays(1);
const QDate kMiercoles = kLunes.addDays(2);
const QDate kViernes = kLunes.addDays(4);
const QDate kSabado = kLunes.addDays(5);
const QDate kDomingo = kLunes.addDays(6);

// Every punch and every expected instant is built here, so what the tests compare against the
// stored Entrada and Salida values is made the same way as what was registered.
QDateTime a(const QDate& d, int h, int m) { return instante(d, QTime(h, m)); }

// Type, message and minutes of a registration.
std::tuple<int, int, int> r(const Checada& c) { return {c.tipo, c.mensaje, c.minutos}; }

// Each test starts from the company made by PruebaConEmpresa::SetUp, plus the settings and
// calendar below, so employee keys can repeat across tests but not within one.
class HorarioAbierto : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // MinutosHorarioAbierto is the minimum stay: after a 9:00 entry, a 9:05 punch is refused
        // with minutes 10. ControlDeRetardos = 0 keeps late counting out of the answers these
        // tests compare.
        ejecuta(cx, QStringLiteral("Update Empresa Set MinutosHorarioAbierto = 10, ToleranciaEntrada = 15, "
                                   "ToleranciaSalida = 30, ControlDeRetardos = 0"));
        // Calendar 1 has one week: Monday to Friday enter at 08:00 for 540 minutes, weekends rest.
        // conControl and fijo employees use it; abierto employees have calendar 0.
        calendario(cx, 1);
    }

    // The adjustments are raw SQL assignments spliced into the Update. They are applied after the
    // insert, so the Empleado struct needs no field for them. An empty string runs nothing.
    void ajusta(int clave, const QString& ajustes)
    {
        if (!ajustes.isEmpty())
            ejecuta(cx, QStringLiteral("Update Empleados Set %1 Where ClaveEmpleado = :E").arg(ajustes),
                    {{"E", clave}});
    }

    // Open schedule with no generation pointer, so no days exist in advance and every attendance
    // row is made by a punch.
    void abierto(int clave, const QString& ajustes = {})
    {
        empleado(cx, {.clave = clave, .calendario = 0, .horarioAbierto = 1});
        ajusta(clave, ajustes);
    }

    void conControl(int clave, const QString& ajustes = {})
    {
        empleado(cx, {.clave = clave, .calendario = 1, .puntero = kLunes, .controlDeAsistencia = 1});
        ajusta(clave, ajustes);
    }

    // The same calendar and pointer without attendance control, the fixed-schedule case the
    // overtime tests build on.
    void fijo(int clave, const QString& ajustes = {})
    {
        empleado(cx, {.clave = clave, .calendario = 1, .puntero = kLunes});
        ajusta(clave, ajustes);
    }

    // The employee's rows dated on `d`, in the order they were made.
    std::vector<Fila> filasDel(int clave, const QDate& d)
    {
        // Rows are assigned to a day by their Entrada in [d, d+1), so an entry after midnight
        // belongs to the next day. Order By NumAsistencia keeps the creation order, which lets
        // tests pick the first or the second row of the day.
        return filas(cx,
                     QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :E "
                                    "And Entrada >= :D And Entrada < :H Order By NumAsistencia"),
                     {{"E", clave}, {"D", instante(d)}, {"H", instante(d.addDays(1))}});
    }

    // Reads the type stored for the punch at exactly t; una expects exactly one such row for the
    // employee.
    int tipoGuardado(int clave, const QDateTime& t)
    {
        return cuenta(cx, QStringLiteral("Select TipoChecada From Checadas Where ClaveEmpleado = :E And Fecha = :T"),
                      {{"E", clave}, {"T", t}});
    }

    // A row just made by the punch t: only these columns carry anything.
    void esFilaNueva(const Fila& f, int clave, const QDateTime& t, int tipoDia)
    {
        EXPECT_EQ(f["ClaveEmpleado"].toInt(), clave);
        // NumDia must equal Qt's dayOfWeek, so a Sunday punch must give 7.
        EXPECT_EQ(f["NumDia"].toInt(), t.date().dayOfWeek());
        EXPECT_EQ(f["TipoDia"].toInt(), tipoDia);
        EXPECT_EQ(f["Entrada"].toDateTime(), t);
        EXPECT_EQ(f["RegistroEntrada"].toDateTime(), t);
        for (const char* c : {"Salida", "EntradaComida", "SalidaComida", "RegistroSalida", "RegistroEntradaComida",
                              "RegistroSalidaComida"})
            EXPECT_EQ(f[QString::fromLatin1(c)].toDateTime(), instanteVacio()) << c;
        EXPECT_EQ(f["StatusEntrada"].toString(), QStringLiteral("S"));
        for (const char* c : {"StatusSalida", "StatusEntradaComida", "StatusSalidaComida"})
            EXPECT_EQ(f[QString::fromLatin1(c)].toString(), QStringLiteral("N")) << c;
        EXPECT_EQ(f["OrigenEntrada"].toInt(), 1);
        const std::set<QString> dados = {
            "NUMASISTENCIA", "CLAVEEMPLEADO", "NUMDIA", "TIPODIA", "ENTRADA", "SALIDA", "ENTRADACOMIDA",
            "SALIDACOMIDA", "REGISTROENTRADA", "REGISTROSALIDA", "REGISTROENTRADACOMIDA", "REGISTROSALIDACOMIDA",
            "STATUSENTRADA", "STATUSSALIDA", "STATUSENTRADACOMIDA", "STATUSSALIDACOMIDA", "ORIGENENTRADA"};
        // Every column not listed in dados must read 0. A new column that the engine fills on
        // creation makes this fail until it is added to the set.
        for (int i = 0; i < f.size(); ++i) {
            const QString nombre = f.columnas().lista[static_cast<size_t>(i)].nombre.toUpper();
            if (!dados.count(nombre)) {
                EXPECT_EQ(f[i].toInt(), 0) << nombre.toStdString();
            }
        }
    }
};

// Traced at 10 minutes minimum. 9:00 opens a stay (1,2,0). 9:05 is only 5 minutes later, so it is
// refused and told the minimum (0,4,10). 9:40 is 40 minutes, so it is the exit (3,3,40). 9:45
// opens a second row. 9:20 falls inside the closed 9:00–9:40 stay, so it is nothing.
TEST_F(HorarioAbierto, cadaEntradaAbreUnaEstanciaYLaPrimeraSuficienteLaCierra)
{
    abierto(1);
    struct Caso {
        int h, m;
        std::tuple<int, int, int> esperado;
    } casos[] = {
        {9, 0, {1, 2, 0}},   {9, 5, {0, 4, 10}},  // too short: the minimum is told
        {9, 40, {3, 3, 40}}, {9, 45, {1, 2, 0}},  // a new row
        {9, 20, {0, 0, 0}},                       // inside the closed stay
    };
    // The order of the cases matters: each answer depends on the rows left by the earlier ones,
    // and 9:20 only counts as inside a stay once 9:40 has closed it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(QTime(c.h, c.m).toString().toStdString());
        EXPECT_EQ(r(checa(cx, 1, a(kMartes, c.h, c.m))), c.esperado);
    }

    const std::vector<Fila> f = filasDel(1, kMartes);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0]["Salida"].toDateTime(), a(kMartes, 9, 40));
    EXPECT_EQ(f[0]["RegistroSalida"].toDateTime(), a(kMartes, 9, 40));
    EXPECT_EQ(f[0]["StatusSalida"].toString(), QStringLiteral("S"));
    EXPECT_EQ(f[0]["OrigenSalida"].toInt(), 1);
    // An open stay has no planned minutes, so the minutes to work end up equal to those worked:
    // 40.
    EXPECT_EQ(f[0]["MinutosTrabajados"].toInt(), 40);
    EXPECT_EQ(f[0]["MinutosPorTrabajar"].toInt(), 40);
    // The second row starts empty except for its entry, and carries TipoDia 1 even on a Tuesday.
    esFilaNueva(f[1], 1, a(kMartes, 9, 45), 1);
    // The refused 9:05 punch is still stored, with type 0.
    EXPECT_EQ(tipoGuardado(1, a(kMartes, 9, 5)), 0);
}

TEST_F(HorarioAbierto, laFilaNuevaSoloLlevaLaEntrada)
{
    // Sunday is day 7, not 0.
    for (const QDate& d : {kMartes, kDomingo}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        // Keys 2 and 7 give each date its own employee, so the una below finds exactly one row.
        const int clave = d.dayOfWeek();
        abierto(clave);
        checa(cx, clave, a(d, 9, 0));
        esFilaNueva(una(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :E"), {{"E", clave}}),
                    clave, a(d, 9, 0), 1);
    }
}

// Not Null has to be dropped before the column can be set to Null.
TEST_F(HorarioAbierto, sinMinimoEnLaEmpresaSonSesentaMinutos)
{
    // A database from before the column had its default.
    ejecuta(cx, QStringLiteral("Alter Table Empresa Alter MinutosHorarioAbierto Drop Not Null"));
    ejecuta(cx, QStringLiteral("Update Empresa Set MinutosHorarioAbierto = Null"));
    abierto(1);
    checa(cx, 1, a(kMartes, 9, 0));
    // With no minimum set, 60 minutes apply: 9:59 is 59 minutes and is refused, while 10:00 is
    // exactly 60 and is accepted, so the bound is inclusive.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 9, 59))), std::make_tuple(0, 4, 60));
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 10, 0))), std::make_tuple(3, 3, 60));
}

TEST_F(HorarioAbierto, salidaAutomatica)
{
    struct Escenario {
        const char* nombre;
        bool control;
    } escenarios[] = {{"horario abierto", false}, {"control de asistencia", true}};
    // Shared across scenarios, so each scenario gets a new employee, 1 then 2.
    int clave = 0;
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        const QString ajustes = QStringLiteral("SalidaAutomatica = 1, MinutosSalidaAutomatica = 480");
        e.control ? conControl(++clave, ajustes) : abierto(++clave, ajustes);
        EXPECT_EQ(r(checa(cx, clave, a(kMartes, 8, 0))), std::make_tuple(1, 2, 0));
        const std::vector<Fila> f = filasDel(clave, kMartes);
        ASSERT_EQ(f.size(), 1u);
        // The exit is written at the entry's own registration: 8:00 + 480 minutes = 16:00.
        EXPECT_EQ(f[0]["Salida"].toDateTime(), a(kMartes, 16, 0));
        EXPECT_EQ(f[0]["RegistroSalida"].toDateTime(), a(kMartes, 16, 0));
        EXPECT_EQ(f[0]["StatusSalida"].toString(), QStringLiteral("S"));
        EXPECT_EQ(f[0]["OrigenSalida"].toInt(), 1);
        EXPECT_EQ(f[0]["MinutosTrabajados"].toInt(), 480);
        EXPECT_EQ(f[0]["MinutosPorTrabajar"].toInt(), 480);
        // No exit was punched: the generated working day keeps its absence flag.
        EXPECT_EQ(f[0]["StatusAsistencia"].toInt(), e.control ? 1 : 0);
        // A punch at the automatic exit is inside the stay, not its exit.
        EXPECT_EQ(r(checa(cx, clave, a(kMartes, 16, 0))), std::make_tuple(0, 0, 0));
    }
}

TEST_F(HorarioAbierto, conControlLaPrimeraEntradaLlenaElDiaGenerado)
{
    conControl(1);
    checa(cx, 1, a(kLunes, 8, 0));  // makes the days
    // Before any Tuesday punch, the generated row already carries StatusAsistencia 1.
    const Fila generado = filasDel(1, kMartes).at(0);
    EXPECT_EQ(generado["StatusAsistencia"].toInt(), 1);

    // The 8:05 entry fills the generated row rather than adding one: NumAsistencia is unchanged
    // and the calendar key stays 1.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 8, 5))), std::make_tuple(1, 2, 0));
    Fila f = filasDel(1, kMartes).at(0);
    EXPECT_EQ(f["NumAsistencia"].toInt(), generado["NumAsistencia"].toInt());
    EXPECT_EQ(f["Entrada"].toDateTime(), a(kMartes, 8, 5));
    EXPECT_EQ(f["RegistroEntrada"].toDateTime(), a(kMartes, 8, 5));
    EXPECT_EQ(f["ClaveCalendario"].toInt(), 1);
    EXPECT_EQ(f["StatusAsistencia"].toInt(), 1);

    // 8:10 is only 5 minutes after the 8:05 entry, so the 10-minute minimum refuses it.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 8, 10))), std::make_tuple(0, 4, 10));
    // From 8:05 to 14:00 is 355 minutes.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 14, 0))), std::make_tuple(3, 3, 355));
    f = filasDel(1, kMartes).at(0);
    EXPECT_EQ(f["RegistroSalida"].toDateTime(), a(kMartes, 14, 0));
    EXPECT_EQ(f["MinutosTrabajados"].toInt(), 355);
    EXPECT_EQ(f["StatusAsistencia"].toInt(), 0);  // the exit ends the absence

    // A new entry needs 11 minutes after the last exit.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 14, 10))), std::make_tuple(0, 0, 0));
    EXPECT_EQ(filasDel(1, kMartes).size(), 1u);
    // 14:11 is 11 minutes after the exit. It opens a second row, which looks like an open-schedule
    // row (TipoDia 1).
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 14, 11))), std::make_tuple(1, 2, 0));
    std::vector<Fila> dia = filasDel(1, kMartes);
    ASSERT_EQ(dia.size(), 2u);
    esFilaNueva(dia[1], 1, a(kMartes, 14, 11), 1);

    // From 14:11 to 18:00 is 229 minutes.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 18, 0))), std::make_tuple(3, 3, 229));
    // Before the last exit of the day nothing opens.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 17, 0))), std::make_tuple(0, 0, 0));
    EXPECT_EQ(filasDel(1, kMartes).size(), 2u);
}

TEST_F(HorarioAbierto, primeraYUltimaChecadaDelDia)
{
    conControl(1, QStringLiteral("PrimeraUltima = 1"));
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 8, 0))), std::make_tuple(1, 2, 0));
    // 8:05 falls within the 10-minute minimum of the 8:00 entry, so it is refused here as well.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 8, 5))), std::make_tuple(0, 4, 10));
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 12, 0))), std::make_tuple(3, 3, 240));
    EXPECT_EQ(filasDel(1, kMartes).at(0)["StatusAsistencia"].toInt(), 0);
    // A later punch moves the exit, so minutes run from 8:00: 17:00 gives 540. 10:00, between
    // entry and exit, changes nothing.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 17, 0))), std::make_tuple(3, 3, 540));
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 10, 0))), std::make_tuple(0, 0, 0));

    std::vector<Fila> dia = filasDel(1, kMartes);
    ASSERT_EQ(dia.size(), 1u);
    EXPECT_EQ(dia[0]["Entrada"].toDateTime(), a(kMartes, 8, 0));
    EXPECT_EQ(dia[0]["RegistroSalida"].toDateTime(), a(kMartes, 17, 0));
    EXPECT_EQ(dia[0]["MinutosTrabajados"].toInt(), 540);

    // A punch before the entry becomes the new entry. Worked and planned minutes follow it: 7:30
    // to 17:00 is 570.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 7, 30))), std::make_tuple(1, 2, 0));
    dia = filasDel(1, kMartes);
    ASSERT_EQ(dia.size(), 1u);
    EXPECT_EQ(dia[0]["Entrada"].toDateTime(), a(kMartes, 7, 30));
    EXPECT_EQ(dia[0]["RegistroEntrada"].toDateTime(), a(kMartes, 7, 30));
    EXPECT_EQ(dia[0]["MinutosTrabajados"].toInt(), 570);
    EXPECT_EQ(dia[0]["MinutosPorTrabajar"].toInt(), 570);

    // The displaced entry is no longer valid; a former last punch stays an exit.
    EXPECT_EQ(tipoGuardado(1, a(kMartes, 8, 0)), 0);
    // The superseded 12:00 exit keeps its stored type 3.
    EXPECT_EQ(tipoGuardado(1, a(kMartes, 12, 0)), 3);
    EXPECT_EQ(tipoGuardado(1, a(kMartes, 17, 0)), 3);
    EXPECT_EQ(tipoGuardado(1, a(kMartes, 7, 30)), 1);
}

TEST_F(HorarioAbierto, primeraYUltimaQuitaUnaFilaSobrantePorChecada)
{
    // Two shifts a day: with first-and-last the day keeps only its first row.
    maestro(cx, 2);
    // Each day gets two detail rows, 08:00 and 14:00, of 240 minutes each with no meal, so
    // generation makes two rows per day.
    for (int d = 1; d <= 7; ++d) {
        detalle(cx, 2, {.numDia = d, .entrada = QTime(8, 0), .minutos = 240, .minutosComida = 0});
        detalle(cx, 2, {.numDia = d, .entrada = QTime(14, 0), .minutos = 240, .minutosComida = 0, .difDias = 1});
    }
    empleado(cx, {.clave = 1, .calendario = 2, .puntero = kLunes, .controlDeAsistencia = 1});
    ajusta(1, QStringLiteral("PrimeraUltima = 1"));
    checa(cx, 1, a(kLunes, 8, 0));  // makes the days
    const int primera = filasDel(1, kMartes).at(0)["NumAsistencia"].toInt();
    ASSERT_EQ(filasDel(1, kMartes).size(), 2u);

    // The first punch of the day leaves only the day's first row, keeping its NumAsistencia.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 8, 0))), std::make_tuple(1, 2, 0));
    const std::vector<Fila> dia = filasDel(1, kMartes);
    ASSERT_EQ(dia.size(), 1u);
    EXPECT_EQ(dia[0]["NumAsistencia"].toInt(), primera);
    // From 8:00 to 18:00 is 600 minutes, counted on the single remaining row.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 18, 0))), std::make_tuple(3, 3, 600));
}

TEST_F(HorarioAbierto, tiempoExtraDiscontinuoDespuesDeLaJornada)
{
    for (int automatico : {1, 0}) {
        SCOPED_TRACE(automatico);
        // automatico 1 uses key 2 and automatico 0 uses key 1, so the two passes never share rows.
        const int clave = 1 + automatico;
        fijo(clave, QStringLiteral("TiempoExtraDiscontinuo = 1, TiempoExtraAutomatico = %1").arg(automatico));
        EXPECT_EQ(checa(cx, clave, a(kMartes, 8, 0)).tipo, 1);
        EXPECT_EQ(checa(cx, clave, a(kMartes, 17, 0)).tipo, 3);

        // After the 17:00 end of the day, 19:00 opens overtime: type 200, message 41, and a new
        // row with TipoDia 100.
        EXPECT_EQ(r(checa(cx, clave, a(kMartes, 19, 0))), std::make_tuple(200, 41, 0));
        std::vector<Fila> dia = filasDel(clave, kMartes);
        ASSERT_EQ(dia.size(), 2u);
        esFilaNueva(dia[1], clave, a(kMartes, 19, 0), 100);

        // Closing at 21:30 gives type 201, message 42 and 150 minutes (19:00–21:30). Only
        // TiempoExtraAutomatico decides whether they are authorised.
        EXPECT_EQ(r(checa(cx, clave, a(kMartes, 21, 30))), std::make_tuple(201, 42, 0));
        const Fila extra = filasDel(clave, kMartes).at(1);
        EXPECT_EQ(extra["Salida"].toDateTime(), a(kMartes, 21, 30));
        EXPECT_EQ(extra["RegistroSalida"].toDateTime(), a(kMartes, 21, 30));
        EXPECT_EQ(extra["StatusSalida"].toString(), QStringLiteral("S"));
        EXPECT_EQ(extra["OrigenSalida"].toInt(), 1);
        EXPECT_EQ(extra["StatusAsistencia"].toInt(), 0);
        EXPECT_EQ(extra["TiempoExtra"].toInt(), 150);
        EXPECT_EQ(extra["TiempoExtraAutorizado"].toInt(), automatico ? 150 : 0);

        // The day's overtime is done: a later punch goes to the schedule, and is nothing there.
        EXPECT_EQ(checa(cx, clave, a(kMartes, 22, 0)).tipo, 0);
        EXPECT_EQ(filasDel(clave, kMartes).size(), 2u);
    }
}

TEST_F(HorarioAbierto, unaSalidaRepetidaAbreTiempoExtra)
{
    fijo(1, QStringLiteral("TiempoExtraDiscontinuo = 1"));
    checa(cx, 1, a(kMartes, 8, 0));
    checa(cx, 1, a(kMartes, 17, 0));
    // A punch 5 minutes after the exit still opens the overtime row, with its entry at 17:05.
    EXPECT_EQ(r(checa(cx, 1, a(kMartes, 17, 5))), std::make_tuple(200, 41, 0));
    EXPECT_EQ(filasDel(1, kMartes).at(1)["RegistroEntrada"].toDateTime(), a(kMartes, 17, 5));
}

TEST_F(HorarioAbierto, elTiempoExtraSeCierraAlDiaSiguienteSiNoHaEmpezado)
{
    struct Caso {
        const char* nombre;
        QDate dia;
        QDateTime salida;
        int tipo;
        // Each case opens overtime at 22:00. Traced: to Wednesday 1:30 is 210 minutes; Friday to
        // Saturday 10:00, a rest day, is 720. A Wednesday 8:05 punch is that day's entry (type 1)
        // and leaves the overtime open, with StatusSalida N and 0 minutes.
        int extra;  // minutes, when closed
    } casos[] = {
        {"madrugada", kMartes, a(kMiercoles, 1, 30), 201, 210},
        {"ya empezo el dia siguiente", kMartes, a(kMiercoles, 8, 5), 1, 0},
        {"el dia siguiente es descanso", kViernes, a(kSabado, 10, 0), 201, 720},
    };
    int clave = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fijo(++clave, QStringLiteral("TiempoExtraDiscontinuo = 1"));
        checa(cx, clave, a(c.dia, 8, 0));
        checa(cx, clave, a(c.dia, 17, 0));
        EXPECT_EQ(checa(cx, clave, a(c.dia, 22, 0)).tipo, 200);
        const Checada s = checa(cx, clave, c.salida);
        EXPECT_EQ(s.tipo, c.tipo);
        const Fila extra = filasDel(clave, c.dia).at(1);
        EXPECT_EQ(extra["TipoDia"].toInt(), 100);
        EXPECT_EQ(extra["StatusSalida"].toString(), QString::fromLatin1(c.extra ? "S" : "N"));
        EXPECT_EQ(extra["TiempoExtra"].toInt(), c.extra);
        // Message 42 is checked only where the overtime was closed.
        if (c.extra) {
            EXPECT_EQ(s.mensaje, 42);
        }
    }
}

TEST_F(HorarioAbierto, registrarOtraVezLasChecadasNoCambiaNada)
{
    enum Tipo { Abierto, Control, Fijo };
    struct Escenario {
        const char* nombre;
        Tipo tipo;
        QString ajustes;
        std::vector<QDateTime> checadas;
    } escenarios[] = {
        {"horario abierto",
         Abierto,
         {},
         {a(kMartes, 9, 0), a(kMartes, 9, 5), a(kMartes, 9, 40), a(kMartes, 9, 45), a(kMartes, 9, 20)}},
        {"salida automatica",
         Abierto,
         QStringLiteral("SalidaAutomatica = 1, MinutosSalidaAutomatica = 480"),
         {a(kMartes, 8, 0), a(kMartes, 16, 0)}},
        {"control de asistencia",
         Control,
         {},
         {a(kMartes, 8, 5), a(kMartes, 8, 10), a(kMartes, 14, 0), a(kMartes, 14, 10), a(kMartes, 14, 11),
          a(kMartes, 14, 15), a(kMartes, 18, 0)}},
        {"control con salida automatica",
         Control,
         QStringLiteral("SalidaAutomatica = 1, MinutosSalidaAutomatica = 480"),
         {a(kMartes, 8, 0), a(kMartes, 12, 0)}},
        {"primera y ultima",
         Control,
         QStringLiteral("PrimeraUltima = 1"),
         {a(kMartes, 8, 0), a(kMartes, 8, 5), a(kMartes, 12, 0), a(kMartes, 17, 0), a(kMartes, 10, 0),
          a(kMartes, 7, 30)}},
        {"tiempo extra discontinuo",
         Fijo,
         QStringLiteral("TiempoExtraDiscontinuo = 1"),
         {a(kMartes, 8, 0), a(kMartes, 17, 0), a(kMartes, 17, 5), a(kMartes, 19, 0), a(kMartes, 21, 30)}},
        {"tiempo extra abierto",
         Fijo,
         QStringLiteral("TiempoExtraDiscontinuo = 1"),
         {a(kMartes, 8, 0), a(kMartes, 17, 0), a(kMartes, 19, 0)}},
        {"tiempo extra hasta el dia siguiente",
         Fijo,
         QStringLiteral("TiempoExtraDiscontinuo = 1, TiempoExtraAutomatico = 0"),
         {a(kMartes, 8, 0), a(kMartes, 17, 0), a(kMartes, 22, 0), a(kMiercoles, 1, 30), a(kMiercoles, 8, 0),
          a(kMiercoles, 17, 0)}},
        {"horario abierto con tiempo extra",
         Abierto,
         QStringLiteral("TiempoExtraDiscontinuo = 1"),
         {a(kMartes, 9, 0), a(kMartes, 13, 0), a(kMartes, 15, 0), a(kMartes, 18, 0)}},
    };
    int clave = 0;
    // Each scenario registers its punches, takes a snapshot of the employee's Asistencia and
    // Checadas rows, and then registers the punches twice more. Each replay must leave every
    // column unchanged.
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        ++clave;
        if (e.tipo == Abierto)
            abierto(clave, e.ajustes);
        else if (e.tipo == Control)
            conControl(clave, e.ajustes);
        else
            fijo(clave, e.ajustes);
        for (const QDateTime& t : e.checadas)
            checa(cx, clave, t);
        // Order By 1 sorts each snapshot by its first column, so both snapshots list rows in the
        // same order.
        const QString delEmpleado = QStringLiteral(" Where ClaveEmpleado = %1 Order By 1").arg(clave);
        auto todo = [&] {
            // foto is called with no columns left out, so any change in any column of either table
            // shows up as a difference.
            std::vector<std::string> r = foto(cx, QStringLiteral("Select * From Asistencia") + delEmpleado);
            for (const std::string& l : foto(cx, QStringLiteral("Select * From Checadas") + delEmpleado))
                r.push_back(l);
            return r;
        };
        const std::vector<std::string> antes = todo();

        // The same instants again, in their original order, without punch numbers.
        for (const QDateTime& t : e.checadas)
            checa(cx, clave, t);
        EXPECT_EQ(todo(), antes) << "same instant again";

        // Replayed by stored number in date order, as reprocessing does. The list is read in full
        // before any punch is registered again.
        for (const Fila& f : filas(cx, QStringLiteral("Select NumChecada, Fecha From Checadas Where ClaveEmpleado = :E "
                                                      "Order By Fecha"),
                                   {{"E", clave}}))
            checa(cx, clave, f[1].toDateTime(), f[0].toInt());
        EXPECT_EQ(todo(), antes) << "again by number";
    }
}

} // namespace
