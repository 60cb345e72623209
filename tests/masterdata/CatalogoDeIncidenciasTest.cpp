/*
 * Tests the incident catalog window, built directly on a ContextoDePrueba, against the test
 * company database. It covers tabs and limits, the save checks and their order, the storing and
 * reading back of each column, and how the day, permit, sanction, absence and paid checkboxes
 * drive one another. It also covers what New keeps, unknown, duplicate and externally deleted
 * keys, the refusal to delete incidents in use, the selection dialog and opening as option 26. The
 * fixture's ejecuta, fila and cuenta helpers each run in their own transaction on the test
 * connection cx.
 */
#include "db/Consulta.h"
#include "masterdata/CatalogoDeIncidencias.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Seleccion.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace {

class CatalogoDeIncidencias : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        // Enables the company log so that add, change and delete leave Bitacora rows for the tests
        // to count.
        ejecuta(QStringLiteral("Update Empresa Set Bitacora = 1"));
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        w = std::make_unique<TfrmCatalogoDeIncidencias>(*ctx);
    }

    void TearDown() override
    {
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // Commits each statement at once, so data set up here is visible to the window's own queries.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Returns an empty Fila when the key has no row; tests use size() 0 to show a delete went
    // through.
    Fila fila(int clave)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From CatalogoIncidencias Where ClaveIncidencia = :C"));
        q.param(QStringLiteral("C"), clave);
        auto f = q.primera();
        return f ? *f : Fila();
    }

    // Reads column 0 of the first row, so it is meant for queries that always return one row, such
    // as Count or Max.
    int cuenta(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return (*Consulta(tr, sql).primera())[0].toInt();
    }

    // A new incident with a description, ready to save.
    void nueva(const QString& descripcion = QStringLiteral("Permiso"))
    {
        // btnNuevoClick proposes the next key and starts adding; the description is then set so
        // the save can pass that check.
        w->btnNuevoClick();
        w->edDescripcionIncidencia()->setText(descripcion);
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmCatalogoDeIncidencias> w;
};

TEST_F(CatalogoDeIncidencias, pestanasYControles)
{
    QTabWidget* t = w->pcIncidencias();
    QStringList pestanas;
    for (int i = 0; i < t->count(); ++i)
        pestanas << t->tabText(i);
    EXPECT_EQ(pestanas, (QStringList{"Incidencia", "Reglas Generales", "Regla 1", "Regla 2", "Regla 3", "Regla 4", "Regla 5"}));
    QStringList dias;
    for (int i = 0; i < w->cbDiasPermitidos()->count(); ++i)
        dias << w->cbDiasPermitidos()->item(i)->text();
    EXPECT_EQ(dias, (QStringList{"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"}));
    // Each of the five limits ranges from 0 to 365.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->seMaximo(i)->minimum(), 0);
        EXPECT_EQ(w->seMaximo(i)->maximum(), 365);
    }
    // edClave and lblClave map to the widgets named for the incident key.
    EXPECT_EQ(w->edClave()->objectName(), QStringLiteral("edClaveIncidencia"));
    EXPECT_EQ(w->lblClave()->objectName(), QStringLiteral("lblClaveIncidencia"));
}

// The save's checks, in their order, each stopping before anything is written.
TEST_F(CatalogoDeIncidencias, revisionesAlGuardar)
{
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString mensaje;
        TipoMensaje tipo;
    };
    // The order of the checks: the reserved short name FXR comes first, matched after trimming and
    // regardless of case, even with nothing loaded. It is followed by nothing loaded, a missing
    // description, and no event chosen once the day box is cleared.
    const Caso casos[] = {
        {"FXR reservada", [&] { nueva(); w->edDescripcionCorta()->setText(QStringLiteral(" fxr ")); }, kFxrReservada,
         TipoMensaje::Informacion},
        {"FXR antes que nada cargado", [&] { w->Nuevo(); w->nucleo().agregando = false; w->edDescripcionCorta()->setText(QStringLiteral("FXR")); },
         kFxrReservada, TipoMensaje::Informacion},
        {"nada cargado", [&] { w->Nuevo(); w->nucleo().agregando = false; }, kSeleccioneModificar, TipoMensaje::Informacion},
        {"sin descripción", [&] { nueva(QString()); }, QStringLiteral("Falta la descripción de la Incidencia"),
         TipoMensaje::Advertencia},
        {"sin evento",
         [&] {
             nueva();
             // Clicking clears the day box, which starts checked, leaving no event to affect.
             w->cbAfectarDia()->click();
         },
         kDebeAfectarEvento, TipoMensaje::Advertencia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        mensajes.limpia();
        w->Guardar();
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.ultimo().texto, c.mensaje);
        EXPECT_EQ(mensajes.ultimo().tipo, c.tipo);
        // IS DISTINCT FROM also counts rows with a null short name, so any stored incident other
        // than FXR fails the check.
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where DescripcionCorta Is Distinct From 'FXR'")), 0);
    }
}

TEST_F(CatalogoDeIncidencias, guardaYLeeCadaColumna)
{
    nueva(QStringLiteral("Permiso sin goce"));
    const int clave = w->edClave()->text().toInt();
    // Max on an empty table yields null, which toInt turns into 0, so the first key expected is 1.
    EXPECT_EQ(clave, 1 + cuenta(QStringLiteral("Select Max(ClaveIncidencia) From CatalogoIncidencias")));
    w->edDescripcionCorta()->setText(QStringLiteral("PSG"));
    w->cbConGoceDeSueldo()->setChecked(true);
    for (int i = 0; i < 5; ++i)
        w->seMaximo(i)->setValue(i == 2 ? 0 : 365 - i);
    // Items 6 and 2 are Sunday and Wednesday, stored as AplicaDomingo and AplicaMiercoles 0.
    w->cbDiasPermitidos()->item(6)->setCheckState(Qt::Unchecked);
    w->cbDiasPermitidos()->item(2)->setCheckState(Qt::Unchecked);
    // Line breaks, an SQL comment and accented letters must come back byte for byte.
    const QString sql = QStringLiteral("Select 'V' As Valor\n  From Empleados E\n -- año, niño, árbol\n Where E.ClaveEmpleado = :ClaveEmpleado\n");
    w->edSQLRegla(3)->setPlainText(sql);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(w->lblClave()->text(), QString::number(clave));

    const Fila f = fila(clave);
    EXPECT_EQ(f["DescripcionIncidencia"].toString(), QStringLiteral("Permiso sin goce"));
    EXPECT_EQ(f["AfectarDia"].toInt(), 1);
    EXPECT_EQ(f["ConGoceDeSueldo"].toInt(), 1);
    EXPECT_EQ(f["MaxAnual"].toInt(), 365);
    EXPECT_EQ(f["MaxQuincenal"].toInt(), 0);
    EXPECT_EQ(f["MaxConsecutivos"].toInt(), 361);
    EXPECT_EQ(f["AplicaMiercoles"].toInt(), 0);
    EXPECT_EQ(f["AplicaDomingo"].toInt(), 0);
    EXPECT_EQ(f["AplicaLunes"].toInt(), 1);
    EXPECT_EQ(f["SQLRegla3"].toString(), sql);
    EXPECT_TRUE(f["SQLRegla1"].toString().isEmpty());
    EXPECT_FALSE(f["Fecha"].isNull());
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora Where Referencia = 'Catálogo de Incidencias. Añadió: %1'").arg(clave)), 1);

    // Another window reads it back unchanged.
    TfrmCatalogoDeIncidencias otra(*ctx);
    otra.edClave()->setText(QString::number(clave));
    otra.edClaveKeyDown();
    EXPECT_EQ(otra.edSQLRegla(3)->toPlainText(), sql);
    EXPECT_TRUE(otra.cbConGoceDeSueldo()->isChecked());
    EXPECT_EQ(otra.seMaximo(0)->value(), 365);
    EXPECT_EQ(otra.cbDiasPermitidos()->item(6)->checkState(), Qt::Unchecked);
    // Late entry stays disabled because the stored incident affects the whole day.
    EXPECT_FALSE(otra.cbEntrarTarde()->isEnabled());

    // Modified: limits of 0 stored as 0, the log says so.
    otra.seMaximo(0)->setValue(0);
    // A limit set to 0 is stored as 0, and the change is logged as a modification.
    otra.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(fila(clave)["MaxAnual"].toInt(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora Where Referencia = 'Catálogo de Incidencias. Modificó: %1'").arg(clave)), 1);
}

// Clearing the day box enables both permits. Saving with only late entry stores 0/1/0, and
// checking the day box again clears and disables both permits, stored as 0.
TEST_F(CatalogoDeIncidencias, permisosYSeAplicaAlDia)
{
    // Off with the late-entry permit: 0/1/0.
    nueva();
    w->cbAfectarDia()->click();
    EXPECT_TRUE(w->cbEntrarTarde()->isEnabled());
    EXPECT_TRUE(w->cbSalirTemprano()->isEnabled());
    w->cbEntrarTarde()->click();
    const int clave = w->edClave()->text().toInt();
    w->Guardar();
    ASSERT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    Fila f = fila(clave);
    EXPECT_EQ(f["AfectarDia"].toInt(), 0);
    EXPECT_EQ(f["EntrarTarde"].toInt(), 1);
    EXPECT_EQ(f["SalirTemprano"].toInt(), 0);

    // Both permits, then "Se aplica al Día" again: both 0.
    w->cbSalirTemprano()->click();
    w->cbAfectarDia()->click();
    EXPECT_FALSE(w->cbEntrarTarde()->isChecked());
    EXPECT_FALSE(w->cbSalirTemprano()->isEnabled());
    w->Guardar();
    ASSERT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    f = fila(clave);
    EXPECT_EQ(f["AfectarDia"].toInt(), 1);
    EXPECT_EQ(f["EntrarTarde"].toInt(), 0);
    EXPECT_EQ(f["SalirTemprano"].toInt(), 0);
}

// A sanction forces the whole day, clears and disables early exit and clears paid; unchecking it
// leaves the other boxes alone.
TEST_F(CatalogoDeIncidencias, sancionYFalta)
{
    nueva();
    w->cbAfectarDia()->click();
    w->cbSalirTemprano()->click();
    w->cbConGoceDeSueldo()->setChecked(true);
    // A sanction takes the whole day, unpaid.
    w->cbSancion()->click();
    EXPECT_TRUE(w->cbAfectarDia()->isChecked());
    EXPECT_FALSE(w->cbSalirTemprano()->isChecked());
    EXPECT_FALSE(w->cbSalirTemprano()->isEnabled());
    EXPECT_FALSE(w->cbConGoceDeSueldo()->isChecked());
    // Unchecking a sanction changes nothing else.
    w->cbConGoceDeSueldo()->setChecked(true);
    w->cbSancion()->click();
    EXPECT_TRUE(w->cbConGoceDeSueldo()->isChecked());

    // "Es Falta", either way: whole day, unpaid, no sanction.
    for (bool marcar : {true, false}) {
        SCOPED_TRACE(marcar);
        w->cbAfectarDia()->click();
        w->cbEntrarTarde()->click();
        w->cbSancion()->setChecked(true);
        w->cbConGoceDeSueldo()->setChecked(true);
        // Set to the opposite of marcar, so the click lands on marcar and the handler runs both
        // when checking and when unchecking.
        w->cbEsFalta()->setChecked(!marcar);
        w->cbEsFalta()->click();
        EXPECT_EQ(w->cbEsFalta()->isChecked(), marcar);
        EXPECT_TRUE(w->cbAfectarDia()->isChecked());
        EXPECT_FALSE(w->cbEntrarTarde()->isEnabled());
        EXPECT_FALSE(w->cbEntrarTarde()->isChecked());
        EXPECT_FALSE(w->cbConGoceDeSueldo()->isChecked());
        EXPECT_FALSE(w->cbSancion()->isChecked());
    }
}

// New after a save proposes key + 1 and clears label, descriptions, permits, paid and days, with
// every day allowed again. Sanction, absence, limits and rule SQL carry over, focus stays off the
// description, and the window is adding.
TEST_F(CatalogoDeIncidencias, nuevoConservaLimitesYReglas)
{
    nueva(QStringLiteral("Primera"));
    w->edDescripcionCorta()->setText(QStringLiteral("PRI"));
    w->seMaximo(1)->setValue(2);
    w->edSQLRegla(1)->setPlainText(QStringLiteral("Select 'V' As Valor From Rdb$Database"));
    w->cbSancion()->click();
    w->cbEsFalta()->setChecked(true);
    w->cbConGoceDeSueldo()->setChecked(true);
    w->cbDiasPermitidos()->item(0)->setCheckState(Qt::Unchecked);
    w->cbAfectarDia()->click();
    w->cbEntrarTarde()->click();
    const int antes = w->edClave()->text().toInt();
    w->Guardar();
    ASSERT_EQ(mensajes.ultimo().texto, kRegistroAnadido);

    w->edClave()->setFocus();
    w->btnNuevoClick();
    EXPECT_EQ(w->edClave()->text().toInt(), antes + 1);
    EXPECT_TRUE(w->lblClave()->text().isEmpty());
    EXPECT_TRUE(w->edDescripcionIncidencia()->text().isEmpty());
    EXPECT_TRUE(w->edDescripcionCorta()->text().isEmpty());
    EXPECT_TRUE(w->cbAfectarDia()->isChecked());
    EXPECT_FALSE(w->cbConGoceDeSueldo()->isChecked());
    EXPECT_FALSE(w->cbEntrarTarde()->isEnabled());
    EXPECT_FALSE(w->cbEntrarTarde()->isChecked());
    EXPECT_EQ(w->cbDiasPermitidos()->item(0)->checkState(), Qt::Checked);
    // Kept.
    EXPECT_TRUE(w->cbSancion()->isChecked());
    EXPECT_TRUE(w->cbEsFalta()->isChecked());
    EXPECT_EQ(w->seMaximo(1)->value(), 2);
    EXPECT_EQ(w->edSQLRegla(1)->toPlainText(), QStringLiteral("Select 'V' As Valor From Rdb$Database"));
    // The description does not take the focus.
    EXPECT_FALSE(w->edDescripcionIncidencia()->hasFocus());
    EXPECT_TRUE(w->nucleo().agregando);
}

// An unknown key gives two messages in this order and clears the record, resetting the day box and
// permits, but limit 0 keeps its value of 4.
TEST_F(CatalogoDeIncidencias, claveNoRegistrada)
{
    nueva(QStringLiteral("Cargada"));
    w->seMaximo(0)->setValue(4);
    w->Guardar();
    w->cbAfectarDia()->click();
    w->cbEntrarTarde()->click();
    w->edClave()->setText(QStringLiteral("77"));
    mensajes.limpia();
    w->edClaveKeyDown();
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("La clave de la Incidencia 77 no ha sido registrada"));
    EXPECT_EQ(mensajes.mensajes()[1].texto, kEstaClaveNoRegistrada);
    EXPECT_TRUE(w->lblClave()->text().isEmpty());
    EXPECT_TRUE(w->edDescripcionIncidencia()->text().isEmpty());
    EXPECT_TRUE(w->cbAfectarDia()->isChecked());
    EXPECT_FALSE(w->cbEntrarTarde()->isEnabled());
    EXPECT_EQ(w->seMaximo(0)->value(), 4);
}

// Saving a new incident under an existing key is refused with that key in the message. After an
// external delete, both saving and deleting in the open window report kIncidenciaSuprimida.
TEST_F(CatalogoDeIncidencias, duplicadaYSuprimidaPorOtroMedio)
{
    nueva(QStringLiteral("Una"));
    const int clave = w->edClave()->text().toInt();
    w->Guardar();
    nueva(QStringLiteral("Otra"));
    w->edClave()->setText(QString::number(clave));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave %1 ya esta asignada a otra Incidencia").arg(clave));

    TfrmCatalogoDeIncidencias otra(*ctx);
    otra.Trae(clave);
    ejecuta(QStringLiteral("Delete From CatalogoIncidencias Where ClaveIncidencia = %1").arg(clave));
    otra.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kIncidenciaSuprimida);
    otra.Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kIncidenciaSuprimida);
}

// An incident counts as in use when Asistencia refers to it through either incident column, or
// when the Incidencias register holds it. Those refuse deletion with one message and keep their
// row, while unused 43 is deleted after "Si" and logged.
TEST_F(CatalogoDeIncidencias, enUsoNoSeSuprime)
{
    ejecuta(QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia) Values (41, 'Uno')"));
    ejecuta(QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia) Values (42, 'Dos')"));
    ejecuta(QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia) Values (43, 'Tres')"));
    ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, ClaveIncidencia) Values (1, 1, 41)"));
    ejecuta(QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, ClaveIncidencia_2) Values (2, 1, 42)"));
    // Only in the register: the days of a discharged employee are gone, his
    // applied incident stays and comes back with his days.
    ejecuta(QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia) Values (44, 'Cuatro')"));
    ejecuta(QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num) "
                           "Values (44, 1, '2030-01-07', 1)"));
    for (int clave : {41, 42, 44}) {
        SCOPED_TRACE(clave);
        w->Trae(clave);
        mensajes.limpia();
        w->Suprimir();
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¡ La Incidencia esta en uso y no puede suprimirse !"));
        EXPECT_TRUE(fila(clave).size() > 0);
    }
    w->Trae(43);
    mensajes.responde({QStringLiteral("Si")});
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_EQ(fila(43).size(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora Where Referencia = 'Catálogo de Incidencias. Suprimió: 43'")), 1);
}

// A pick from the selection dialog loads the whole record and ends adding.
TEST_F(CatalogoDeIncidencias, seleccionCargaLaIncidencia)
{
    ejecuta(QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, MaxSemanal, SQLRegla2) "
                           "Values (44, 'Cuatro', 3, 'Select 1')"));
    QString modo;
    // Stubs the selection dialog: it records the mode asked for and picks key 44. It is reset
    // right after, so later tests do not get this answer.
    fijaRespuestaDeSeleccion([&](MiembroDeSeleccion, const QString& m) -> std::optional<Valor> {
        modo = m;
        return Valor(44);
    });
    w->btnNuevoClick();
    w->sbSeleccionaClick();
    fijaRespuestaDeSeleccion({});
    EXPECT_EQ(modo, QStringLiteral("ModificarIncidencias"));
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("44"));
    // MaxSemanal shows in limit 3 and SQLRegla2 in rule 2, and the pick ends adding mode.
    EXPECT_EQ(w->seMaximo(3)->value(), 3);
    EXPECT_EQ(w->edSQLRegla(2)->toPlainText(), QStringLiteral("Select 1"));
    EXPECT_FALSE(w->nucleo().agregando);
}

// The window is option 26 of the program, with the rights on its buttons.
TEST_F(CatalogoDeIncidencias, esLaOpcion26)
{
    // Opening option 26 through the context yields this window type.
    QWidget* v = ctx->abreOpcion(26);
    ASSERT_NE(v, nullptr);
    EXPECT_NE(qobject_cast<TfrmCatalogoDeIncidencias*>(v), nullptr);
}

} // namespace
