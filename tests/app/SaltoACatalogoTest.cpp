// From a row of a catalogue listing or an employee report to its window,
// loaded on the row's key and guarded by the rights of its menu item.

#include "masterdata/Catalogo.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Empleados.h"
#include "masterdata/Festivos.h"
#include "reports/ReporteBitacora.h"
#include "reports/ReporteEmpleados.h"
#include "reports/ReportesDeCatalogos.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class SaltoACatalogo : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        Transaccion tr(cx);
        const char* const sql[] = {
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (1, 'Peón', 'PEO', 150.5)",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (2, 'Chofer', 'CHO', 200)",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-12-25', 'Navidad', 'S')",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-01-01', 'Año Nuevo', 'S')",
            "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
            "Values (8, 'Ana', 'López', 'Ruiz', 0)",
        };
        for (const char* s : sql)
            Consulta(tr, QString::fromUtf8(s)).ejecuta();
        tr.commit();
        registraVentanasDeCatalogos();
        registraVentanasDeReportes();
    }

    // Focuses the row whose key text is `clave` and double-clicks it.
    static void dobleClic(TVentanaDeReporte& w, int columna, const QString& clave)
    {
        QTableView* vista = w.rejilla()->vista();
        ModeloDeRejilla* m = w.rejilla()->modelo();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->esGrupo(r) || m->texto(m->filaFuente(r), columna) != clave)
                continue;
            const QModelIndex i = m->index(r, columna);
            vista->setCurrentIndex(i);
            emit vista->doubleClicked(i);
            return;
        }
        ADD_FAILURE() << "no row " << clave.toStdString();
    }

    RegistroDeMensajes mensajes;
};

} // namespace

TEST_F(SaltoACatalogo, unPuestoAbrePuestosConLosDerechosDeSuMenu)
{
    // A normal user: the listing, and "Puestos" to open and save only.
    QString accesos(80, u'F');
    accesos[23] = u'A';  // Abrir and Guardar
    ContextoDePrueba ctx(ruta);
    ctx.comoUsuario(QStringLiteral("CAPTURA"), accesos);
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(32));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    dobleClic(*w, 0, QStringLiteral("2"));
    auto* puestos = dynamic_cast<TfrmCatalogo*>(ctx.abreOpcion(24));
    ASSERT_NE(puestos, nullptr);
    EXPECT_EQ(puestos->objectName(), QStringLiteral("TfrmPuestos"));
    EXPECT_EQ(puestos->edClave()->text(), QStringLiteral("2"));
    // "Nuevo" and "Suprimir" only say the user has no right.
    mensajes.limpia();
    puestos->findChild<QAbstractButton*>(QStringLiteral("btnSuprimir"))->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    mensajes.limpia();
    puestos->findChild<QAbstractButton*>(QStringLiteral("btnNuevo"))->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));

    // Enter on the focused row does the same.
    w->rejilla()->vista()->setCurrentIndex(w->rejilla()->modelo()->index(1, 0));
    QTest::keyClick(w->rejilla()->vista(), Qt::Key_Return);
    EXPECT_EQ(puestos->edClave()->text(),
              w->rejilla()->modelo()->texto(w->rejilla()->modelo()->filaFuente(1), 0));
}

TEST_F(SaltoACatalogo, sinDerechoDeAbrirSoloElMensaje)
{
    QString accesos(80, u'F');
    accesos[23] = u'0';
    ContextoDePrueba ctx(ruta);
    ctx.comoUsuario(QStringLiteral("CAPTURA"), accesos);
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(32));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    mensajes.limpia();
    ctx.opcionesPedidas.clear();
    dobleClic(*w, 0, QStringLiteral("1"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    EXPECT_TRUE(ctx.opcionesPedidas.empty());
}

TEST_F(SaltoACatalogo, unFestivoAbreSuFecha)
{
    ContextoDePrueba ctx(ruta);
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(22));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    const int f = w->rejilla()->modelo()->filasDeDatos()[1];
    dobleClic(*w, 0, w->rejilla()->modelo()->texto(f, 0));
    auto* festivos = dynamic_cast<TfrmFestivos*>(ctx.abreOpcion(19));
    ASSERT_NE(festivos, nullptr);
    EXPECT_EQ(festivos->edDescripcionFestivo()->text(), QStringLiteral("Navidad"));
}

TEST_F(SaltoACatalogo, unEmpleadoAbreLaVentanaDeEmpleados)
{
    ContextoDePrueba ctx(ruta);
    auto* w = dynamic_cast<TfrmReporteEmpleados*>(ctx.abreOpcion(2));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    dobleClic(*w, 0, QStringLiteral("8"));
    auto* e = dynamic_cast<TfrmEmpleados*>(ctx.abreOpcion(1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->findChild<QLineEdit*>(QStringLiteral("edClaveEmpleado"))->text(), QStringLiteral("8"));
}
