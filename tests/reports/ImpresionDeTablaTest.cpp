/*
 * Tests table printing from a data grid. ImprimeTabla must lay out only what the grid shows.
 * PlantillaDeTabla, PreparaReporte and DatosDeTabla must split long tables over several pages and
 * switch to landscape when the columns get too wide.
 */
#include "reports/ImpresionDeTabla.h"

#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTableView>

namespace {

// Key f+1 is also stored as an integer under EditRole, and row f gets department f % 2, so in a
// five-row model rows 1 and 3 hold Depto 1.
std::unique_ptr<QStandardItemModel> modelo(int filas)
{
    auto m = std::make_unique<QStandardItemModel>(filas, 3);
    for (int f = 0; f < filas; ++f) {
        m->setItem(f, 0, new QStandardItem(QString::number(f + 1)));
        m->item(f, 0)->setData(f + 1, Qt::EditRole);
        m->setItem(f, 1, new QStandardItem(QStringLiteral("Depto %1").arg(f % 2)));
        m->setItem(f, 2, new QStandardItem(QStringLiteral("oculta")));
    }
    return m;
}

std::vector<ColumnaDeVista> columnas()
{
    return {{QStringLiteral("Clave"), QStringLiteral("Clave"), TipoCampo::Entero, 0, {}, 0, {}},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), TipoCampo::Texto, 40, {}, 1, {}},
            {QStringLiteral("Nota"), QStringLiteral("Nota"), TipoCampo::Texto, 10, {}, 2, {}}};
}

TEST(ImpresionDeTabla, imprimeLoQueLaRejillaMuestraConElTitulo)
{
    RegistroDeMensajes mensajes;
    auto m = modelo(5);
    TRejillaDeDatos vista;
    vista.setModelo(m.get(), columnas());
    vista.ocultaColumna(2);
    // Filtering on Depto 1 keeps keys 2 and 4, and hiding column 2 must drop both its caption Nota
    // and its values.
    vista.filtra(1, QStringLiteral("Depto 1"));
    const ReportePreparado r = ImprimeTabla(vista, QStringLiteral("Catálogo de Departamentos"), {});
    ASSERT_EQ(r.totalDePaginas(), 1);
    const QStringList t = r.textos(0);
    // The title must be the first text on the page.
    EXPECT_EQ(t.value(0), QStringLiteral("Catálogo de Departamentos"));
    for (const char* esperado : {"Clave", "Descripción", "2", "Depto 1", "4", "Pág.: 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(t.contains(QStringLiteral("Depto 0")));
    EXPECT_FALSE(t.contains(QStringLiteral("oculta")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nota")));
}

TEST(ImpresionDeTabla, muchasFilasVariasPaginasYColumnasAnchasEnHorizontal)
{
    auto m = modelo(120);
    TRejillaDeDatos vista;
    vista.setModelo(m.get(), columnas());
    EXPECT_FALSE(PlantillaDeTabla(vista, QStringLiteral("x")).horizontal);
    const ReportePreparado r = PreparaReporte(PlantillaDeTabla(vista, QStringLiteral("x")), DatosDeTabla(vista, {}));
    EXPECT_GT(r.totalDePaginas(), 1);
    EXPECT_TRUE(r.textos(r.totalDePaginas() - 1).contains(QStringLiteral("120")));
    // A 1200-pixel description column is too wide for portrait, so the template turns horizontal.
    vista.vista()->setColumnWidth(1, 1200);
    EXPECT_TRUE(PlantillaDeTabla(vista, QStringLiteral("x")).horizontal);
}

} // namespace
