/*
 * Tests the attendance calendar window through its grid, its general controls and its save, load
 * and delete actions against a test company database. The fixture enables the company log, opens
 * the window as program option 17 on a fresh ContextoDePrueba, detaches it so the unique_ptr alone
 * owns it, and clears the recorded messages. Tests then drive widgets directly or with QTest key
 * events, and compare snapshots taken with foto before and after each action. The celda helper
 * turns a zero-based day into a grid row below the header rows, so day 0 is row
 * kFilasDeEncabezado.
 */
#include "engine/Fixtura.h"
#include "masterdata/CalendarioDeAsistencia.h"
#include "masterdata/Catalogos.h"
#include "masterdata/RejillaDeCalendario.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace fixtura;
using Campo = TRejillaDeCalendario::Campo;

namespace {

class Calendario : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        // Turns on the company log so that saves and deletes write Bitacora rows for the bitacora
        // helper to count; abre also sets the session flag.
        ejecuta(cx, QStringLiteral("Update Empresa Set Bitacora = 1"));
        abre();
    }
    void TearDown() override
    {
        // The window goes before the context it was opened from, and both go before the base tears
        // down the company.
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // Can be called again mid-test, as the database-error test does after creating its trigger: it
    // drops the old window first, then builds a new context on the same company path.
    void abre()
    {
        w.reset();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        ctx->sesion().BitacoraActiva = 1;
        // abreOpcion returns a plain widget, cast to the calendar type; the ASSERT only returns
        // from abre, so a null window leaves the test with nothing to drive.
        w.reset(static_cast<TfrmCalendarioDeAsistencia*>(ctx->abreOpcion(17)));
        ASSERT_NE(w, nullptr);
        // Without a parent, no Qt parent can delete the window, and the unique_ptr is its only
        // owner.
        w->setParent(nullptr);
        // Messages raised while opening are dropped, so each test's checks on ultimo() and on the
        // message count see only what the test caused.
        mensajes.limpia();
    }

    TRejillaDeCalendario& g() { return *w->sgCalendario(); }
    // With seven days the grid has nine rows, two of them headers, so celda(3, campo) reads row 5.
    QString celda(int dia, Campo campo) { return g().item(dia + TRejillaDeCalendario::kFilasDeEncabezado, g().columna(campo))->text(); }
    std::vector<std::string> detalleDe(int clave)
    {
        // Ordered on all three day keys so that two snapshots of the same detail compare equal row
        // by row.
        return foto(cx, QStringLiteral("Select * From CalendarioDetalle Where ClaveCalendario = %1 Order By DifDias, NumDia, Semana")
                            .arg(clave),
                    {QStringLiteral("FECHA")});
    }
    // Snapshot of the whole attendance table, used to prove that a save left it untouched or
    // changed it.
    std::vector<std::string> asistencia() { return foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia")); }
    // Counts log rows whose reference matches exactly; tests expect one row for each add, change
    // or delete.
    int bitacora(const QString& referencia)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"), {{"R", referencia}});
    }
    void describe(const QString& texto) { w->edDescripcionCalendario()->setText(texto); }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmCalendarioDeAsistencia> w;
};

// A new calendar has 7 days, with Monday to Friday as working days: entry 08:00 plus 11 hours
// gives exit 19:00, lunch 13:00 plus 1 hour gives 14:00, and effective hours are 11 - 1 = 10.00.
// Rest days show zeros.
TEST_F(Calendario, nuevoProponeLunesAViernesDeLaborYColumnasPorSuPista)
{
    // Hints find the columns in grid order, 1 … 18.
    for (int c = 0; c < Campo::kCampos; ++c)
        EXPECT_EQ(g().columna(static_cast<Campo>(c)), c + 1) << c;
    // The headers span two rows: row 0 carries group titles and row 1 the sub-titles.
    EXPECT_EQ(g().item(0, g().columna(Campo::Dia))->text(), QStringLiteral("Entrada"));
    EXPECT_EQ(g().item(1, g().columna(Campo::DiaEntradaComida))->text(), QStringLiteral("Día"));
    EXPECT_EQ(g().item(0, g().columna(Campo::HorasEfectivas))->text(), QStringLiteral("Horas Efectivas"));

    w->btnNuevoClick();
    // Coalesce makes the proposed key 1 on an empty master table, and Max + 1 otherwise.
    EXPECT_EQ(w->edClave()->text(), QString::number(cuenta(cx, QStringLiteral("Select Coalesce(Max(ClaveCalendario), 0) + 1 From CalendarioMaestro"))));
    EXPECT_EQ(w->seNumDias()->value(), 7);
    EXPECT_EQ(w->dtEntradaGeneral()->time(), QTime(8, 0));
    EXPECT_EQ(w->dtEntradaComida()->time(), QTime(13, 0));
    EXPECT_EQ(w->seHorasLabor()->value(), 11);
    EXPECT_EQ(w->seHorasComida()->value(), 1);
    EXPECT_TRUE(w->cbAplicarCambiosAEmpleados()->isChecked());
    ASSERT_EQ(g().rowCount(), 9);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        const bool labor = d < 5;
        // Column 0 numbers the days 1 to 7 and sits left of every field column.
        EXPECT_EQ(g().item(d + 2, 0)->text(), QString::number(d + 1));
        EXPECT_EQ(celda(d, Campo::Tipo), labor ? kLabor : kDescanso);
        EXPECT_EQ(celda(d, Campo::Dia), QString::number(d + 1));
        EXPECT_EQ(celda(d, Campo::Entrada), labor ? QStringLiteral("08:00") : QStringLiteral("00:00"));
        EXPECT_EQ(celda(d, Campo::Salida), labor ? QStringLiteral("19:00") : QStringLiteral("00:00"));
        EXPECT_EQ(celda(d, Campo::SalidaComida), labor ? QStringLiteral("14:00") : QStringLiteral("00:00"));
        EXPECT_EQ(celda(d, Campo::HorasEfectivas), labor ? QStringLiteral("10.00") : QStringLiteral("0.00"));
    }
    // Derived cells are grey and read-only; the others can be edited.
    const QTableWidgetItem* salida = g().item(2, g().columna(Campo::Salida));
    // Salida comes from entry and hours, so it is shaded and cannot be edited.
    EXPECT_FALSE(salida->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(salida->background().style() != Qt::NoBrush);
    EXPECT_TRUE(g().item(2, g().columna(Campo::Entrada))->flags() & Qt::ItemIsEditable);
}

// Pasting clamps to each field's limits instead of refusing: tolerance 200 becomes 180, hours 100
// become 72 and minutes 75 become 59, while 30 is in range and stays.
TEST_F(Calendario, rejillaPegaConLimitesNuncaCortaYSoloLecturaNoCambia)
{
    const int tol = g().columna(Campo::ToleranciaEntrada);
    struct Caso {
        Campo campo;
        QString pegado;
        QString queda;
    } casos[] = {
        {Campo::ToleranciaEntrada, QStringLiteral("200"), QStringLiteral("180")},
        {Campo::ToleranciaSalidaComida, QStringLiteral("30"), QStringLiteral("30")},
        {Campo::Horas, QStringLiteral("100"), QStringLiteral("72")},
        {Campo::Minutos, QStringLiteral("75"), QStringLiteral("59")},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(g().pega(0, g().columna(c.campo), c.pegado)) << c.pegado.toStdString();
        EXPECT_EQ(celda(0, c.campo), c.queda) << c.pegado.toStdString();
    }
    // The clamped value reaches the model itself, not only the cell text.
    EXPECT_EQ(g().modelo().dias()[0].toleranciaEntrada, 180);
    // Cutting is refused and leaves the value, so corta returns false and the cell keeps 180.
    EXPECT_FALSE(g().corta(0, tol));
    EXPECT_EQ(celda(0, Campo::ToleranciaEntrada), QStringLiteral("180"));
    // A paste into a derived column is refused.
    EXPECT_FALSE(g().pega(0, g().columna(Campo::Salida), QStringLiteral("07:00")));

    // Entry 22:00 with 10 hours on a Sunday ends at 08:00 on Monday.
    g().escribe(6, g().columna(Campo::Tipo), kLabor);
    // Turning a rest day into a working day fills in the default entry of 08:00.
    EXPECT_EQ(celda(6, Campo::Entrada), QStringLiteral("08:00"));
    g().escribe(6, g().columna(Campo::Entrada), QStringLiteral("22:00"));
    g().escribe(6, g().columna(Campo::Horas), QStringLiteral("10"));
    // 22:00 + 10 h = 32:00, which shows as 08:00 with DiaSalida 1, meaning one day later.
    EXPECT_EQ(celda(6, Campo::Salida), QStringLiteral("08:00"));
    EXPECT_EQ(celda(6, Campo::DiaSalida), QStringLiteral("1"));

    // In read-only mode a paste returns false, day 1 keeps its default tolerance of 10, and cells
    // lose the editable flag.
    g().setSoloLectura(true);
    EXPECT_FALSE(g().pega(1, tol, QStringLiteral("5")));
    EXPECT_EQ(celda(1, Campo::ToleranciaEntrada), QStringLiteral("10"));
    EXPECT_FALSE(g().item(3, tol)->flags() & Qt::ItemIsEditable);
}

// What the keys do: Ctrl+X leaves the cell as it was, Ctrl+V pastes the
// clipboard through the limits; a general control goes into working days.
TEST_F(Calendario, tecladoYControlesGenerales)
{
    // Key events and focus checks need the window shown and active.
    w->show();
    QApplication::setActiveWindow(w.get());
    const int tol = g().columna(Campo::ToleranciaSalida);
    // Row 2 is day 0, the first row below the headers.
    g().setCurrentCell(2, tol);
    g().setFocus();
    QTest::keyClick(&g(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(celda(0, Campo::ToleranciaSalida), QStringLiteral("0"));
    QApplication::clipboard()->setText(QStringLiteral("200"));
    // The clipboard text goes through the same limit as a paste: 200 becomes 180.
    QTest::keyClick(&g(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(celda(0, Campo::ToleranciaSalida), QStringLiteral("180"));

    // A general control pushes its value into the working days only while it has focus: 9 hours
    // make the exit 08:00 + 9 = 17:00, and rest day 5 keeps 0.
    w->seHorasLabor()->setFocus();
    ASSERT_TRUE(w->seHorasLabor()->hasFocus());
    w->seHorasLabor()->setValue(9);
    EXPECT_EQ(celda(0, Campo::Horas), QStringLiteral("9"));
    EXPECT_EQ(celda(0, Campo::Salida), QStringLiteral("17:00"));
    EXPECT_EQ(celda(5, Campo::Horas), QStringLiteral("0"));
    // Set by the program (no focus), the grid keeps its values.
    g().setFocus();
    // Set from code while the grid holds focus, the value does not reach the days, which keep 9.
    w->seHorasLabor()->setValue(8);
    EXPECT_EQ(celda(0, Campo::Horas), QStringLiteral("9"));
}

// Fourteen days need 16 grid rows with the two headers, and the save writes one detail row per day
// in grid order.
TEST_F(Calendario, guardaMaestroYDetalleEnElOrdenDeLaRejilla)
{
    w->btnNuevoClick();
    const int clave = w->edClave()->text().toInt();
    describe(QStringLiteral("Catorcenal"));
    w->seNumDias()->setValue(14);
    ASSERT_EQ(g().rowCount(), 16);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(w->lblClave()->text(), QString::number(clave));
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Asistencia. Añadió: %1").arg(clave)), 1);
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionCalendario From CalendarioMaestro Where ClaveCalendario = :C"),
                  {{"C", clave}})[0]
                  .toString(),
              QStringLiteral("Catorcenal"));
    const std::vector<std::string> filas =
        foto(cx, QStringLiteral("Select DifDias, NumDia, Semana, Tipo, MinutosPorTrabajar From CalendarioDetalle "
                                "Where ClaveCalendario = %1 Order By DifDias")
                     .arg(clave));
    ASSERT_EQ(filas.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        // For index i the day is i % 7 + 1 and the week is i / 7 + 1; for example i = 8 gives
        // Tuesday of week 2, a working day with 11 × 60 = 660 minutes. Rest days have Tipo 1 and 0
        // minutes.
        const int dia = i % 7 + 1;
        const bool labor = dia <= 5;
        // The expected text follows foto's layout of NAME=value pairs, each followed by a space.
        EXPECT_EQ(filas[static_cast<size_t>(i)], QStringLiteral("DIFDIAS=%1 NUMDIA=%2 SEMANA=%3 TIPO=%4 MINUTOSPORTRABAJAR=%5 ")
                                                     .arg(i + 1)
                                                     .arg(dia)
                                                     .arg(i / 7 + 1)
                                                     .arg(labor ? 0 : 1)
                                                     .arg(labor ? 660 : 0)
                                                     .toStdString());
    }

    // Modified and loaded again: the same days, the new description.
    describe(QStringLiteral("Catorcenal B"));
    // Only day 2's tolerance changes, so a reload by key must bring back that value with the
    // unchanged days around it.
    g().pega(2, g().columna(Campo::ToleranciaEntrada), QStringLiteral("25"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Asistencia. Modificó: %1").arg(clave)), 1);
    w->Nuevo();
    w->edClave()->setText(QString::number(clave));
    // edClaveKeyDown loads the calendar whose key was typed; the general hours come back as 11
    // from the saved days.
    w->edClaveKeyDown();
    EXPECT_EQ(w->edDescripcionCalendario()->text(), QStringLiteral("Catorcenal B"));
    EXPECT_EQ(w->seNumDias()->value(), 14);
    EXPECT_EQ(celda(2, Campo::ToleranciaEntrada), QStringLiteral("25"));
    // Day 9 is Wednesday of week 2, a working day, so its exit is still 19:00.
    EXPECT_EQ(celda(9, Campo::Salida), QStringLiteral("19:00"));
    EXPECT_EQ(w->seHorasLabor()->value(), 11);
}

// Two calendars, each with an employee anchored today and 30 days initialised. Only employees on
// the saved calendar get their attendance rebuilt, and only when the apply box is checked.
TEST_F(Calendario, aplicarLosCambiosReanclaSoloALosDeEseCalendario)
{
    const QDate hoy = fixtura::hoy(cx);
    calendario(cx, 1);
    calendario(cx, 2);
    empleado(cx, {.clave = 1, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek()});
    empleado(cx, {.clave = 2, .calendario = 2, .puntero = hoy, .numDia = hoy.dayOfWeek()});
    initDia(cx, 1, 30);
    initDia(cx, 2, 30);
    const auto filasDe = [&](int e) {
        return foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 Order By NumAsistencia").arg(e));
    };

    // Mondays now enter at 06:30.
    const QDate lunes = hoy.addDays(8 - hoy.dayOfWeek());
    const auto entraA = [&](int e, const QTime& t) {
        return cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = :E And Entrada = :T"),
                      {{"E", e}, {"T", instante(lunes, t)}});
    };
    w->TraeCalendario(1);
    ASSERT_EQ(w->lblClave()->text(), QStringLiteral("1"));
    ASSERT_TRUE(g().pega(0, g().columna(Campo::Entrada), QStringLiteral("06:30")));
    const auto antes = asistencia();
    // With the box unchecked, the save changes the calendar but leaves every attendance row as it
    // was.
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(asistencia(), antes);

    const auto otro = filasDe(2);
    w->cbAplicarCambiosAEmpleados()->setChecked(true);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    // That Monday's entry moves to 06:30 and none is left at 08:00.
    EXPECT_EQ(entraA(1, QTime(6, 30)), 1);
    EXPECT_EQ(entraA(1, QTime(8, 0)), 0);
    // Employee 1 still has 60 attendance rows.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 1")), 60);
    // The employee on calendar 2 keeps identical rows, including the 08:00 Monday.
    EXPECT_EQ(filasDe(2), otro);
    EXPECT_EQ(entraA(2, QTime(8, 0)), 1);
}

// Each save check must produce exactly one message of the given text and type and change neither
// table. The cases share one window, so each prepara sets its own state first.
TEST_F(Calendario, guardarCompruebaEnOrdenSinEscribir)
{
    calendario(cx, 1);
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString mensaje;
        TipoMensaje tipo;
    } casos[] = {
        {"nadaSeleccionado", [&] { w->Nuevo(); describe(QStringLiteral("X")); }, kSeleccioneModificar, TipoMensaje::Informacion},
        {"sinDescripcion", [&] { w->btnNuevoClick(); }, kFaltaDescripcionCalendario, TipoMensaje::Advertencia},
        {"claveRepetida",
         [&] {
             w->btnNuevoClick();
             w->edClave()->setText(QStringLiteral("1"));
             describe(QStringLiteral("Otro"));
         },
         QStringLiteral("La clave 1 ya esta asignada a otro Calendario"), TipoMensaje::Informacion},
        {"suprimidoPorOtroMedio",
         [&] {
             w->TraeCalendario(1);
             // The window still holds calendar 1 while its master row is deleted behind it.
             ejecuta(cx, QStringLiteral("Delete From CalendarioMaestro Where ClaveCalendario = 1"));
         },
         kCalendarioSuprimido, TipoMensaje::Informacion},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        // Snapshots are taken after prepara, so the external delete is part of the state that must
        // not change.
        const auto maestro = foto(cx, QStringLiteral("Select * From CalendarioMaestro Order By 1"));
        const auto detalle = detalleDe(1);
        mensajes.limpia();
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, c.mensaje);
        EXPECT_EQ(mensajes.ultimo().tipo, c.tipo);
        EXPECT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(foto(cx, QStringLiteral("Select * From CalendarioMaestro Order By 1")), maestro);
        EXPECT_EQ(detalleDe(1), detalle);
    }
}

// A trigger that divides by zero on any update of Empleados makes the employee re-anchoring fail.
// The test expects master, detail and attendance all to keep their earlier state.
TEST_F(Calendario, errorDeLaBaseDeshaceMaestroDetalleYReanclaje)
{
    const QDate hoy = fixtura::hoy(cx);
    calendario(cx, 1);
    empleado(cx, {.clave = 1, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek()});
    initDia(cx, 1, 30);
    // The re-anchoring is the last write of the save: make it fail.
    ejecuta(cx, QStringLiteral("Create Trigger FallaReanclaje For Empleados Before Update As "
                               "Begin New.Semana = 1 / 0; End"));
    // Reopened so the window works on a context created after the trigger exists.
    abre();

    const auto maestro = foto(cx, QStringLiteral("Select * From CalendarioMaestro Order By 1"));
    const auto detalle = detalleDe(1);
    const auto antes = asistencia();
    w->TraeCalendario(1);
    describe(QStringLiteral("Cambiado"));
    w->seNumDias()->setValue(10);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(kErrorAlActualizar)) << mensajes.ultimo().texto.toStdString();
    // The message carries more than the fixed prefix, namely the database's own error text.
    EXPECT_GT(mensajes.ultimo().texto.size(), kErrorAlActualizar.size());
    EXPECT_EQ(foto(cx, QStringLiteral("Select * From CalendarioMaestro Order By 1")), maestro);
    EXPECT_EQ(detalleDe(1), detalle);
    EXPECT_EQ(asistencia(), antes);
    // The fields stay for another try.
    EXPECT_EQ(w->edDescripcionCalendario()->text(), QStringLiteral("Cambiado"));
    EXPECT_EQ(w->seNumDias()->value(), 10);
}

// For an unknown key and for a master with no detail days, the window shows the message and
// resets: empty label and description, key 0, and the default 9 rows.
TEST_F(Calendario, traeCalendarioAvisaLoQueFalta)
{
    maestro(cx, 5);
    struct Caso {
        int clave;
        QString mensaje;
    } casos[] = {
        {99, QStringLiteral("La clave 99 no ha sido registrada")},
        {5, QStringLiteral("Error: La clave 5 no tiene días asignados")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        mensajes.limpia();
        w->edClave()->setText(QString::number(c.clave));
        w->edClaveKeyDown();
        EXPECT_EQ(mensajes.ultimo().texto, c.mensaje);
        EXPECT_EQ(w->lblClave()->text(), QString());
        EXPECT_EQ(w->edClave()->text(), QStringLiteral("0"));
        EXPECT_EQ(w->edDescripcionCalendario()->text(), QString());
        EXPECT_EQ(g().rowCount(), 9);
    }
}

// calendario with 2 gives calendar 1 two weeks, hence 14 days. Deleting it must also remove its
// detail, while calendar 2 keeps its 7 days.
TEST_F(Calendario, suprimeMaestroYDetalleJuntos)
{
    calendario(cx, 1, 2);
    calendario(cx, 2);
    // muestraClave is reached through the VentanaConClave base.
    static_cast<VentanaConClave&>(*w).muestraClave(QStringLiteral("1"));
    EXPECT_EQ(w->seNumDias()->value(), 14);
    // Queues "Si" as the answer to the delete confirmation.
    mensajes.responde({QStringLiteral("Si")});
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CalendarioMaestro Where ClaveCalendario = 1")), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CalendarioDetalle Where ClaveCalendario = 1")), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CalendarioDetalle Where ClaveCalendario = 2")), 7);
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Asistencia. Suprimió: 1")), 1);
    EXPECT_EQ(w->lblClave()->text(), QString());
}

// Typing a day count passes through its first digits ("1" on the way to
// "14"); the days already there keep what was set on them.
TEST_F(Calendario, escribirElNumeroDeDiasConservaLosDiasQueQuedan)
{
    // While "14" is typed, the count passes through 1 and then 14. Days 0 to 6 keep their edits,
    // and day 7 starts week 2 with Dia 1.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->btnNuevoClick();
    g().pega(2, g().columna(Campo::ToleranciaEntrada), QStringLiteral("25"));
    g().escribe(5, g().columna(Campo::Tipo), kLabor);
    QSpinBox* dias = w->seNumDias();
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, QStringLiteral("14"));
    QTest::keyClick(dias, Qt::Key_Return);
    ASSERT_EQ(w->modelo().numDias(), 14);
    EXPECT_EQ(celda(2, Campo::ToleranciaEntrada), QStringLiteral("25"));
    EXPECT_EQ(celda(5, Campo::Tipo), kLabor);
    EXPECT_EQ(celda(7, Campo::Dia), QStringLiteral("1"));

    // The arrows still change it at once.
    QTest::keyClick(dias, Qt::Key_Down);
    EXPECT_EQ(w->modelo().numDias(), 13);
    EXPECT_EQ(celda(5, Campo::Tipo), kLabor);
}

// A general value typed digit by digit reaches the working days when it is
// complete: "10" hours passes through "1", which is no longer than the hour
// of lunch and would have cleared every day's lunch.
TEST_F(Calendario, unValorGeneralEscritoLlegaCompletoALosDias)
{
    // Typing "10" passes through "1". The checks show lunch still set once the full value arrives:
    // 1 hour of lunch ending 14:00 and 10 - 1 = 9.00 effective hours.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->btnNuevoClick();
    QSpinBox* horas = w->seHorasLabor();
    horas->setFocus();
    horas->selectAll();
    QTest::keyClicks(horas, QStringLiteral("10"));
    QTest::keyClick(horas, Qt::Key_Return);
    EXPECT_EQ(celda(0, Campo::Horas), QStringLiteral("10"));
    EXPECT_EQ(celda(0, Campo::HorasComida), QStringLiteral("1"));
    EXPECT_EQ(celda(0, Campo::SalidaComida), QStringLiteral("14:00"));
    EXPECT_EQ(celda(0, Campo::HorasEfectivas), QStringLiteral("9.00"));

    // Leaving the control commits it as well.
    QSpinBox* minutos = w->seMinutosLabor();
    minutos->setFocus();
    minutos->selectAll();
    QTest::keyClicks(minutos, QStringLiteral("30"));
    // Moving focus away commits the minutes: Friday, day 4, exits at 08:00 + 10:30 = 18:30.
    w->edDescripcionCalendario()->setFocus();
    EXPECT_EQ(celda(4, Campo::Minutos), QStringLiteral("30"));
    EXPECT_EQ(celda(4, Campo::Salida), QStringLiteral("18:30"));
    EXPECT_EQ(celda(5, Campo::Minutos), QStringLiteral("0"));  // a rest day keeps none
}

// "Guardar" takes what the person was typing when the button was pressed:
// the day count, a general duration and a cell still being edited.
TEST_F(Calendario, guardarTomaLoQueSeEstabaEscribiendo)
{
    // Clicking the real button must first commit the uncommitted day count, the general hours and
    // an open cell editor. Apply is off, so no re-anchoring takes part.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->btnNuevoClick();
    const int clave = w->edClave()->text().toInt();
    describe(QStringLiteral("Escrito"));
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    auto* guardar = w->findChild<QToolButton*>(QStringLiteral("btnGuardar"));

    QSpinBox* dias = w->seNumDias();
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, QStringLiteral("14"));
    guardar->click();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    // All 14 typed days are stored, not the 1 seen on the way.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CalendarioDetalle Where ClaveCalendario = %1").arg(clave)), 14);

    QSpinBox* horas = w->seHorasLabor();
    horas->setFocus();
    horas->selectAll();
    QTest::keyClicks(horas, QStringLiteral("10"));
    guardar->click();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    // 10 typed hours become 10 × 60 = 600 minutes for the first day.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select MinutosPorTrabajar From CalendarioDetalle Where ClaveCalendario = %1 "
                                        "And DifDias = 1").arg(clave)),
              600);

    // A tolerance typed into its cell, the editor still open.
    const QModelIndex indice = g().model()->index(TRejillaDeCalendario::kFilasDeEncabezado, g().columna(Campo::ToleranciaEntrada));
    // Opens the cell editor on day 0's entry tolerance and leaves it open while saving.
    g().setFocus();
    g().setCurrentIndex(indice);
    g().edit(indice);
    // The editor is a QSpinBox; the ASSERT stops the test if no editor opened.
    auto* editor = qobject_cast<QSpinBox*>(g().indexWidget(indice));
    ASSERT_NE(editor, nullptr);
    editor->setValue(25);
    guardar->click();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select EntradaTolerancia From CalendarioDetalle Where ClaveCalendario = %1 "
                                        "And DifDias = 1").arg(clave)),
              25);
    EXPECT_EQ(celda(0, Campo::ToleranciaEntrada), QStringLiteral("25"));
}

} // namespace
