// The attendance card: its times against the engine, the punch assignment
// rules, the save with overtime, incident and comment, the statistics, the
// schedule change dialog, and the user's reach and rights.

#include "attendance/CambiarHorario.h"
#include "attendance/DiaDeTarjeta.h"
#include "attendance/RegistroDeChecadas.h"
#include "attendance/TarjetaDeAsistencia.h"
#include "attendance/VentanasDeAsistencia.h"
#include "engine/Fixtura.h"
#include "masterdata/Catalogos.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "reports/ImpresionConPlantilla.h"
#include "ui/DialogoArchivo.h"
#include "ui/Formatos.h"
#include "ui/GraficaDeBarras.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QDateTimeEdit>

#include <memory>

using namespace fixtura;

namespace {

// Exercises the attendance card from two sides: a first group works on DiaDeTarjeta values, the
// time formatting, the period lists and the schedule change dialog with no database, and the
// Tarjeta fixture opens the real card window over a test company. In the window tests, data flows
// from inserted punches and catalog rows through muestraDia into the day the window computes, then
// out through Guardar into Asistencia, Incidencias, Comentarios and Bitacora, which the tests read
// back with SQL. Each window test relies on SetUp having created the calendar, employees 123 and
// 200, their days and incident 5 before the window opens.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

// Builds an instant on date d at h:m with zero seconds, so expected values compare exactly with
// what the card computes.
QDateTime en(const QDate& d, int h, int m)
{
    return instante(d, QTime(h, m));
}

// --- Without a database ---------------------------------------------------------

TEST(FormatoDeTiempo, HorasYMinutos)
{
    // 550 minutes is 9 * 60 + 10, shown as hours without padding and minutes with two digits.
    EXPECT_EQ(FormatoDeTiempo(550), QStringLiteral("9:10"));
    EXPECT_EQ(FormatoDeTiempo(20), QStringLiteral("0:20"));
    // Zero and negative totals both give the padded "00:00" rather than "0:00".
    EXPECT_EQ(FormatoDeTiempo(0), QStringLiteral("00:00"));
    EXPECT_EQ(FormatoDeTiempo(-15), QStringLiteral("00:00"));
    // The seconds are dropped before subtracting: 08:00:59 to 08:10:01 is 9 min 2 s of real time,
    // yet it counts as 08:00 to 08:10, or 10 minutes.
    EXPECT_EQ(MinutosDeTarjeta(instante(kViernes, QTime(8, 0, 59)), instante(kViernes, QTime(8, 10, 1))), 10);
}

// A working day 08:00-17:00 with lunch 13:00-14:00 and the entry at 07:50.
DiaDeTarjeta diaDePrueba()
{
    // Every assignment case in AsignacionDeChecadas starts from this day, so the entry at 07:50 is
    // already present unless a case removes it.
    DiaDeTarjeta d;
    d.numAsistencia = 1;
    d.tipoDia = kTipoDiaLabor;
    d.E = en(kViernes, 8, 0);
    d.X = en(kViernes, 17, 0);
    d.LS = en(kViernes, 13, 0);
    d.LE = en(kViernes, 14, 0);
    d.salidaTolerancia = 10;
    d.PE = en(kViernes, 7, 50);
    d.sE = true;
    return d;
}

TEST(AsignacionDeChecadas, ReglasYMensajes)
{
    // prepara may be empty; in that case the day is used exactly as diaDePrueba builds it. An
    // empty error means the assignment must succeed.
    struct Caso {
        const char* nombre;
        std::function<void(DiaDeTarjeta&)> prepara;
        Ranura ranura;
        QDateTime p;
        QString error;
    } casos[] = {
        {"comida antes de la entrada", {}, Ranura::EntradaComida, en(kViernes, 7, 40),
         QStringLiteral("Su selección no es válida")},
        {"comida sin entrada", [](DiaDeTarjeta& d) { d.Quita(Ranura::Entrada); }, Ranura::EntradaComida,
         en(kViernes, 13, 0), QStringLiteral("Su seleccione primero la entrada")},
        {"fin de comida sin inicio", {}, Ranura::SalidaComida, en(kViernes, 14, 0),
         QStringLiteral("Su seleccione primero la entrada a comer")},
        {"entrada de otro día", [](DiaDeTarjeta& d) { d.Quita(Ranura::Entrada); }, Ranura::Entrada,
         en(kViernes.addDays(1), 7, 55), QStringLiteral("La entrada no es del día")},
        {"entrada después de la salida",
         [](DiaDeTarjeta& d) {
             d.PX = en(kViernes, 9, 0);
             d.sX = true;
         },
         Ranura::Entrada, en(kViernes, 9, 30), QStringLiteral("La hora de entrada no es válida")},
        {"salida sin entrada", [](DiaDeTarjeta& d) { d.Quita(Ranura::Entrada); }, Ranura::Salida,
         en(kViernes, 17, 0), QStringLiteral("Seleccione primero la hora de entrada")},
        {"salida antes de la entrada", {}, Ranura::Salida, en(kViernes, 7, 0),
         QStringLiteral("La hora de salida no es válida")},
        {"comida válida", {}, Ranura::EntradaComida, en(kViernes, 13, 2), QString()},
    };
    // A fresh day per case keeps one case's assignment or removal from leaking into the next.
    for (const Caso& c : casos) {
        DiaDeTarjeta d = diaDePrueba();
        if (c.prepara)
            c.prepara(d);
        EXPECT_EQ(d.Asigna(c.ranura, c.p), c.error) << c.nombre;
        // A slot counts as punched when the assignment succeeded, or for Entrada when an entry was
        // already there: in "entrada después de la salida" the 07:50 entry is kept, so the refused
        // 09:30 leaves the slot punched.
        EXPECT_EQ(d.punchada(c.ranura), c.error.isEmpty() || (c.ranura == Ranura::Entrada && d.sE)) << c.nombre;
    }
}

TEST(AsignacionDeChecadas, SalidaTempranaAcortaElHorario)
{
    DiaDeTarjeta d = diaDePrueba();
    // Leaving at 16:30, 30 minutes before the scheduled 17:00, moves the day's end to the punch
    // itself.
    EXPECT_TRUE(d.Asigna(Ranura::Salida, en(kViernes, 16, 30)).isEmpty());
    EXPECT_EQ(d.X, en(kViernes, 16, 30));
    d = diaDePrueba();
    // 16:55 is only 5 minutes short of 17:00, inside the salidaTolerancia of 10, so the schedule
    // keeps 17:00 and only the punch records 16:55.
    EXPECT_TRUE(d.Asigna(Ranura::Salida, en(kViernes, 16, 55)).isEmpty());
    EXPECT_EQ(d.X, en(kViernes, 17, 0));
    EXPECT_EQ(d.PX, en(kViernes, 16, 55));
}

TEST(AsignacionDeChecadas, FaltaLimpiaLasCuatroRanuras)
{
    DiaDeTarjeta d = diaDePrueba();
    ASSERT_TRUE(d.Asigna(Ranura::EntradaComida, en(kViernes, 13, 0)).isEmpty());
    ASSERT_TRUE(d.Asigna(Ranura::SalidaComida, en(kViernes, 14, 0)).isEmpty());
    ASSERT_TRUE(d.Asigna(Ranura::Salida, en(kViernes, 17, 0)).isEmpty());
    // Marking the day absent must drop all three assigned punches as well as the entry that
    // diaDePrueba set.
    d.PonStatus(kStatusFalta);
    for (Ranura r : {Ranura::Entrada, Ranura::EntradaComida, Ranura::SalidaComida, Ranura::Salida})
        EXPECT_FALSE(d.punchada(r));
    d.Prepara();
    // Even with a default employee and a large second argument, an absent day computes no worked
    // time and keeps its absent status.
    d.Calcula(EmpleadoDeTarjeta(), 999);
    EXPECT_EQ(d.textoLaborado(), QStringLiteral("00:00"));
    EXPECT_EQ(d.status, kStatusFalta);
}

TEST(ActTiempos, TurnoNocturnoDeFinDeAnio)
{
    DiaDeTarjeta d;
    d.tipoDia = kTipoDiaLabor;
    // The shift crosses the year boundary: 22:00 on 31 Dec to 06:00 on 1 Jan gives 2 + 6 = 8
    // hours, so MPT is 480 and, with both lunch instants empty, MPC is 0.
    d.E = instante(QDate(2024, 12, 31), QTime(22, 0));
    d.X = instante(QDate(2025, 1, 1), QTime(6, 0));
    d.LS = d.LE = instanteVacio();
    d.Prepara();
    EXPECT_EQ(d.MPT, 480);
    EXPECT_EQ(d.MPC, 0);
}

TEST(Historial, PeriodosYQuincenas)
{
    // Two halves per month give 24 entries, "1a" for days 1 to 15 and "2a" for the rest.
    const QStringList q = InitPeriodos(PeriodoDeHistorial::Quincena);
    ASSERT_EQ(q.size(), 24);
    EXPECT_EQ(q[0], QStringLiteral("1a de Ene"));
    EXPECT_EQ(q[1], QStringLiteral("2a de Ene"));
    EXPECT_EQ(q[23], QStringLiteral("2a de Dic"));
    EXPECT_EQ(InitPeriodos(PeriodoDeHistorial::Mes).value(11), QStringLiteral("Dic"));
    // The weekly list has 54 entries, enough for a year whose days touch 54 distinct weeks.
    EXPECT_EQ(InitPeriodos(PeriodoDeHistorial::Semana).size(), 54);
    // Day 15 closes the first half and day 16 opens the second; 1 March is (3 - 1) * 2 + 1 = 5,
    // and 31 December is the last, 24.
    EXPECT_EQ(NumeroDeQuincena(QDate(2024, 1, 15)), 1);
    EXPECT_EQ(NumeroDeQuincena(QDate(2024, 1, 16)), 2);
    EXPECT_EQ(NumeroDeQuincena(QDate(2024, 3, 1)), 5);
    EXPECT_EQ(NumeroDeQuincena(QDate(2024, 12, 31)), 24);
}

TEST(CambiarHorario, SalidaAlDiaSiguienteYSinComida)
{
    TfrmCambiarHorario d;
    const QDateTime e = instante(QDate(2024, 12, 31), QTime(22, 0));
    // Entry at 22:00 on 31 December with no lunch instants; the lunch start passed is one hour
    // after the entry.
    d.muestra(e, instanteVacio(), e.addSecs(3600), instanteVacio(), 60, 0);
    d.seHorasLabor()->setValue(8);
    d.seMinutosLabor()->setValue(0);
    // Eight hours from 22:00 ends at 06:00 on the next day, so the exit date must roll into 2025.
    EXPECT_EQ(d.salida(), instante(QDate(2025, 1, 1), QTime(6, 0)));
    EXPECT_EQ(d.lblSalida()->text(), QStringLiteral("mié 01 ene 06:00"));
    // With no lunch hours set, the lunch end label stays empty and the returned instant is the
    // empty one.
    EXPECT_TRUE(d.lblSalidaComida()->text().isEmpty());
    EXPECT_TRUE(esInstanteVacio(d.salidaComida()));
    // The date label uses the Spanish long format with the weekday and month in lowercase.
    EXPECT_EQ(d.lblFecha()->text(), QStringLiteral("martes 31 de diciembre de 2024"));
    // Setting one lunch hour fills the lunch end label immediately, without any further call.
    d.seHorasComida()->setValue(1);
    EXPECT_FALSE(d.lblSalidaComida()->text().isEmpty());
    // Worked minutes stay at the 8 * 60 = 480 entered; the hour of lunch is reported separately as
    // 60.
    EXPECT_EQ(d.minutosPorTrabajar(), 480);
    EXPECT_EQ(d.minutosParaComida(), 60);
}

// --- Against a company ---------------------------------------------------------

class Tarjeta : public PruebaConEmpresa {
protected:
    // The order matters: the windows must be registered before abre can open option 4, and the
    // calendar, employees, days and incident 5 must exist before the card loads anything.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        registraVentanasDeAsistencia();
        calendario(cx, 1);
        // Employees 123 and 200 sit in departments 1 and 2, so the reach tests can show a
        // department 1 user seeing only 123.
        empleado(cx, {.clave = 123, .puntero = kLunes, .departamento = 1, .nombre = QStringLiteral("Ana")});
        empleado(cx, {.clave = 200, .puntero = kLunes, .departamento = 2, .nombre = QStringLiteral("Carla")});
        initDia(cx, 123, 30);
        initDia(cx, 200, 30);
        // Incident 5 affects the day and is paid, with no sanction; the incident, history and
        // printing tests all use this key.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, ConGoceDeSueldo) "
                                   "Values (5, 'Permiso', 'PER', 0, 1, 1)"));
        abre();
    }
    void TearDown() override
    {
        // The window is destroyed before the context it was opened from, and both before the
        // company base is torn down.
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // An empty accesos string keeps the context's default user; any other string logs in as
    // CAPTURA with those rights. departamento 0 is passed as is, so callers that want a restricted
    // user give 1 or 2.
    void abre(const QString& accesos = {}, int departamento = 0)
    {
        // Drops the old window before its context is replaced, so it never outlives the session it
        // was built on.
        w.reset();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        if (!accesos.isEmpty())
            ctx->comoUsuario(QStringLiteral("CAPTURA"), accesos);
        ctx->sesion().DepartamentoUsuario = departamento;
        // abreOpcion returns a base widget; option 4 is the card, so the static_cast is only valid
        // for that option number.
        w.reset(static_cast<TfrmTarjetaDeAsistencia*>(ctx->abreOpcion(4)));
        ASSERT_NE(w, nullptr);
        // Detaches the window from any Qt parent so only the unique_ptr deletes it.
        w->setParent(nullptr);
        // Pins today to 16 March 2024, which makes the history's absence counts stop at 15 March
        // on every run.
        w->hoy = [] { return QDate(2024, 3, 16); };
        // Messages produced while opening are cleared so ultimo() reports only what the test
        // itself triggers.
        mensajes.limpia();
    }
    void carga(int empleado = 123, const QDate& fecha = kViernes)
    {
        w->muestraDia(empleado, fecha);
        // A zero numAsistencia means no day was found; the last message is printed to show why.
        ASSERT_NE(w->dia().numAsistencia, 0) << mensajes.ultimo().texto.toStdString();
    }
    // Reads the stored Asistencia row for an employee and date, used to check what Guardar wrote.
    Fila fila(int empleado = 123, const QDate& fecha = kViernes) { return dia(cx, empleado, fecha); }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmTarjetaDeAsistencia> w;
};

TEST_F(Tarjeta, TiemposDelDiaConElMotor)
{
    struct Caso {
        const char* nombre;
        std::vector<QTime> checadas;
        bool descontar;
        bool sinRegistro;
        int tipoDia;
        int cualquierDia;
        QString laborado;
        QString extra;
        int retardo;
        int status;
    } casos[] = {
        {"entrada y salida", {QTime(7, 50), QTime(17, 20)}, false, false, 1, 1, "9:10", "0:20", -10, kStatusNormal},
        {"comida checada y descontada", {QTime(7, 50), QTime(13, 0), QTime(14, 0), QTime(17, 20)}, true, false, 1, 1,
         "8:10", "0:20", -10, kStatusNormal},
        {"comida checada sin descontar", {QTime(7, 50), QTime(13, 0), QTime(14, 0), QTime(17, 20)}, false, false, 1, 1,
         "9:10", "0:20", -10, kStatusNormal},
        {"comida sin registro descontada", {QTime(7, 50), QTime(17, 20)}, true, true, 1, 1, "8:10", "0:20", -10,
         kStatusNormal},
        {"sin salida", {QTime(7, 50)}, false, false, 1, 1, "00:00", "00:00", 0, kStatusFalta},
        {"descanso con tiempo extra en cualquier día", {QTime(7, 50), QTime(17, 20)}, false, false, 2, 1, "9:30",
         "9:30", 0, kStatusNormal},
        {"descanso sin entrada", {QTime(17, 20)}, false, false, 2, 1, "00:00", "00:00", 0, kStatusNormal},
    };
    // Each case gets its own employee from 301 upward, so punches from one case never reach
    // another day.
    int clave = 300;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++clave;
        empleado(cx, {.clave = clave, .puntero = kLunes, .departamento = 1});
        // TiempoExtraEnCualquierDia decides whether a rest day, tipoDia 2, counts its whole span
        // as overtime.
        ejecuta(cx, QStringLiteral("Update Empleados Set TiempoExtraEnCualquierDia = :C Where ClaveEmpleado = :E"),
                {{"C", c.cualquierDia}, {"E", clave}});
        initDia(cx, clave, 30);
        for (const QTime& t : c.checadas)
            checa(cx, clave, instante(kViernes, t));
        carga(clave);
        // The checkboxes and the day type are set after loading, so the labels read below reflect
        // a recomputation triggered by these widgets.
        w->cbDescontarComida()->setChecked(c.descontar);
        w->cbDescontarSinRegistro()->setChecked(c.sinRegistro);
        w->cbTipoDia()->setCurrentIndex(c.tipoDia);
        // With punches 07:50 to 17:20, the span is 9:30; discounting one hour of lunch, punched or
        // not, gives 8:10. A lone entry gives an absence with 00:00, while on a rest day with
        // overtime allowed the whole 9:30 is worked and extra.
        EXPECT_EQ(w->lblTiempoLaborado()->text(), c.laborado);
        EXPECT_EQ(w->lblTiempoExtra()->text(), c.extra);
        EXPECT_EQ(w->dia().retardo, c.retardo);
        EXPECT_EQ(w->dia().status, c.status);
        // W is checked only on working days with more than one punch, where it must be 560 in
        // every such case.
        if (c.tipoDia == 1 && c.checadas.size() != 1) {
            EXPECT_EQ(w->dia().W, 560);
        }
    }
    // The engine's answer is read back, never kept.
    EXPECT_EQ(fila(301)["TipoDia"].toInt(), 1);
}

TEST_F(Tarjeta, AsignarCambiaElTipoDeLaChecadaAlMomento)
{
    checa(cx, 123, en(kViernes, 7, 50));
    checa(cx, 123, en(kViernes, 12, 0));
    carga();
    // The 12:00 punch's NumChecada is looked up by its instant so the grid selection targets that
    // row.
    const int num = cuenta(cx, QStringLiteral("Select NumChecada From Checadas Where Fecha = :F"),
                           {{"F", en(kViernes, 12, 0)}});
    ASSERT_TRUE(w->seleccionaChecada(num));
    EXPECT_TRUE(w->btnPoneSalidaClick());
    // The punch type changes in the table at once, before any Guardar; 3 is the value stored for
    // an exit and "S" is what the grid shows.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select TipoChecada From Checadas Where NumChecada = :N"), {{"N", num}}), 3);
    EXPECT_EQ(w->sgChecadas()->item(1, 0)->text(), QStringLiteral("S"));
    EXPECT_EQ(w->dia().X, en(kViernes, 12, 0));  // an early exit
    // Invalidating resets the stored type to 0 and the grid marks the row with "X".
    w->InvalidarChecada1Click();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select TipoChecada From Checadas Where NumChecada = :N"), {{"N", num}}), 0);
    EXPECT_EQ(w->sgChecadas()->item(1, 0)->text(), QStringLiteral("X"));
}

TEST_F(Tarjeta, GuardarConservaElTiempoExtraAutorizado)
{
    // With automatic overtime off, the authorized minutes come only from the spin boxes.
    ejecuta(cx, QStringLiteral("Update Empleados Set TiempoExtraAutomatico = 0 Where ClaveEmpleado = 123"));
    checa(cx, 123, en(kViernes, 7, 50));
    checa(cx, 123, en(kViernes, 17, 20));
    carga();
    // One hour and 30 minutes give 60 + 30 = 90 authorized minutes, stored apart from the 20
    // minutes computed from the 17:20 exit.
    w->seHorasExtra()->setValue(1);
    w->seMinutosExtra()->setValue(30);
    w->mComentarios()->setPlainText(QStringLiteral("Autorizado por gerencia"));
    // The log is switched on only for this test, so the Bitacora count below comes from these two
    // saves.
    ctx->sesion().BitacoraActiva = true;
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    const Fila f = fila();
    EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), 90);
    EXPECT_EQ(f["TiempoExtra"].toInt(), 20);
    EXPECT_EQ(f["RetardoEntrada"].toInt(), -10);
    // A second save must update the comment, not add another row, yet it still adds a log line.
    w->Guardar();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Comentarios Where ClaveEmpleado = 123")), 1);
    // Each save leaves its line in the activity log.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"),
                     {{"R", QStringLiteral("Tarjeta de Asistencia. Modificó: 123")}}),
              2);
}

TEST_F(Tarjeta, GuardarSinEntradaNoInventaRetardo)
{
    // With no punches loaded the day has no entry, so the save stores a zero delay and the absent
    // status.
    carga();
    w->Guardar();
    EXPECT_EQ(fila()["RetardoEntrada"].toInt(), 0);
    EXPECT_EQ(fila()["StatusAsistencia"].toInt(), kStatusFalta);
}

TEST_F(Tarjeta, IncidenciaAplicadaYQuitada)
{
    carga();
    // Setting the key in the edit box and saving both marks the day and inserts a row in
    // Incidencias.
    w->edClaveIncidencia()->setText(QStringLiteral("5"));
    w->Guardar();
    EXPECT_EQ(fila()["ClaveIncidencia"].toInt(), 5);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveEmpleado = 123")), 1);
    // Reloading the day shows the incident read back from the stored row.
    carga();
    EXPECT_EQ(w->edClaveIncidencia()->text(), QStringLiteral("5"));
    // Clearing the key and saving removes the day's mark and the Incidencias row together.
    w->edClaveIncidencia()->clear();
    w->Guardar();
    EXPECT_EQ(fila()["ClaveIncidencia"].toInt(), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveEmpleado = 123")), 0);
}

TEST_F(Tarjeta, ListaDeIncidenciasOrdenadaYExportada)
{
    // Friday is saved first and Monday second, so the list's initial order cannot come from
    // insertion order.
    for (const QDate& d : {kViernes, kLunes}) {
        carga(123, d);
        w->edClaveIncidencia()->setText(QStringLiteral("5"));
        w->Guardar();
    }
    // The year is chosen by its item data, not its position, since the list of years depends on
    // the stored data.
    w->cbAnioIncidencias()->setCurrentIndex(w->cbAnioIncidencias()->findData(2024));
    w->bbBuscarClick();
    QAbstractItemModel* m = w->cxIncidencias()->vista()->model();
    ASSERT_EQ(m->rowCount(), 2);
    // Column 3 holds the incident date; before any sort the earlier date, Monday, comes first.
    EXPECT_EQ(m->index(0, 3).data(Qt::EditRole).toDate(), kLunes);
    EXPECT_TRUE(w->tituloIncidencias().startsWith(QStringLiteral("Incidencias: Ana"))) << w->tituloIncidencias().toStdString();

    // Latest first; then the grouping box and header sorting come and go with the filter button.
    w->OrdenarIncidencias({{4, true}});
    // Sorting by the pair {4, true} must keep both rows and put Friday first.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w->cxIncidencias()->vista()->model()->index(0, 3).data(Qt::EditRole).toDate(), kViernes);
    // The filter button shows the grouping box when on and hides it again when off.
    w->FiltroIncidencias(true);
    EXPECT_FALSE(w->cxIncidencias()->cajaDeAgrupacion()->isHidden());
    w->FiltroIncidencias(false);
    EXPECT_TRUE(w->cxIncidencias()->cajaDeAgrupacion()->isHidden());

    // The simulated dialog answers the save prompt with destino, so ExportarTXT writes there
    // without user input.
    SimuladorDeArchivos archivos;
    const QString destino = basesDePrueba::carpeta() + QStringLiteral("/incidencias.txt");
    archivos.responde(destino);
    w->ExportarTXT();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The export carries the incident description, not only its key.
    EXPECT_TRUE(texto.contains(QStringLiteral("Permiso"))) << texto.toStdString();
}

TEST_F(Tarjeta, HistorialConHoyFijo)
{
    // Friday 1 March absent with a paid permit; Monday 4 March punched late.
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num) "
                               "Values (5, 123, '2024-03-01', 1)"));
    // 4 March is punched 08:30 to 17:00, a late arrival on a day that is otherwise counted as
    // attended.
    checa(cx, 123, en(QDate(2024, 3, 4), 8, 30));
    checa(cx, 123, en(QDate(2024, 3, 4), 17, 0));
    carga();
    w->cbAnio()->setCurrentIndex(w->cbAnio()->findData(2024));
    // Statistic 0 with period 1 groups by half month, so the grid holds the 24 halves plus a total
    // row.
    w->cbEstadistica()->setCurrentIndex(0);
    w->cbPeriodo()->setCurrentIndex(1);
    w->btnEstadisticaClick();
    ASSERT_EQ(w->sgHistorial()->rowCount(), 25);
    EXPECT_EQ(w->sgHistorial()->item(4, 0)->text(), QStringLiteral("1a de Mar"));
    // Days 26 Feb to 15 Mar, 4 March punched: absences before "today" (16 March).
    EXPECT_EQ(w->sgHistorial()->item(3, 1)->text(), QStringLiteral("4"));
    // The first half of March counts 10 absences, and column 3 counts the one day of 1 March
    // covered by the paid permit.
    EXPECT_EQ(w->sgHistorial()->item(4, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(w->sgHistorial()->item(4, 3)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->sgHistorial()->item(24, 0)->text(), QStringLiteral("Total"));
    // The total row adds the half months: 4 + 10 = 14.
    EXPECT_EQ(w->sgHistorial()->item(24, 1)->text(), QStringLiteral("14"));
    // Weekly: the justified absences are the absent days whose incident is not a sanction.
    ejecuta(cx, QStringLiteral("Update Asistencia Set ClaveIncidencia = 5 Where ClaveEmpleado = 123 "
                               "And Entrada >= '2024-03-01' And Entrada < '2024-03-02'"));
    w->cbPeriodo()->setCurrentIndex(2);
    w->btnEstadisticaClick();
    // Row 54 follows the 54 weeks and holds the total, where column 3 counts the justified day.
    EXPECT_EQ(w->sgHistorial()->item(54, 3)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblVacaciones()->text(), QStringLiteral("0"));
}

TEST_F(Tarjeta, HistorialDeHorasEnDecimalYGrafica)
{
    // Monday 26 February worked 07:50 to 17:20: 9 h 30 min between punches.
    checa(cx, 123, en(kLunes, 7, 50));
    checa(cx, 123, en(kLunes, 17, 20));
    carga();
    w->cbAnio()->setCurrentIndex(w->cbAnio()->findData(2024));
    // Statistic 2 with period 0 gives hours worked by month: 12 months plus the total row.
    w->cbEstadistica()->setCurrentIndex(2);  // hours worked
    w->cbPeriodo()->setCurrentIndex(0);       // by month
    w->btnEstadisticaClick();
    ASSERT_EQ(w->sgHistorial()->rowCount(), 13);
    const QString horas = w->sgHistorial()->item(1, 1)->text();
    const QString decimal = w->sgHistorial()->item(1, 2)->text();
    ASSERT_TRUE(horas.contains(u':')) << horas.toStdString();
    // Converts the "h:mm" text back to minutes so the decimal column can be checked against it.
    const int minutos = horas.section(u':', 0, 0).toInt() * 60 + horas.section(u':', 1, 1).toInt();
    EXPECT_GT(minutos, 0);
    // The decimal column is the same minutes divided by 60 with two decimals, right aligned.
    EXPECT_EQ(decimal, formatoNumero(minutos / 60.0, 2));
    EXPECT_TRUE(w->sgHistorial()->item(1, 2)->textAlignment() & Qt::AlignRight);
    // One bar per month, the total row not charted.
    ASSERT_EQ(w->chGrafica()->etiquetas().size(), 12);
    EXPECT_EQ(w->chGrafica()->etiquetas().value(1), QStringLiteral("Feb"));
    // The chart values are minutes, not the decimal hours shown in the grid.
    EXPECT_DOUBLE_EQ(w->chGrafica()->valores()[1], minutos);
}

TEST_F(Tarjeta, ImprimeElDiaConYSinFoto)
{
    // No template designer is installed, so the built-in template is printed.
    fijaDisenadorDePlantillas({});
    // Printing before any employee is loaded only shows a message.
    w->ImprimirTarjeta(false);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un Empleado"));
    checa(cx, 123, en(kViernes, 7, 50));
    checa(cx, 123, en(kViernes, 17, 20));
    carga();
    w->ImprimirTarjeta(false);
    ASSERT_EQ(w->ultimaTarjeta().totalDePaginas(), 1);
    QStringList t = w->ultimaTarjeta().textos(0);
    for (const char* esperado : {"Tarjeta de Asistencia", "Chelvo 2.5.60", "Empleado: 123 Ana López Ruiz",
                                 "01/03/2024", "07:50", "17:20", "Firma del empleado"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << " | " << t.join(u'|').toStdString();
    // The photo variant also fits on one page and keeps the signature line.
    w->ImprimirTarjeta(true);
    ASSERT_EQ(w->ultimaTarjeta().totalDePaginas(), 1);
    EXPECT_TRUE(w->ultimaTarjeta().textos(0).contains(QStringLiteral("Firma del empleado")));

    // A day outside the employee's calendar has nothing to print.
    w->muestraDia(123, QDate(2023, 6, 1));
    // Messages from muestraDia are cleared so the check sees only the print's own message.
    mensajes.limpia();
    w->ImprimirTarjeta(false);
    EXPECT_EQ(mensajes.ultimo().texto, kSinRegistroDeAsistencia);
}

TEST_F(Tarjeta, DisenoGuardadoYOriginalSoloParaAdministradores)
{
    checa(cx, 123, en(kViernes, 7, 50));
    carga();
    // The designer stub renames the first object of the page header, making a stored template
    // visible in the printed text.
    fijaDisenadorDePlantillas([](Plantilla& p, const DatosDeReporte&) {
        p.banda(TipoBanda::EncabezadoDePagina)->objetos[0].texto = QStringLiteral("Mi tarjeta");
    });
    w->DisenarTarjeta(false);
    // Designing asks whether to save and stores the template under ClaveReporte -6.
    EXPECT_EQ(mensajes.ultimo().texto, kDeseaGuardar);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Reportes Where ClaveReporte = -6")), 1);
    w->ImprimirTarjeta(false);
    EXPECT_EQ(w->ultimaTarjeta().textos(0).value(0), QStringLiteral("Mi tarjeta"));
    // The template with photo is another key, still the built-in one.
    w->ImprimirTarjeta(true);
    // The photo template uses another key, so the stored design does not apply to it.
    EXPECT_EQ(w->ultimaTarjeta().textos(0).value(0), QStringLiteral("Tarjeta de Asistencia"));
    // Restoring the original deletes the stored row and printing falls back to the built-in
    // header.
    w->OriginalTarjeta(false);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Reportes Where ClaveReporte = -6")), 0);
    w->ImprimirTarjeta(false);
    EXPECT_EQ(w->ultimaTarjeta().textos(0).value(0), QStringLiteral("Tarjeta de Asistencia"));

    // Stored again; another user prints it, but neither designs nor restores.
    w->DisenarTarjeta(false);
    // 80 'F' characters log in as CAPTURA with no administrator rights.
    abre(QString(80, u'F'));
    carga();
    // Each of the two print entries has three sub-entries, and for this user only the first,
    // printing, is enabled.
    const QList<QAction*> entradas = w->btnImprimir()->menu()->actions();
    ASSERT_EQ(entradas.size(), 2);
    for (QAction* a : entradas) {
        const QList<QAction*> sub = a->menu()->actions();
        ASSERT_EQ(sub.size(), 3);
        EXPECT_TRUE(sub[0]->isEnabled());
        EXPECT_FALSE(sub[1]->isEnabled());
        EXPECT_FALSE(sub[2]->isEnabled());
    }
    // Called directly, design and restore still change nothing for this user: the row stays and
    // the custom header still prints.
    w->DisenarTarjeta(false);
    w->OriginalTarjeta(false);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Reportes Where ClaveReporte = -6")), 1);
    w->ImprimirTarjeta(false);
    EXPECT_EQ(w->ultimaTarjeta().textos(0).value(0), QStringLiteral("Mi tarjeta"));
    // Removes the designer stub so it does not reach later tests.
    fijaDisenadorDePlantillas({});
}

TEST_F(Tarjeta, BusquedasYAlcanceDelUsuario)
{
    // Unknown RFC and key each fail with a message naming the searched value.
    EXPECT_FALSE(w->TraeEmpleado(BusquedaDeEmpleado::RFC, QStringLiteral("XAXX010101000")));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("El RFC XAXX010101000 no ha sido registrado"));
    EXPECT_FALSE(w->TraeEmpleado(999));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave de Empleado 999 no ha sido registrada"));
    ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'R-200' Where ClaveEmpleado = 200"));
    ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'R-123' Where ClaveEmpleado = 123"));

    QString accesos(80, u'F');
    // A CAPTURA user tied to department 1 sees only that department's employees.
    abre(accesos, 1);
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // The reference values offered for search contain only employee 123's, since 200 is in
        // department 2.
        EXPECT_EQ(ValoresDeBusqueda(tr, ctx->sesion(), BusquedaDeEmpleado::Referencia),
                  QStringList{QStringLiteral("R-123")});
    }
    // Employee 200 exists but is outside the user's department, so the search fails with the no
    // access message.
    EXPECT_FALSE(w->TraeEmpleado(200));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAccesoAlEmpleado);
    EXPECT_TRUE(w->TraeEmpleado(BusquedaDeEmpleado::Referencia, QStringLiteral("R-123")));
}

TEST_F(Tarjeta, SinDerechoDeGuardarNoAsignaNiInvalidaNiGuarda)
{
    checa(cx, 123, en(kViernes, 7, 50));
    checa(cx, 123, en(kViernes, 12, 0));
    QString accesos(80, u'F');
    // Position 3 set to '8' gives this user the right to open the card but not to change it.
    accesos[3] = u'8';  // open only
    abre(accesos);
    carga();
    const int num = cuenta(cx, QStringLiteral("Select NumChecada From Checadas Where Fecha = :F"),
                           {{"F", en(kViernes, 12, 0)}});
    const QString tipo = QStringLiteral("Select TipoChecada From Checadas Where NumChecada = :N");
    const int antes = cuenta(cx, tipo, {{"N", num}});
    ASSERT_TRUE(w->seleccionaChecada(num));
    // The refused assignment returns false and leaves the punch type as it was.
    EXPECT_FALSE(w->btnPoneSalidaClick());
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    const int primera = cuenta(cx, QStringLiteral("Select Min(NumChecada) From Checadas"));
    ASSERT_TRUE(w->seleccionaChecada(primera));
    // Invalidating the first punch is also refused; its stored type stays 1.
    w->InvalidarChecada1Click();
    EXPECT_EQ(cuenta(cx, tipo, {{"N", num}}), antes);
    EXPECT_EQ(cuenta(cx, tipo, {{"N", primera}}), 1);
    // The overtime entered on screen must not reach the stored row when saving is refused.
    w->seHorasExtra()->setValue(2);
    mensajes.limpia();
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    EXPECT_EQ(fila()["TiempoExtraAutorizado"].toInt(), 0);
}

} // namespace
