/*
 * Tests the holidays window TfrmFestivos and the free functions that build a year's holiday lists.
 * festivosNoOficiales is checked on its own. The Festivos fixture opens the window through option
 * 19 of the context with the activity log on; each test then saves from the official, unofficial
 * or special tab and reads the Festivos and Bitacora tables back through foto and cuenta. One test
 * builds a calendar, an employee and 30 days to show that cbAplicarCambiosAEmpleados decides
 * whether Asistencia rows are made again. Another drives the keyboard to show that only the
 * toolbar buttons save.
 */
#include "engine/Fixtura.h"
#include "masterdata/Catalogo.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Festivos.h"
#include "masterdata/Seleccion.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace fixtura;

namespace {

// Keeps only the dates, so lists from the window and from the free functions compare as date
// vectors.
std::vector<QDate> fechasDe(const std::vector<Festivo>& lista)
{
    std::vector<QDate> r;
    for (const Festivo& f : lista)
        r.push_back(f.fecha);
    return r;
}

// For 2024: 14 days in strictly rising date order, with Reyes on 6 January first, Día del Padre at
// index 9, the two Día de Muertos rows at 11 and 12, and 12 December last.
TEST(FestivosNoOficiales, catorceDiasConElDelPadreEnSegundoDomingo)
{
    const auto f2024 = festivosNoOficiales(2024);
    ASSERT_EQ(f2024.size(), 14u);
    EXPECT_EQ(f2024.front().descripcion, QStringLiteral("Día de Reyes"));
    EXPECT_EQ(f2024.front().fecha, QDate(2024, 1, 6));
    EXPECT_EQ(f2024[9].descripcion, QStringLiteral("Día del Padre"));
    EXPECT_EQ(f2024[11].descripcion, QStringLiteral("Día de Muertos"));
    EXPECT_EQ(f2024[12].descripcion, QStringLiteral("Día de Muertos"));
    EXPECT_EQ(f2024.back().fecha, QDate(2024, 12, 12));
    for (size_t i = 1; i < f2024.size(); ++i)
        EXPECT_LT(f2024[i - 1].fecha, f2024[i].fecha);

    // June of 2025 starts on a Sunday; June of 2012 on a Friday.
    const std::pair<int, QDate> padres[] = {{2024, {2024, 6, 9}}, {2025, {2025, 6, 8}}, {2012, {2012, 6, 10}}};
    for (const auto& [anio, fecha] : padres)
        EXPECT_EQ(festivosNoOficiales(anio)[9].fecha, fecha) << anio;
}

// Opens the window as option 19 from the context, as the menu would, with the log switched on.
class Festivos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        ejecuta(cx, QStringLiteral("Update Empresa Set Bitacora = 1"));
        ctx->sesion().BitacoraActiva = 1;
        // abreOpcion returns a base pointer, and option 19 is expected to yield this window; the
        // null check follows the cast.
        w.reset(static_cast<TfrmFestivos*>(ctx->abreOpcion(19)));
        ASSERT_NE(w, nullptr);
        // Detached from its parent so that only w owns and deletes it.
        w->setParent(nullptr);
        // Messages from opening are dropped, so each test checks only its own.
        mensajes.limpia();
    }
    void TearDown() override
    {
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // One text per row, ordered by date, in the FIELD=value form compared in
    // especialesAgregaModificaYSuprime.
    std::vector<std::string> festivos()
    {
        return foto(cx, QStringLiteral("Select Fecha, DescripcionFestivo, Oficial From Festivos Order By Fecha"));
    }
    // Number of log rows whose reference is exactly this text.
    int bitacora(const QString& referencia)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"), {{"R", referencia}});
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmFestivos> w;
};

TEST_F(Festivos, listaOficialSeRehaceAlCambiarElAnio)
{
    // The year starts on 2012 and is bounded to 1958..2200.
    EXPECT_EQ(w->seAnioOficiales()->value(), 2012);
    EXPECT_EQ(w->seAnioOficiales()->minimum(), 1958);
    EXPECT_EQ(w->seAnioOficiales()->maximum(), 2200);
    struct Caso {
        int anio;
        int filas;
        bool transmision;
    } casos[] = {{2012, 8, true}, {2013, 7, false}, {2007, 7, false}, {2018, 8, true}};
    // Each change of year rebuilds the official grid to match festivosOficiales. 1 December
    // appears only in 2012 and 2018, which gives 8 rows against 7 for 2013 and 2007.
    for (const Caso& c : casos) {
        w->seAnioOficiales()->setValue(c.anio);
        const std::vector<Festivo> filas = TfrmFestivos::filasDe(*w->pgOficiales());
        EXPECT_EQ(static_cast<int>(filas.size()), c.filas) << c.anio;
        EXPECT_EQ(fechasDe(filas), fechasDe(festivosOficiales(c.anio))) << c.anio;
        const auto dic1 = std::find_if(filas.begin(), filas.end(), [&](const Festivo& f) { return f.fecha == QDate(c.anio, 12, 1); });
        EXPECT_EQ(dic1 != filas.end(), c.transmision) << c.anio;
    }
    // 2007: Juárez on the third Monday of March, no longer on the 21st.
    w->seAnioOficiales()->setValue(2007);
    // Row 2 carries the 19 March date, and column 0 shows it written out in Spanish with its
    // weekday.
    EXPECT_EQ(TfrmFestivos::filasDe(*w->pgOficiales())[2].fecha, QDate(2007, 3, 19));
    EXPECT_EQ(w->pgOficiales()->item(2, 0)->text(), QStringLiteral("lunes, 19 de marzo de 2007"));
}

TEST_F(Festivos, oficialesDosVecesDanLasMismasFilas)
{
    // Kept off so that saving does not touch the employees' days.
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->pcFestivos()->setCurrentIndex(TfrmFestivos::kTabOficiales);
    // The first save adds the 8 official days and logs Añadió for 1 December. The second finds the
    // same dates, leaves the rows as they were and logs Modificó.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("8 días Oficiales han sido registrados"));
    const auto primera = festivos();
    ASSERT_EQ(primera.size(), 8u);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'S'")), 8);
    EXPECT_EQ(bitacora(QStringLiteral("Festivos. Añadió: 01/12/2012 00:00:00")), 1);

    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("8 días Oficiales han sido registrados"));
    EXPECT_EQ(festivos(), primera);
    EXPECT_EQ(bitacora(QStringLiteral("Festivos. Modificó: 01/12/2012 00:00:00")), 1);
}

TEST_F(Festivos, especialesAgregaModificaYSuprime)
{
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    // Nothing typed: refused.
    w->btnNuevoClick();
    // Nuevo switches to the special-days tab.
    EXPECT_EQ(w->pcFestivos()->currentIndex(), TfrmFestivos::kTabEspeciales);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaDescripcionFestivo);
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Advertencia);
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneSuprimir);

    w->dtFecha()->setDate(QDate(2012, 5, 1));
    w->edDescripcionFestivo()->setText(QStringLiteral("Día del Trabajo"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);

    // The same date again: its description and flag change, no second row.
    w->edDescripcionFestivo()->setText(QStringLiteral("Día del Trabajo (puente)"));
    // The combo's No is stored as N.
    w->cbOficial()->setCurrentText(QStringLiteral("No"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(festivos(), std::vector<std::string>{"FECHA=2012-05-01 DESCRIPCIONFESTIVO=Día del Trabajo (puente) OFICIAL=N "});
    EXPECT_EQ(bitacora(QStringLiteral("Festivos. Añadió: 01/05/2012 00:00:00")), 1);
    EXPECT_EQ(bitacora(QStringLiteral("Festivos. Modificó: 01/05/2012 00:00:00")), 1);

    // Loading a date: found, then missing.
    w->Nuevo();
    // Loading an existing date fills the label with the long date and the fields with the stored
    // values. A missing date shows a message and empties them.
    w->TraeFestivo(QDate(2012, 5, 1));
    EXPECT_EQ(w->lblFecha()->text(), QStringLiteral("martes, 1 de mayo de 2012"));
    EXPECT_EQ(w->edDescripcionFestivo()->text(), QStringLiteral("Día del Trabajo (puente)"));
    EXPECT_EQ(w->cbOficial()->currentText(), QStringLiteral("No"));
    mensajes.limpia();
    w->TraeFestivo(QDate(2012, 5, 2));
    EXPECT_EQ(mensajes.ultimo().texto, kFechaNoRegistrada);
    EXPECT_TRUE(w->lblFecha()->text().isEmpty());
    EXPECT_TRUE(w->edDescripcionFestivo()->text().isEmpty());

    // Deleting: "No" keeps it, "Si" removes it and clears the window.
    w->muestraClave(QStringLiteral("2012-05-01"));
    mensajes.responde({QStringLiteral("No")});
    w->Suprimir();
    EXPECT_EQ(festivos().size(), 1u);
    mensajes.responde({QStringLiteral("Si")});
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_TRUE(festivos().empty());
    // The delete reference carries the date without the time, unlike the add and change
    // references.
    EXPECT_EQ(bitacora(QStringLiteral("Festivos. Suprimió: 01/05/2012")), 1);
    EXPECT_TRUE(w->lblFecha()->text().isEmpty());

    // Deleted elsewhere meanwhile.
    ejecuta(cx, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2012-09-16', 'X', 'S')"));
    w->TraeFestivo(QDate(2012, 9, 16));
    ejecuta(cx, QStringLiteral("Delete From Festivos"));
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kFestivoSuprimido);
}

TEST_F(Festivos, noOficialesElegidosUnoATodos)
{
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->pcFestivos()->setCurrentIndex(TfrmFestivos::kTabNoOficiales);
    // lista holds the proposals, and elegidos holds the 14 slots of the chosen days, all empty at
    // first.
    QTableWidget* lista = w->pgListaNoOficiales();
    QTableWidget* elegidos = w->pgNoOficiales();
    EXPECT_EQ(elegidos->rowCount(), 14);
    EXPECT_TRUE(TfrmFestivos::filasDe(*elegidos).empty());

    // Two proposals move into the same rows of the chosen list.
    lista->selectionModel()->select(lista->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    lista->selectionModel()->select(lista->model()->index(9, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->SeleccionarUno();
    EXPECT_EQ(elegidos->item(9, 1)->text(), QStringLiteral("Día del Padre"));
    EXPECT_TRUE(lista->item(9, 1)->text().isEmpty());
    EXPECT_EQ(TfrmFestivos::filasDe(*lista).size(), 12u);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("2 días no Oficiales han sido registrados"));
    // Saving writes the chosen days as Oficial N.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'N'")), 2);

    elegidos->selectionModel()->select(elegidos->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With row 0 moved back, one day remains and the message takes its singular form.
    w->QuitarUno();
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Un día no Oficial ha sido registrado"));

    // SeleccionarTodo moves every proposal, and the chosen dates then equal
    // festivosNoOficiales(2012).
    w->SeleccionarTodo();
    EXPECT_TRUE(TfrmFestivos::filasDe(*lista).empty());
    EXPECT_EQ(fechasDe(TfrmFestivos::filasDe(*elegidos)), fechasDe(festivosNoOficiales(2012)));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("14 días no Oficiales han sido registrados"));
    // Two "Día de Muertos" rows, on two dates.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'N'")), 14);

    // QuitarTodos returns all 14 to the proposals.
    w->QuitarTodos();
    EXPECT_TRUE(TfrmFestivos::filasDe(*elegidos).empty());
    EXPECT_EQ(TfrmFestivos::filasDe(*lista).size(), 14u);
}

// The box decides whether the employees' future days are made again.
TEST_F(Festivos, aplicarLosCambiosRegeneraLosDias)
{
    // Employee 1 is on calendar 1, with 30 days made from today; the holiday falls 5 days ahead,
    // inside them.
    const QDate hoy = fixtura::hoy(cx);
    calendario(cx, 1, 1, 7);
    empleado(cx, {.clave = 1, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek()});
    initDia(cx, 1, 30);
    const QDate fecha = hoy.addDays(5);

    // First pass, box off: the day keeps TipoDia 1 and there are 30 rows. Second pass, box on:
    // saving the same date again makes it TipoDia 4, and Asistencia counts 60 rows.
    for (bool aplicar : {false, true}) {
        SCOPED_TRACE(aplicar);
        w->cbAplicarCambiosAEmpleados()->setChecked(aplicar);
        w->pcFestivos()->setCurrentIndex(TfrmFestivos::kTabEspeciales);
        w->dtFecha()->setDate(fecha);
        w->edDescripcionFestivo()->setText(QStringLiteral("Aniversario de la empresa"));
        w->Guardar();
        EXPECT_EQ(dia(cx, 1, fecha)[QStringLiteral("TipoDia")].toInt(), aplicar ? 4 : 1);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 1")), aplicar ? 60 : 30);
    }
    // The second pass saved a date already stored, hence a change rather than an add.
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
}

// Only the toolbar buttons run the commands: the keys of Nuevo, Guardar,
// Suprimir and Ayuda do nothing, the search key still opens its dialog.
TEST_F(Festivos, soloLosBotonesEjecutanLasOrdenes)
{
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    // Shown and made the active window so the key presses reach its shortcuts.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->dtFecha()->setDate(QDate(2012, 5, 1));
    w->edDescripcionFestivo()->setText(QStringLiteral("Día del Trabajo"));
    w->edDescripcionFestivo()->setFocus();
    // Ctrl+G, Ctrl+U, Ctrl+Del and F1 are sent to the description field. None of them may show a
    // message, open a help topic or write a row.
    for (const QKeySequence& tecla : {QKeySequence(QStringLiteral("Ctrl+G")), QKeySequence(QStringLiteral("Ctrl+U")),
                                      QKeySequence(QStringLiteral("Ctrl+Del")), QKeySequence(Qt::Key_F1)})
        QTest::keySequence(w->edDescripcionFestivo(), tecla);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(ctx->temas.empty());
    EXPECT_TRUE(festivos().empty());

    bool abierto = false;
    // The callback only records that the Festivos selection was asked for in ModificarFestivos
    // mode, then cancels it.
    fijaRespuestaDeSeleccion([&](MiembroDeSeleccion m, const QString& modo) -> std::optional<Valor> {
        abierto = m == MiembroDeSeleccion::Festivos && modo == QStringLiteral("ModificarFestivos");
        return std::nullopt;
    });
    QTest::keySequence(w->edDescripcionFestivo(), QKeySequence(QStringLiteral("Ctrl+B")));
    fijaRespuestaDeSeleccion({});
    EXPECT_TRUE(abierto);

    // The toolbar button saves what the keys did not.
    w->findChild<QToolButton*>(QStringLiteral("btnGuardar"))->click();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(festivos().size(), 1u);

    // Enter in the date edit loads that date's holiday.
    w->findChild<QToolButton*>(QStringLiteral("btnNuevo"))->click();
    EXPECT_TRUE(w->edDescripcionFestivo()->text().isEmpty());
    w->dtFecha()->setDate(QDate(2012, 5, 1));
    w->dtFecha()->setFocus();
    // Return in the date edit loads that date's holiday into the fields.
    QTest::keyClick(w->dtFecha(), Qt::Key_Return);
    EXPECT_EQ(w->edDescripcionFestivo()->text(), QStringLiteral("Día del Trabajo"));
    EXPECT_EQ(w->lblFecha()->text(), QStringLiteral("martes, 1 de mayo de 2012"));
}

} // namespace
