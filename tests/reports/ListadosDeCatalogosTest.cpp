// The ten catalogue listings over one small fixture.

#include "reports/ReportesDeCatalogos.h"

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture that adds a few rows to each catalogue before every test. Several tables get a row with
// key 0 so the cases below can check that the listings leave it out; for example, Puestos keys 0
// to 3 yield only 3, 2, 1 for option 32.
class Listados : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // All inserts share one transaction, committed once after the loop, so every row is in
        // place before any test opens a window on the database.
        Transaccion tr(cx);
        const char* const sql[] = {
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (0, 'Personal general', 'GEN', 0)",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (1, 'Peón', 'PEO', 150.5)",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (2, 'Personal de limpieza', 'LIM', 180)",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (3, 'Chofer de personal', 'CHO', 200)",
            "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta, CuentaContable) "
            "Values (0, 'Producción general', 'GEN', '')",
            "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta, CuentaContable) "
            "Values (1, 'Producción', 'PRO', '510-01')",
            "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCorta, CuentaContable) "
            "Values (2, 'Administración', 'ADM', '520-01')",
            "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, "
            "  CuentaContable, ClavePadre) Values (3, 'Ventas', 'VEN', '', 0)",
            "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, "
            "  CuentaContable, ClavePadre) Values (7, 'Acabados', 'ACA', '', 3)",
            "Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario, Fecha) "
            "Values (1, 'Turno matutino', '2024-01-01')",
            "Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario, Fecha) "
            "Values (2, 'Turno vespertino', '2024-01-01')",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-12-25', 'Navidad', 'S')",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-01-01', 'Año Nuevo', 'S')",
            "Insert Into VacacionesMaestro (ClaveVacaciones, DescripcionVacaciones, Fecha) "
            "Values (1, 'Ley federal', '2024-01-01')",
            "Insert Into VacacionesMaestro (ClaveVacaciones, DescripcionVacaciones, Fecha) "
            "Values (2, 'Directivos', '2024-01-01')",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, EsFalta, "
            "  Dia7, PTU, INFONAVIT, IMSS, AfectarDia, ConGoceDeSueldo, EntrarTarde, SalirTemprano, Sancion) "
            "Values (2, 'Falta injustificada', 'FI', 1, 'S', 'S', 'S', 'A', 1, 0, 0, 0, 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, EsFalta, "
            "  Dia7, PTU, INFONAVIT, IMSS, AfectarDia, ConGoceDeSueldo, EntrarTarde, SalirTemprano, Sancion) "
            "Values (1, 'Incapacidad por enfermedad', 'INC', 0, 'N', 'N', 'N', 'E', 1, 1, 0, 0, 0)",
            "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal, DescripcionSucursalCorta, NumAct) "
            "Values (0, 'Sin sucursal', 'SIN', 0)",
            "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal, DescripcionSucursalCorta, NumAct) "
            "Values (5, 'Matriz', 'MAT', 0)",
            "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal, DescripcionSucursalCorta, NumAct, "
            "  UltimaActualizacion) Values (6, 'Norte', 'NTE', 3, '2024-02-01 10:30:00')",
            "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
            "Values (1, 'Planta nueva', 'PLA')",
            "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
            "Values (2, 'Remodelación', 'REM')",
            "Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (1, 'María Pérez', 'MARIA')",
            "Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (2, 'Jorge Mares', 'JORGE')",
            "Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (3, 'Ana Soto', 'ANA')",
        };
        // Each statement is decoded as UTF-8 so accented descriptions such as 'Producción' are
        // stored intact; filtering on "ción" and the sort position of 'ó' depend on that.
        for (const char* s : sql)
            Consulta(tr, QString::fromUtf8(s)).ejecuta();
        tr.commit();
    }

    // The key of every row the grid shows, in order (dates as AAAA-MM-DD).
    static QStringList claves(TfrmReporteCatalogo& w)
    {
        ModeloDeRejilla* m = w.rejilla()->modelo();
        QStringList r;
        // Walks only the model's data rows and reads the listing's own key column, since the key
        // is not always column 0: Departamentos keeps it in the second. Date keys are formatted as
        // ISO text so they compare as plain strings.
        for (int f : m->filasDeDatos()) {
            const Valor v = m->valor(f, w.listado().columnaClave);
            r << (v.tipo() == Valor::Tipo::Fecha ? v.toDate().toString(Qt::ISODate) : v.toString());
        }
        return r;
    }

    // Looks the listing up by its menu option; an unknown option gives nullptr, which the tests
    // assert against before using the window.
    static std::unique_ptr<TfrmReporteCatalogo> abre(ContextoDePrueba& ctx, int opcion)
    {
        const ListadoDeCatalogo* l = ListadoDeOpcion(opcion);
        if (!l)
            return nullptr;
        return std::make_unique<TfrmReporteCatalogo>(ctx, *l);
    }

    // Collects the messages the windows raise during a test; cadaListadoFiltraYOrdena expects it
    // to stay empty after every run.
    RegistroDeMensajes mensajes;
};

} // namespace

// Runs every listing through its window with and without a description filter, and checks which
// keys come back and in what order, plus the footer count and the state of the side bar.
TEST_F(Listados, cadaListadoFiltraYOrdena)
{
    struct Caso {
        int opcion;
        const char* texto;
        QStringList claves;
    };
    // Each case is an option, the text typed into the description box and the expected keys in
    // grid order. For option 32, key 0 is dropped, and "Per" matches only 'Personal de limpieza'
    // (key 2) because the match keeps case and 'Personal general' has key 0, while "per" matches
    // only 'Chofer de personal' (key 3). For 35, "ción" matches keys 1 and 2, listed 2 then 1 by
    // description.
    const Caso casos[] = {
        {20, "", {"1", "2"}},
        {20, "vesp", {"2"}},
        {21, "", {"2", "1"}},                        // by description
        {22, "", {"2024-01-01", "2024-12-25"}},      // by date
        {22, "Navi", {"2024-12-25"}},
        {31, "", {"7", "3"}},                        // key in the second column
        {32, "", {"3", "2", "1"}},                   // never position 0; "ó" sorts after "r"
        {32, "Per", {"2"}},                          // case as stored
        {32, "per", {"3"}},
        {33, "", {"5", "6"}},
        {34, "", {"1", "2"}},                        // by key
        {34, "Falta", {"2"}},
        {35, "ción", {"2", "1"}},
        {36, "", {"1", "2"}},
        {36, "model", {"2"}},
        {37, "mar", {"1"}},                          // upper-cased prefix
        {37, "MAR", {"1"}},
        {37, "", {"3", "2", "1"}},
        {32, "nadie", {}},
    };
    // One context serves every case, but each iteration opens a fresh window, so no filter or
    // order carries over from the previous case.
    ContextoDePrueba ctx(ruta);
    for (const Caso& c : casos) {
        auto w = abre(ctx, c.opcion);
        ASSERT_NE(w, nullptr) << c.opcion;
        // The filter is set before Ejecutar; an empty text lists every row except the excluded
        // key-0 rows.
        w->edDescripcion()->setText(QString::fromUtf8(c.texto));
        w->Ejecutar();
        EXPECT_TRUE(mensajes.mensajes().empty()) << c.opcion << " " << mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(claves(*w), c.claves) << c.opcion << " «" << c.texto << "»";
        // The count on the key column, and a side bar only with rows.
        EXPECT_EQ(w->rejilla()->textoDePie(w->listado().columnaClave), QString::number(c.claves.size()))
            << c.opcion;
        // With no rows, as for "nadie", the side bar must be disabled; with any row it must be
        // enabled.
        EXPECT_EQ(w->barraLateral()->isEnabled(), !c.claves.isEmpty()) << c.opcion;
    }
}

// Builds the statement for every listing directly, without a window, with the filter text "mar"
// and each listing's default order.
TEST_F(Listados, sentenciasConElTextoEntrePorcentajes)
{
    for (const ListadoDeCatalogo& l : ListadosDeCatalogos()) {
        const ConsultaArmada c = ConsultaDeListado(l, QStringLiteral("mar"), l.orden);
        // The filter travels as the single bound parameter named by the listing, and the SQL ends
        // in the listing's own order clause.
        ASSERT_EQ(c.parametros.size(), 1u);
        EXPECT_TRUE(c.sql.endsWith(QStringLiteral(" Order By ") + l.orden)) << l.opcion;
        EXPECT_EQ(c.parametros[0].first, l.parametro);
        // Option 37 matches an upper-cased prefix ("MAR%"); every other listing wraps the text as
        // a contains pattern ("%mar%").
        EXPECT_EQ(c.parametros[0].second.toString(),
                  l.opcion == 37 ? QStringLiteral("MAR%") : QStringLiteral("%mar%")) << l.opcion;
    }
}

// Checks columns whose text is computed rather than copied from a stored field, first for
// Sucursales and then for Incidencias.
TEST_F(Listados, columnasCalculadas)
{
    ContextoDePrueba ctx(ruta);
    auto sucursales = abre(ctx, 33);
    sucursales->Ejecutar();
    ModeloDeRejilla* m = sucursales->rejilla()->modelo();
    ASSERT_EQ(m->filasDeDatos().size(), 2u);
    // Quoted names keep their case; Firebird upper-cases the others.
    EXPECT_EQ(m->columna(3).campo, QStringLiteral("Fecha de última actualización"));
    EXPECT_EQ(m->columna(4).campo, QStringLiteral("Número de actualizaciones"));
    // Row 0 is branch 5, inserted without UltimaActualizacion, so its date column shows "Nunca";
    // branch 6 shows its stored timestamp and the count 3.
    EXPECT_EQ(m->texto(m->filasDeDatos()[0], 3).trimmed(), QStringLiteral("Nunca"));
    EXPECT_TRUE(m->texto(m->filasDeDatos()[1], 3).startsWith(QStringLiteral("2024-02-01 10:30")))
        << m->texto(m->filasDeDatos()[1], 3).toStdString();
    EXPECT_EQ(m->texto(m->filasDeDatos()[1], 4), QStringLiteral("3"));

    auto incidencias = abre(ctx, 34);
    incidencias->Ejecutar();
    m = incidencias->rejilla()->modelo();
    QStringList campos;
    for (int c = 0; c < m->columnCount(); ++c)
        campos << m->columna(c).campo;
    // Fields left without an alias come back upper-cased, while the computed ones keep labels such
    // as "Es Falta" and "7o. Día".
    EXPECT_EQ(campos, (QStringList{"CLAVEINCIDENCIA", "DESCRIPCIONINCIDENCIA", "DESCRIPCIONCORTA", "Es Falta",
                                   "7o. Día", "PTU", "INFONAVIT", "IMSS", "AFECTARDIA", "CONGOCEDESUELDO",
                                   "ENTRARTARDE", "SALIRTEMPRANO", "SANCION"}));
    // Collects the trimmed texts from column 3 onward for one data row. Rows come in key order, so
    // row 0 is incidence 1 and row 1 is incidence 2.
    auto fila = [&](int f) {
        QStringList r;
        for (int c = 3; c < m->columnCount(); ++c)
            r << m->texto(m->filasDeDatos()[static_cast<size_t>(f)], c).trimmed();
        return r;
    };
    // Incidence 1 was inserted with EsFalta 0, Dia7/PTU/INFONAVIT 'N', IMSS 'E' and AfectarDia and
    // ConGoceDeSueldo 1, so it reads No, N, N, N, Incapacidad, Si, Si. Incidence 2 has IMSS 'A',
    // shown as Ausentismo, and Sancion 1, shown as Si.
    EXPECT_EQ(fila(0), (QStringList{"No", "N", "N", "N", "Incapacidad", "Si", "Si", "No", "No", "No"}));
    EXPECT_EQ(fila(1), (QStringList{"Si", "S", "S", "S", "Ausentismo", "Si", "No", "No", "No", "Si"}));
}

// Each Ordenar call queries the database again in the new order, and ordenActual reports the
// clause that is in force.
TEST_F(Listados, ordenarVuelveAConsultarEnEseOrden)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 37);
    w->Ejecutar();
    EXPECT_EQ(claves(*w), (QStringList{"3", "2", "1"}));
    // "2 Desc" sorts by the second select-list column in descending order, which turns the default
    // 3, 2, 1 into 1, 2, 3.
    w->Ordenar(QStringLiteral("2 Desc"));
    EXPECT_EQ(w->ordenActual(), QStringLiteral("2 Desc"));
    EXPECT_EQ(claves(*w), (QStringList{"1", "2", "3"}));
    // Only select-list positions ever reach the statement.
    w->Ordenar(QStringLiteral("1; Delete From Supervisores"));
    // The rejected clause leaves both the stored order and the displayed rows as they were.
    EXPECT_EQ(w->ordenActual(), QStringLiteral("2 Desc"));
    EXPECT_EQ(claves(*w), (QStringList{"1", "2", "3"}));

    // The sort dialog hands its clause to the same command.
    TVentanaDeReporte::DialogoDeOrden anterior = TVentanaDeReporte::dialogoDeOrden();
    // The dialog hook is static and shared by every report window. The test swaps in a stub that
    // answers "1", then restores the previous sort dialog right after the click and leaves the
    // column dialog untouched.
    TVentanaDeReporte::fijaDialogos([](TRejillaDeDatos&, QWidget*) { return std::optional<QString>(QStringLiteral("1")); },
                                    TVentanaDeReporte::dialogoDeColumnas());
    w->btnOrdenar()->click();
    TVentanaDeReporte::fijaDialogos(anterior, TVentanaDeReporte::dialogoDeColumnas());
    // Ordering by column 1, the key, gives the same 1, 2, 3 as before, so it is ordenActual that
    // shows the dialog's clause was applied.
    EXPECT_EQ(claves(*w), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w->ordenActual(), QStringLiteral("1"));
}

// Prints the Puestos listing and checks the prepared report: one page with the export title and
// the data rows, but no key-0 row.
TEST_F(Listados, seImprimeLaTablaConElTituloDeExportacion)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 32);
    w->Ejecutar();
    w->Imprimir();
    const ReportePreparado& r = w->ultimoReporte();
    ASSERT_EQ(r.totalDePaginas(), 1);
    const QStringList t = r.textos(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Puestos"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Chofer de personal")));
    EXPECT_FALSE(t.contains(QStringLiteral("Personal general")));
    // The report-design menu item stays hidden for this listing.
    EXPECT_FALSE(w->mnuDisenarReporte()->isVisible());

    // The help button records its topic in ctx.temas; the last entry is the topic just requested.
    w->btnAyuda()->click();
    ASSERT_FALSE(ctx.temas.empty());
    EXPECT_EQ(ctx.temas.back(), QStringLiteral("Reportes de Catálogos del Sistema"));
}

TEST_F(Listados, tituloDeExportacionYTemaDeAyudaDeCadaListado)
{
    // Pairs each option with its window title and its help topic. The calendar listings (20, 21,
    // 22) share one topic, supervisors have their own, and the rest share the catalogue topic.
    const struct { int opcion; const char* titulo; const char* ayuda; } casos[] = {
        {32, "Catálogo de Puestos", "Reportes de Catálogos del Sistema"},
        {35, "Catálogo de Centros de Costo", "Reportes de Catálogos del Sistema"},
        {31, "Catálogo de Departamentos", "Reportes de Catálogos del Sistema"},
        {20, "Calendario de Asistencia", "Reportes de Calendarios del Sistema"},
        {22, "Catálogo de Días Festivos", "Reportes de Calendarios del Sistema"},
        {21, "Catálogo de Vacaciones", "Reportes de Calendarios del Sistema"},
        {34, "Catálogo de Incidencias", "Reportes de Catálogos del Sistema"},
        {33, "Catálogo de Sucursales", "Reportes de Catálogos del Sistema"},
        {36, "Catálogo de Proyectos", "Reportes de Catálogos del Sistema"},
        {37, "Catálogo de Supervisores", "Catálogo de Supervisores"},
    };
    ContextoDePrueba ctx(ruta);
    for (const auto& c : casos) {
        auto w = abre(ctx, c.opcion);
        ASSERT_NE(w, nullptr) << c.opcion;
        EXPECT_EQ(w->titulo(), QString::fromUtf8(c.titulo)) << c.opcion;
        w->btnAyuda()->click();
        ASSERT_FALSE(ctx.temas.empty());
        EXPECT_EQ(ctx.temas.back(), QString::fromUtf8(c.ayuda)) << c.opcion;
    }
}
