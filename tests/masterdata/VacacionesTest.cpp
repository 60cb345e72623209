/*
 * Tests the vacation calendar in two layers: the RejillaDeVacaciones grid with no screen, and the
 * TfrmVacaciones window over a test company. The grid has row 0 for day numbers and column 0 for
 * month names. Rows 1–12 hold the chosen year's months, rows 13–24 the next year's, and column c
 * is day c. The fixture puts two holidays in the database and opens the window through option 18.
 * Each window test then selects a rectangle of cells, marks or unmarks it, saves or deletes, and
 * checks both the window and the tables VacacionesMaestro, VacacionesDetalle and Bitacora.
 */
#include "engine/Fixtura.h"
#include "masterdata/Catalogo.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Vacaciones.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

using namespace fixtura;

namespace {

using E = EstadoDeDia;

// Wraps a braced list of dates in a vector, so expected lists compare directly with Fechas() and
// listadas().
std::vector<QDate> dias(std::initializer_list<QDate> l)
{
    return std::vector<QDate>(l);
}

// --- The grid without a screen ---------------------------------------------

TEST(RejillaDeVacaciones, encabezadosDeLosDosAnios)
{
    // The corner shows both years with two digits each: 1999 gives "99-00" across the century, and
    // 2009 keeps its leading zero in "09-10".
    const struct {
        int anio;
        const char* esquina;
    } esquinas[] = {{2024, "24-25"}, {1999, "99-00"}, {2009, "09-10"}};
    for (const auto& c : esquinas)
        EXPECT_EQ(RejillaDeVacaciones(c.anio).texto(0, 0), QString::fromLatin1(c.esquina)) << c.anio;

    const RejillaDeVacaciones r(2024);
    // Month names repeat for the second year at rows 13–24. Row 0 carries the day numbers, and an
    // ordinary body cell such as (3,15) has no text.
    const struct {
        int fila, columna;
        const char* texto;
    } textos[] = {{1, 0, "Ene"}, {12, 0, "Dic"}, {13, 0, "Ene"}, {24, 0, "Dic"}, {0, 1, "1"}, {0, 31, "31"}, {3, 15, ""}};
    for (const auto& t : textos)
        EXPECT_EQ(r.texto(t.fila, t.columna), QString::fromLatin1(t.texto)) << t.fila << "," << t.columna;
    // The month header colour tells the two years apart but stays the same within one year.
    EXPECT_NE(r.colorDeEncabezado(1), r.colorDeEncabezado(13));
    EXPECT_EQ(r.colorDeEncabezado(1), r.colorDeEncabezado(12));
}

TEST(RejillaDeVacaciones, cadaDiaConSuFechaEstadoYPista)
{
    const RejillaDeVacaciones r(2024);
    // Cells past a month's end have an invalid date, state Vacio, an invalid colour and no
    // tooltip. 2024-02-29 exists because 2024 is a leap year, but row 14 is February 2025, so its
    // day 29 is empty.
    const struct {
        int fila, columna;
        QDate fecha;
        EstadoDeDia estado;
        const char* color;
        const char* pista;
    } casos[] = {
        {1, 1, {2024, 1, 1}, E::Laborable, "silver", "lunes"},
        {1, 6, {2024, 1, 6}, E::FinDeSemana, "gray", "sábado"},
        {2, 29, {2024, 2, 29}, E::Laborable, "silver", "jueves"},  // leap year
        {2, 30, {}, E::Vacio, "", ""},
        {14, 29, {}, E::Vacio, "", ""},  // 2025 is not
        {4, 31, {}, E::Vacio, "", ""},
        {24, 31, {2025, 12, 31}, E::Laborable, "silver", "miércoles"},
        {13, 5, {2025, 1, 5}, E::FinDeSemana, "gray", "domingo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fila << "," << c.columna);
        EXPECT_EQ(r.fecha(c.fila, c.columna), c.fecha);
        EXPECT_EQ(r.estado(c.fila, c.columna), c.estado);
        // An empty colour string in the table stands for an invalid QColor.
        EXPECT_EQ(r.color(c.fila, c.columna), *c.color ? QColor(QString::fromLatin1(c.color)) : QColor());
        EXPECT_EQ(r.pista(c.fila, c.columna), QString::fromUtf8(c.pista));
        // celda is the inverse of fecha for every real day: 2025-01-05 maps back to row 13, column
        // 5.
        if (c.fecha.isValid()) {
            const auto celda = r.celda(c.fecha);
            ASSERT_TRUE(celda);
            EXPECT_EQ(*celda, std::make_pair(c.fila, c.columna));
        }
    }
    // Days before the first year or after the second have no cell.
    EXPECT_FALSE(r.celda(QDate(2023, 12, 31)));
    EXPECT_FALSE(r.celda(QDate(2026, 1, 1)));
}

TEST(RejillaDeVacaciones, unRangoSaltaLosFestivosYPintaLosFinesDeSemana)
{
    RejillaDeVacaciones r(2024);
    // The 2026 holiday lies outside 2024–2025, so no cell takes it. A holiday in the first year is
    // Festivo in red, one in the second year is FestivoSiguiente in green, and either one's
    // tooltip is its description.
    r.MarcaFestivos({{QDate(2024, 2, 5), QStringLiteral("Día de la Constitución")},
                     {QDate(2025, 1, 1), QStringLiteral("Año Nuevo")},
                     {QDate(2026, 1, 1), QStringLiteral("Año Nuevo")}});
    EXPECT_EQ(r.estado(2, 5), E::Festivo);
    EXPECT_EQ(r.color(2, 5), QColor(QStringLiteral("red")));
    EXPECT_EQ(r.pista(2, 5), QStringLiteral("Día de la Constitución"));
    EXPECT_EQ(r.estado(13, 1), E::FestivoSiguiente);
    EXPECT_EQ(r.color(13, 1), QColor(QStringLiteral("green")));

    // Thursday 1 to Saturday 10 of February 2024; corners given backwards.
    r.Marcar(2, 10, 2, 1);
    // Within February 1–10, working days become lime Vacacion and weekends become teal
    // VacacionFinDeSemana. The holiday on the 5th keeps its red, and the 11th, outside the range,
    // stays gray.
    const struct {
        int dia;
        EstadoDeDia estado;
        const char* color;
    } casos[] = {{1, E::Vacacion, "lime"},  {3, E::VacacionFinDeSemana, "teal"}, {4, E::VacacionFinDeSemana, "teal"},
                 {5, E::Festivo, "red"},    {9, E::Vacacion, "lime"},            {10, E::VacacionFinDeSemana, "teal"},
                 {11, E::FinDeSemana, "gray"}};
    for (const auto& c : casos) {
        EXPECT_EQ(r.estado(2, c.dia), c.estado) << c.dia;
        EXPECT_EQ(r.color(2, c.dia), QColor(QString::fromLatin1(c.color))) << c.dia;
    }
    // Nine dates: the ten days of the range minus the holiday. Index 2 is Saturday the 3rd, so
    // marked weekends do count in the list.
    EXPECT_EQ(r.Fechas().size(), 9u);
    EXPECT_EQ(r.Fechas()[2], QDate(2024, 2, 3));

    // Unmarking the weekend gives the grey back; marking again is harmless.
    r.Desmarcar(2, 3, 2, 4);
    // Unmarking returns a weekend to plain FinDeSemana.
    EXPECT_EQ(r.estado(2, 3), E::FinDeSemana);
    EXPECT_EQ(r.estado(2, 4), E::FinDeSemana);
    // Marking the already marked 1st adds no duplicate: the list drops from 9 to 7, only the 3rd
    // and 4th leaving.
    r.Marcar(2, 1, 2, 1);
    EXPECT_EQ(r.Fechas(), dias({{2024, 2, 1}, {2024, 2, 2}, {2024, 2, 6}, {2024, 2, 7}, {2024, 2, 8}, {2024, 2, 9},
                                {2024, 2, 10}}));
}

TEST(RejillaDeVacaciones, laListaVaMesPorMesYDiaPorDia)
{
    RejillaDeVacaciones r(2024);
    // Headers and the days past a month's end are never marked.
    r.Marcar(0, 0, 2, 31);
    // The rectangle covers the header row and column and February 30–31, yet only the 31 + 29 real
    // days of January and February are marked.
    EXPECT_EQ(r.Fechas().size(), 31u + 29u);
    EXPECT_EQ(r.Fechas().back(), QDate(2024, 2, 29));
    // Unmarking the whole grid empties the list.
    r.Desmarcar(0, 0, 24, 31);
    EXPECT_TRUE(r.Fechas().empty());

    // The 2025 date is marked first but ends up last, because Fechas orders by row and column, not
    // by the order of marking.
    r.Marcar(13, 2, 13, 2);
    r.Marcar(1, 31, 1, 31);
    r.MarcaVacacion(QDate(2024, 12, 7));  // a Saturday
    // 2026 lies outside the grid, so the list stays at three dates.
    r.MarcaVacacion(QDate(2026, 1, 2));   // outside the two years
    EXPECT_EQ(r.estado(12, 7), E::VacacionFinDeSemana);
    EXPECT_EQ(r.Fechas(), dias({{2024, 1, 31}, {2024, 12, 7}, {2025, 1, 2}}));

    // A new year starts clean.
    r.Nuevo(2025);
    EXPECT_TRUE(r.Fechas().empty());
    EXPECT_EQ(r.texto(0, 0), QStringLiteral("25-26"));
}

// --- The window over a company ---------------------------------------------

class Vacaciones : public PruebaConEmpresa {
protected:
    // Bitacora is switched on both in the company row and in the session, so saves and deletes
    // leave log rows for bitacora() to count. The holidays are inserted before the window opens so
    // that its grid paints them.
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        ejecuta(cx, QStringLiteral("Update Empresa Set Bitacora = 1"));
        ejecuta(cx, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-02-05', "
                                   "'Día de la Constitución', 'S')"));
        ejecuta(cx, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2025-01-01', "
                                   "'Año Nuevo', 'S')"));
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        ctx->sesion().BitacoraActiva = 1;
        w.reset(static_cast<TfrmVacaciones*>(ctx->abreOpcion(18)));
        ASSERT_NE(w, nullptr);
        // Detached from its parent so that only the unique_ptr deletes the window.
        w->setParent(nullptr);
        // Messages raised while opening the window are dropped, so ultimo() reflects only what
        // each test does.
        mensajes.limpia();
    }
    void TearDown() override
    {
        // The window goes before the context that opened it, and both go before the base fixture
        // tears down the company.
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // Writes a calendar straight to the database, one master row plus one detail row per date,
    // without going through the window.
    void calendarioDeVacaciones(int clave, const QString& descripcion, const std::vector<QDate>& fechas)
    {
        ejecuta(cx, QStringLiteral("Insert Into VacacionesMaestro (ClaveVacaciones, DescripcionVacaciones) Values (:C, :D)"),
                {{"C", clave}, {"D", descripcion}});
        for (const QDate& d : fechas)
            ejecuta(cx, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (:C, :F)"),
                    {{"C", clave}, {"F", d}});
    }
    // The dates stored for a key, in date order, for comparison with dias().
    std::vector<QDate> guardadas(int clave)
    {
        std::vector<QDate> r;
        for (const Fila& f : filas(cx, QStringLiteral("Select Fecha From VacacionesDetalle Where ClaveVacaciones = :C Order By Fecha"),
                                   {{"C", clave}}))
            r.push_back(f[0].toDate());
        return r;
    }
    // The dates the list shows.
    std::vector<QDate> listadas()
    {
        std::vector<QDate> r;
        // Reads the date stored in column 1's UserRole rather than its text, which is a long
        // Spanish date.
        for (int i = 0; i < w->sgFechas()->rowCount(); ++i)
            r.push_back(w->sgFechas()->item(i, 1)->data(Qt::UserRole).toDate());
        return r;
    }
    void selecciona(int fila1, int columna1, int fila2, int columna2)
    {
        // Clears the old selection first, so mark or unmark acts only on the given rectangle.
        w->sgCalendario()->clearSelection();
        w->sgCalendario()->setRangeSelected(QTableWidgetSelectionRange(fila1, columna1, fila2, columna2), true);
    }
    // Counts log rows whose reference matches the given text exactly.
    int bitacora(const QString& referencia)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"), {{"R", referencia}});
    }

    // Records every message the window shows and supplies scripted answers through responde.
    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmVacaciones> w;
};

TEST_F(Vacaciones, laRejillaMuestraElAnioActualConSusFestivos)
{
    // The year box defaults to the database's current year and is limited to 1958–2200; changes
    // are applied to employees by default.
    EXPECT_EQ(w->seAnio()->value(), hoy(cx).year());
    EXPECT_EQ(w->seAnio()->minimum(), 1958);
    EXPECT_EQ(w->seAnio()->maximum(), 2200);
    EXPECT_TRUE(w->cbAplicarCambiosAEmpleados()->isChecked());
    EXPECT_EQ(w->edClave()->objectName(), QStringLiteral("edClaveVacaciones"));
    EXPECT_EQ(w->lblClave()->objectName(), QStringLiteral("lblClaveVacaciones"));
    auto* busca = w->findChild<QToolButton*>(QStringLiteral("sbSeleccionaVacaciones"));
    ASSERT_NE(busca, nullptr);
    EXPECT_EQ(busca->toolTip(), QStringLiteral("Seleccionar un Calendario de Vacaciones del Cátalogo (Ctrl+B)"));
    w->seAnio()->setValue(2024);
    QTableWidget* g = w->sgCalendario();
    // The window's grid has the 25 rows and 32 columns described by RejillaDeVacaciones.
    EXPECT_EQ(g->rowCount(), 25);
    EXPECT_EQ(g->columnCount(), 32);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("24-25"));
    EXPECT_EQ(g->item(2, 5)->background().color(), QColor(QStringLiteral("red")));
    EXPECT_EQ(g->item(2, 5)->toolTip(), QStringLiteral("Día de la Constitución"));
    EXPECT_EQ(g->item(2, 6)->toolTip(), QStringLiteral("martes"));
    EXPECT_TRUE(g->item(2, 6)->text().isEmpty());
    EXPECT_EQ(g->item(13, 1)->background().color(), QColor(QStringLiteral("green")));
    EXPECT_EQ(g->item(13, 1)->toolTip(), QStringLiteral("Año Nuevo"));
    // The list's first header shows how many dates are listed, 0 at the start.
    EXPECT_EQ(w->sgFechas()->horizontalHeaderItem(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->sgFechas()->horizontalHeaderItem(1)->text(), QStringLiteral("Fechas"));
}

TEST_F(Vacaciones, marcarYQuitarDesdeLaSeleccion)
{
    w->seAnio()->setValue(2024);
    // February 1 to 6 of 2024: the holiday on the 5th stays out.
    selecciona(2, 1, 2, 6);
    w->btnMarcarClick();
    EXPECT_EQ(listadas(), dias({{2024, 2, 1}, {2024, 2, 2}, {2024, 2, 3}, {2024, 2, 4}, {2024, 2, 6}}));
    EXPECT_EQ(w->sgFechas()->horizontalHeaderItem(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(w->sgFechas()->item(2, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->sgFechas()->item(2, 1)->text(), QStringLiteral("sábado, 3 de febrero de 2024"));
    EXPECT_EQ(w->sgCalendario()->item(2, 3)->background().color(), QColor(QStringLiteral("teal")));
    EXPECT_EQ(w->sgCalendario()->item(2, 1)->background().color(), QColor(QStringLiteral("lime")));
    EXPECT_EQ(w->sgCalendario()->item(2, 5)->background().color(), QColor(QStringLiteral("red")));

    selecciona(2, 2, 2, 3);
    // Unmarking the 2nd and 3rd returns the Saturday to gray.
    w->btnDesmarcarClick();
    EXPECT_EQ(listadas(), dias({{2024, 2, 1}, {2024, 2, 4}, {2024, 2, 6}}));
    EXPECT_EQ(w->sgCalendario()->item(2, 3)->background().color(), QColor(QStringLiteral("gray")));
}

TEST_F(Vacaciones, guardarReemplazaSoloLosDosAniosMostrados)
{
    // The calendar has dates in 2023, 2024, 2025 and 2026, while the window shows only 2024–2025.
    // The apply box is cleared so that saving does not regenerate employee days.
    calendarioDeVacaciones(1, QStringLiteral("Planta"), {{2023, 6, 1}, {2024, 3, 1}, {2025, 2, 3}, {2026, 1, 5}});
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->seAnio()->setValue(2024);
    w->muestraClave(QStringLiteral("1"));
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->edCampo(QStringLiteral("DescripcionVacaciones"))->text(), QStringLiteral("Planta"));
    // Only the two dates inside the shown years are loaded.
    EXPECT_EQ(listadas(), dias({{2024, 3, 1}, {2025, 2, 3}}));

    // March 1 of 2024 goes, April 1 and 2 come; 2025's date stays.
    selecciona(3, 1, 3, 1);
    w->btnDesmarcarClick();
    selecciona(4, 1, 4, 2);
    w->btnMarcarClick();
    w->edCampo(QStringLiteral("DescripcionVacaciones"))->setText(QStringLiteral("Planta norte"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    // 2023-06-01 and 2026-01-05 survive the save, so only dates within the two shown years are
    // replaced.
    EXPECT_EQ(guardadas(1), dias({{2023, 6, 1}, {2024, 4, 1}, {2024, 4, 2}, {2025, 2, 3}, {2026, 1, 5}}));
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionVacaciones From VacacionesMaestro Where ClaveVacaciones = 1"))[0].toString(),
              QStringLiteral("Planta norte"));
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Vacaciones. Modificó: 1")), 1);

    // The other years show their own dates when chosen.
    w->seAnio()->setValue(2022);
    EXPECT_EQ(listadas(), dias({{2023, 6, 1}}));
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("1"));
}

TEST_F(Vacaciones, cambiarDeAnioSinCalendarioBorraLasMarcas)
{
    w->seAnio()->setValue(2024);
    selecciona(1, 1, 1, 10);
    w->btnMarcarClick();
    ASSERT_EQ(listadas().size(), 10u);
    // With no calendar loaded, changing year drops the marks from both the list and the grid.
    w->seAnio()->setValue(2025);
    EXPECT_TRUE(listadas().empty());
    EXPECT_TRUE(w->rejilla().Fechas().empty());
    EXPECT_EQ(w->sgCalendario()->item(0, 0)->text(), QStringLiteral("25-26"));
    // In 2025–2026, 2025-01-01 sits in row 1, so it is painted as a first-year red holiday rather
    // than green.
    EXPECT_EQ(w->sgCalendario()->item(1, 1)->background().color(), QColor(QStringLiteral("red")))
        << "the 2025 holidays are marked again";
}

TEST_F(Vacaciones, altasConSusAvisos)
{
    calendarioDeVacaciones(1, QStringLiteral("Planta"), {});
    w->seAnio()->setValue(2024);
    // A null key means Nuevo only, with nothing loaded, so Guardar asks the user to select a
    // record. An empty description warns, and key 1 is reported as already taken.
    const struct {
        const char* clave;  // key typed after Nuevo; null: nothing loaded
        const char* descripcion;
        QString mensaje;
        TipoMensaje tipo;
    } casos[] = {
        {nullptr, "X", kSeleccioneModificar, TipoMensaje::Informacion},
        {"5", "", QStringLiteral("Falta la descripción"), TipoMensaje::Advertencia},
        {"1", "Otra", QStringLiteral("La clave 1 ya esta asignada a otro Calendario de Vacaciones"), TipoMensaje::Informacion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        w->Nuevo();
        if (c.clave) {
            w->btnNuevoClick();
            w->edClave()->setText(QString::fromLatin1(c.clave));
        }
        w->edCampo(QStringLiteral("DescripcionVacaciones"))->setText(QString::fromUtf8(c.descripcion));
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, c.mensaje);
        EXPECT_EQ(mensajes.ultimo().tipo, c.tipo);
    }
    // None of the three attempts added a master row.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From VacacionesMaestro")), 1);

    // Key 0 takes the next free key.
    w->btnNuevoClick();
    // Key 0 takes the next free key, which is 2 with key 1 in use.
    w->edClave()->setText(QStringLiteral("0"));
    w->edCampo(QStringLiteral("DescripcionVacaciones"))->setText(QStringLiteral("Oficinas"));
    selecciona(7, 1, 7, 3);
    w->btnMarcarClick();
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("2"));
    EXPECT_EQ(guardadas(2), dias({{2024, 7, 1}, {2024, 7, 2}, {2024, 7, 3}}));
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Vacaciones. Añadió: 2")), 1);

    // A missing key says so and leaves nothing loaded.
    mensajes.limpia();
    // Loading a missing key reports it and clears the key label and the list.
    w->Trae(99);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 99 no ha sido registrada"));
    EXPECT_TRUE(w->lblClave()->text().isEmpty());
    EXPECT_TRUE(listadas().empty());
}

TEST_F(Vacaciones, unErrorAlGuardarNoDejaNada)
{
    calendarioDeVacaciones(1, QStringLiteral("Planta"), {{2024, 3, 1}});
    // The check constraint makes inserting the April 1 detail row fail in the middle of the save.
    ejecuta(cx, QStringLiteral("Alter Table VacacionesDetalle Add Constraint SinAbril Check (Fecha <> '2024-04-01')"));
    w->cbAplicarCambiosAEmpleados()->setChecked(false);
    w->seAnio()->setValue(2024);
    w->Trae(1);
    selecciona(3, 1, 3, 1);
    w->btnDesmarcarClick();
    selecciona(4, 1, 4, 1);
    w->btnMarcarClick();
    w->edCampo(QStringLiteral("DescripcionVacaciones"))->setText(QStringLiteral("Cambiada"));
    w->Guardar();
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(kErrorAlActualizar)) << mensajes.ultimo().texto.toStdString();
    EXPECT_GT(mensajes.ultimo().texto.size(), kErrorAlActualizar.size());
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    // Both the old detail rows and the old description remain, so the failed save leaves the
    // database as it was.
    EXPECT_EQ(guardadas(1), dias({{2024, 3, 1}}));
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionVacaciones From VacacionesMaestro Where ClaveVacaciones = 1"))[0].toString(),
              QStringLiteral("Planta"));
    // The window keeps what was typed and marked.
    EXPECT_EQ(w->edCampo(QStringLiteral("DescripcionVacaciones"))->text(), QStringLiteral("Cambiada"));
    EXPECT_EQ(listadas(), dias({{2024, 4, 1}}));
}

TEST_F(Vacaciones, suprimirQuitaTodosSusAnios)
{
    calendarioDeVacaciones(1, QStringLiteral("Planta"), {{2019, 5, 2}, {2024, 3, 1}, {2030, 1, 2}});
    calendarioDeVacaciones(2, QStringLiteral("Oficinas"), {{2024, 3, 1}});
    empleado(cx, {.clave = 1, .calendario = 0, .vacaciones = 1});
    w->seAnio()->setValue(2024);
    w->Trae(1);

    // Answering "No" cancels the delete; all three dates of key 1 stay.
    mensajes.responde({QStringLiteral("No")});
    w->Suprimir();
    EXPECT_EQ(guardadas(1).size(), 3u);
    mensajes.responde({QStringLiteral("Si")});
    w->Suprimir();
    // Every year of key 1 goes, key 2's identical date stays, and the employee row still holds key
    // 1.
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_TRUE(guardadas(1).empty());
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From VacacionesMaestro Where ClaveVacaciones = 1")), 0);
    EXPECT_EQ(guardadas(2), dias({{2024, 3, 1}}));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select ClaveVacaciones From Empleados Where ClaveEmpleado = 1")), 1);
    EXPECT_EQ(bitacora(QStringLiteral("Calendario de Vacaciones. Suprimió: 1")), 1);
    EXPECT_TRUE(w->lblClave()->text().isEmpty());
    EXPECT_TRUE(listadas().empty());

    // Deleted elsewhere meanwhile.
    w->Trae(2);
    // The record vanishes after loading, so Suprimir reports it as already deleted.
    ejecuta(cx, QStringLiteral("Delete From VacacionesMaestro"));
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kVacacionesSuprimido);
}

// The box decides whether the calendar's employees get their days again.
TEST_F(Vacaciones, aplicarRegeneraLosDiasDeSusEmpleados)
{
    // Five days past today always falls inside the two years shown from hoy.year(), so celda finds
    // it.
    const QDate hoy = fixtura::hoy(cx);
    calendario(cx, 1, 1, 7);
    calendarioDeVacaciones(1, QStringLiteral("Planta"), {});
    // Both employees use work calendar 1, but only employee 1 uses vacation calendar 1; each gets
    // 30 days of attendance.
    empleado(cx, {.clave = 1, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek(), .vacaciones = 1});
    empleado(cx, {.clave = 2, .calendario = 1, .puntero = hoy, .numDia = hoy.dayOfWeek(), .vacaciones = 0});
    initDia(cx, 1, 30);
    initDia(cx, 2, 30);
    const QDate fecha = hoy.addDays(5);

    w->seAnio()->setValue(hoy.year());
    w->Trae(1);
    const auto celda = w->rejilla().celda(fecha);
    ASSERT_TRUE(celda);
    selecciona(celda->first, celda->second, celda->first, celda->second);
    w->btnMarcarClick();
    ASSERT_EQ(listadas(), dias({fecha}));

    // Unchecked runs first: the checked save regenerates employee 1's days, after which TipoDia 3
    // and 60 attendance rows are expected.
    for (bool aplicar : {false, true}) {
        SCOPED_TRACE(aplicar);
        w->cbAplicarCambiosAEmpleados()->setChecked(aplicar);
        w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
        EXPECT_EQ(dia(cx, 1, fecha)[QStringLiteral("TipoDia")].toInt(), aplicar ? 3 : 1);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 1")), aplicar ? 60 : 30);
        // Another calendar's employee is left alone.
        EXPECT_EQ(dia(cx, 2, fecha)[QStringLiteral("TipoDia")].toInt(), 1);
    }
}

} // namespace
