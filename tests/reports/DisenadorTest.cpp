/*
 * Tests the report designer window, its preview and the screen-size helper. Every test shares 30
 * data rows and a page frame with one master data band. The designer edits bands and objects
 * through fijaPropiedad or simulated mouse input. Its live preview is compared with a report
 * prepared from the saved and reloaded template. The last tests check that windows fit the
 * available screen and that the preview's toolbar shows all its actions at 1024 pixels.
 */
#include "reports/Disenador.h"
#include "reports/VistaPrevia.h"
#include "ui/Pantalla.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

namespace {

DatosDeReporte datos()
{
    DatosDeReporte d;
    d.campos = {QStringLiteral("Depto"), QStringLiteral("Importe")};
    // Amounts 1 to 12 fall under Ventas and 13 to 30 under Taller, which gives the group sums
    // checked below.
    for (int i = 0; i < 30; ++i)
        d.filas.push_back({Valor(i < 12 ? "Ventas" : "Taller"), Valor(i + 1)});
    d.usuario = datosDeUsuario(QStringLiteral("XAXX010101000"), QStringLiteral("Muebles Finos"), QStringLiteral("2.5.60"), {}, {});
    return d;
}

Plantilla base()
{
    Plantilla p = MarcoDePagina(QStringLiteral("Importes por departamento"));
    BandaDeReporte m{TipoBanda::DatosMaestros, QStringLiteral("MasterData1"), 6, {}, {}, {}};
    m.objetos.push_back(textoDeReporte(QStringLiteral("[frxDBDataset.\"Importe\"]"), QRectF(0, 0, 30, 5)));
    // The data band is inserted at index 1, after the frame's first band.
    p.bandas.insert(p.bandas.begin() + 1, m);
    return p;
}

int indiceDe(const Plantilla& p, TipoBanda t)
{
    // Returns the index of the first band of that type, or -1 when there is none.
    for (size_t i = 0; i < p.bandas.size(); ++i)
        if (p.bandas[i].tipo == t)
            return static_cast<int>(i);
    return -1;
}

TEST(Disenador, bandasYObjetosSeEditanYLoGuardadoImprimeIgual)
{
    TfrmDisenador d(base(), datos());
    // A group on the department, with its total in the footer.
    d.agregaBanda(TipoBanda::EncabezadoDeGrupo);
    // Each fijaPropiedad call acts on whatever was just added, first the new band and then each
    // new object, and returns false for a value it refuses.
    ASSERT_TRUE(d.fijaPropiedad(QStringLiteral("Condición"), QStringLiteral("[frxDBDataset.\"Depto\"]")));
    d.agregaObjeto(TipoObjeto::Texto);
    ASSERT_TRUE(d.fijaPropiedad(QStringLiteral("Texto"), QStringLiteral("Departamento [frxDBDataset.\"Depto\"]")));
    ASSERT_TRUE(d.fijaPropiedad(QStringLiteral("Negrita"), QStringLiteral("Si")));
    d.agregaBanda(TipoBanda::PieDeGrupo);
    d.agregaObjeto(TipoObjeto::Texto);
    ASSERT_TRUE(d.fijaPropiedad(QStringLiteral("Texto"), QStringLiteral("Suma [SUM(<frxDBDataset.\"Importe\">)]")));
    ASSERT_TRUE(d.fijaPropiedad(QStringLiteral("Alineación"), QStringLiteral("Derecha")));
    // Refused values leave the object as it was.
    EXPECT_FALSE(d.fijaPropiedad(QStringLiteral("Ancho"), QStringLiteral("mucho")));
    EXPECT_FALSE(d.fijaPropiedad(QStringLiteral("Color"), QStringLiteral("no-es-color")));

    const Plantilla& p = d.plantilla();
    // Bands keep print order: page header, group header, data, group footer, page footer.
    EXPECT_LT(indiceDe(p, TipoBanda::EncabezadoDePagina), indiceDe(p, TipoBanda::EncabezadoDeGrupo));
    EXPECT_LT(indiceDe(p, TipoBanda::EncabezadoDeGrupo), indiceDe(p, TipoBanda::DatosMaestros));
    EXPECT_LT(indiceDe(p, TipoBanda::DatosMaestros), indiceDe(p, TipoBanda::PieDeGrupo));
    EXPECT_LT(indiceDe(p, TipoBanda::PieDeGrupo), indiceDe(p, TipoBanda::PieDePagina));

    const ReportePreparado vivo = d.vistaPrevia();
    QStringList todos;
    for (int i = 0; i < vivo.totalDePaginas(); ++i)
        todos += vivo.textos(i);
    EXPECT_TRUE(todos.contains(QStringLiteral("Departamento Ventas")));
    EXPECT_TRUE(todos.contains(QStringLiteral("Suma 78")));   // 1 + … + 12
    EXPECT_TRUE(todos.contains(QStringLiteral("Suma 387")));  // 13 + … + 30

    // Saving and reloading must keep everything that affects output: both reports need the same
    // page count and the same texts on every page.
    const std::optional<Plantilla> leida = LeePlantilla(EscribePlantilla(p));
    ASSERT_TRUE(leida);
    const ReportePreparado otra = PreparaReporte(*leida, datos());
    ASSERT_EQ(otra.totalDePaginas(), vivo.totalDePaginas());
    for (int i = 0; i < vivo.totalDePaginas(); ++i)
        EXPECT_EQ(otra.textos(i), vivo.textos(i));
}

TEST(Disenador, arrastrarMueveYRedimensionaYSuprimirQuita)
{
    TfrmDisenador d(base(), datos());
    d.resize(1280, 800);
    d.show();
    const int banda = indiceDe(d.plantilla(), TipoBanda::DatosMaestros);
    TLienzoDeDiseno* l = d.lienzo();
    // Template rectangles are in millimetres and canvas ones in pixels, converted with kPxPorMm. A
    // 20 mm drag therefore moves x from 0 to 20, and a 10 mm stretch takes the width from 30 to
    // 40.
    const QRectF r = l->rectDeObjeto(banda, 0);
    const double px = TLienzoDeDiseno::kPxPorMm;

    // Pressing on the object's centre selects it and fills the property table, where row 1, column
    // 1 holds its text.
    QTest::mousePress(l, Qt::LeftButton, {}, r.center().toPoint());
    EXPECT_EQ(l->seleccion().banda, banda);
    EXPECT_EQ(l->seleccion().objeto, 0);
    EXPECT_EQ(d.propiedades()->item(1, 1)->text(), QStringLiteral("[frxDBDataset.\"Importe\"]"));
    QTest::mouseMove(l, (r.center() + QPointF(20 * px, 0)).toPoint());
    QTest::mouseRelease(l, Qt::LeftButton, {}, (r.center() + QPointF(20 * px, 0)).toPoint());
    EXPECT_NEAR(d.plantilla().bandas[static_cast<size_t>(banda)].objetos[0].rect.x(), 20, 0.5);

    const QRectF movido = l->rectDeObjeto(banda, 0);
    // One pixel inside the bottom-right corner, so the drag resizes the object instead of moving
    // it; 0.5 mm of tolerance absorbs the pixel rounding.
    const QPoint esquina = (movido.bottomRight() - QPointF(1, 1)).toPoint();
    QTest::mousePress(l, Qt::LeftButton, {}, esquina);
    QTest::mouseMove(l, esquina + QPoint(qRound(10 * px), 0));
    QTest::mouseRelease(l, Qt::LeftButton, {}, esquina + QPoint(qRound(10 * px), 0));
    EXPECT_NEAR(d.plantilla().bandas[static_cast<size_t>(banda)].objetos[0].rect.width(), 40, 0.5);

    // The property table writes through to the template.
    d.propiedades()->item(9, 1)->setText(QStringLiteral("14"));  // "Tamaño"
    EXPECT_EQ(d.plantilla().bandas[static_cast<size_t>(banda)].objetos[0].tamano, 14);

    // Screenshots are saved only when CHELVO_CAPTURAS names a folder.
    const QString png = qEnvironmentVariable("CHELVO_CAPTURAS");
    if (!png.isEmpty())
        d.grab().save(png + QStringLiteral("/disenador.png"));

    d.muestraVistaPrevia();
    EXPECT_TRUE(d.previo().textos(0).contains(QStringLiteral("Pág.: 1 de 1")));
    if (!png.isEmpty())
        d.grab().save(png + QStringLiteral("/disenador-vista-previa.png"));

    // The first delete removes the selected object; with the band then empty, the second delete
    // removes the band.
    d.suprime();
    EXPECT_TRUE(d.plantilla().bandas[static_cast<size_t>(banda)].objetos.empty());
    d.suprime();  // now the band itself
    EXPECT_EQ(indiceDe(d.plantilla(), TipoBanda::DatosMaestros), -1);
}

// A window never asks for more than the screen has room for.
TEST(Pantalla, laMedidaNoPasaDelEspacioDisponible)
{
    const struct {
        QSize deseada;
        QRect disponible;
        QSize medida;
    } casos[] = {
        {{1280, 800}, {0, 0, 1024, 740}, {1024, 740}},
        {{1000, 760}, {0, 0, 1920, 1040}, {1000, 760}},
        {{1000, 760}, {0, 24, 1366, 720}, {1000, 720}},
        {{1000, 760}, {}, {1000, 760}},  // no screen known: as asked
    };
    // Width and height are limited separately to the available area, so 1000×760 on a
    // 720-pixel-high area becomes 1000×720; an empty rectangle leaves the request unchanged.
    for (const auto& c : casos)
        EXPECT_EQ(medidaEnPantalla(c.deseada, c.disponible), c.medida) << c.disponible.width();

    // Both windows must fit the primary screen right after construction, before they are shown.
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    TfrmDisenador d(base(), datos());
    TfrmVistaPrevia v(PreparaReporte(base(), datos()), QStringLiteral("Importes"));
    for (const QWidget* w : {static_cast<const QWidget*>(&d), static_cast<const QWidget*>(&v)}) {
        EXPECT_LE(w->width(), pantalla.width()) << w->windowTitle().toStdString();
        EXPECT_LE(w->height(), pantalla.height()) << w->windowTitle().toStdString();
    }
}

// At 1024 pixels the preview shows every main action on its bar, with no
// overflow menu.
TEST(Pantalla, vistaPreviaA1024SinMenuDeDesborde)
{
    TfrmVistaPrevia v(PreparaReporte(base(), datos()), QStringLiteral("Importes por departamento"));
    v.resize(1024, 768);
    v.show();
    QCoreApplication::processEvents();
    // qt_toolbar_ext_button is the object name Qt gives a toolbar's overflow button; absent or
    // hidden means nothing overflowed.
    const QToolButton* desborde = v.barra()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!desborde || !desborde->isVisible());
    QStringList vistas;
    for (QAction* a : v.barra()->actions()) {
        if (a->isSeparator())
            continue;
        const QWidget* w = v.barra()->widgetForAction(a);
        // An action counts as shown only if its widget is visible and ends inside the bar's width.
        if (w && w->isVisible() && w->geometry().right() < v.barra()->width())
            vistas << a->text();
    }
    for (const char* accion : {"Imprimir", "Exportar a PDF", "Configurar página", "−", "+", "Primera", "Anterior",
                               "Siguiente", "Última", "Cerrar"})
        EXPECT_TRUE(vistas.contains(QString::fromUtf8(accion))) << accion;
    const QString capturas = qEnvironmentVariable("CHELVO_CAPTURAS");
    if (!capturas.isEmpty()) {
        v.grab().save(capturas + QStringLiteral("/vista-previa-1024.png"));
        TfrmDisenador d(base(), datos());
        d.resize(1024, 768);
        d.show();
        QCoreApplication::processEvents();
        d.grab().save(capturas + QStringLiteral("/disenador-1024.png"));
    }
}

} // namespace
