/*
 * Tests the dictionary window TfrmDiccionario, opened as option 50 of the main window after
 * logging in as SYSDBA on a copy of the test company. SetUp closes the fixture connection, builds
 * a TMainForm with a temporary program folder, logs in and requires that no dialog was shown.
 * TearDown destroys the main window before the base fixture's own teardown. The helpers run SQL
 * through the main window's connection and find grid rows by the field name in column 1. The tests
 * cover listing, saving with a session reload and a log entry, rollback when one row fails, an
 * empty dictionary, and a user without the right to save.
 */
#include "app/Diccionario.h"
#include "app/Main.h"
#include "app/Password.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "Acceso.h"

namespace {

// The main window logged in as SYSDBA over its own company copy.
class VentanaDiccionario : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        cx.cierra();
        main = std::make_unique<TMainForm>();
        // Points the session's program directory at a throwaway folder; the trailing slash is part
        // of the value.
        main->sesion().DirectorioPrograma = carpeta.path() + u'/';
        // A failed login yields null and aborts the test before any window is used.
        ASSERT_NE(entra(*main, ruta, QStringLiteral("SYSDBA")), nullptr);
        ASSERT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    }

    void TearDown() override
    {
        // The main window and its connection are destroyed before the base fixture tears down.
        main.reset();
        PruebaConEmpresa::TearDown();
    }

    // Returns null if option 50 opened no window or one of another type.
    TfrmDiccionario* abre()
    {
        main->abreOpcion(50);
        return qobject_cast<TfrmDiccionario*>(main->ventanaDeOpcion(50));
    }

    void ejecuta(const QString& sql)
    {
        // A read-write transaction that is committed only after the statement succeeds.
        Transaccion tr(main->conexion());
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Returns the first column of every row as text, so a Count(*) query gives a one-element list.
    QStringList columna(const QString& sql)
    {
        Transaccion tr(main->conexion(), ModoTransaccion::SoloLectura);
        QStringList r;
        for (const Fila& f : Consulta(tr, sql).filas())
            r << f[0].toString();
        return r;
    }

    // Grid rows of one field name.
    static QList<int> filasDe(QTableWidget* g, const QString& campo)
    {
        QList<int> r;
        for (int f = 0; f < g->rowCount(); ++f)
            if (g->item(f, 1) && g->item(f, 1)->text() == campo)
                r << f;
        return r;
    }

    QTemporaryDir carpeta;
    std::unique_ptr<TMainForm> main;
    RegistroDeMensajes mensajes;
};

} // namespace

TEST_F(VentanaDiccionario, listaUnaFilaPorCombinacion)
{
    TfrmDiccionario* d = abre();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(main->sPageControl()->tabText(main->sPageControl()->currentIndex()), QStringLiteral("Diccionario"));
    QTableWidget* g = d->sgDiccionario();
    // Each grid row is expected to be one distinct (Campo, Titulo, Descripcion, Alineacion)
    // combination.
    const int distintos = columna(QStringLiteral("Select Count(*) From (Select Distinct Campo,Titulo,Descripcion,"
                                                 "Alineacion From Diccionario)"))[0].toInt();
    EXPECT_EQ(g->rowCount(), distintos);
    QStringList encabezados;
    for (int c = 0; c < 5; ++c)
        encabezados << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, (QStringList{"", "Campo", "Título", "Descripción", "Alineación"}));
    EXPECT_EQ(g->columnWidth(2), 254);
    // Column 0 carries a 1-based row number.
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_GT(filasDe(g, QStringLiteral("Fecha")).size(), 1);  // different descriptions per table
    // Campo is read-only and Titulo is editable.
    EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(d->btnGuardar()->toolTip(), QStringLiteral("Guardar (Ctrl+G)"));
}

TEST_F(VentanaDiccionario, guardarEscribePorCampoYRecargaLaSesion)
{
    // Turning on the session log makes the save write one Bitacora entry.
    main->sesion().BitacoraActiva = 1;
    TfrmDiccionario* d = abre();
    ASSERT_NE(d, nullptr);
    QTableWidget* g = d->sgDiccionario();
    const QList<int> fechas = filasDe(g, QStringLiteral("Fecha"));
    ASSERT_GT(fechas.size(), 1);
    // The first and last Fecha rows get different titles, so the stored value shows which row won.
    g->item(fechas.first(), 2)->setText(QStringLiteral("Primero"));
    g->item(fechas.last(), 2)->setText(QStringLiteral("Día del evento"));
    g->item(fechas.last(), 4)->setText(QStringLiteral("D"));
    d->btnGuardar()->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Los datos del Diccionario han sido actualizados"));
    // Several rows of one field: the last one wins in every table.
    EXPECT_EQ(columna(QStringLiteral("Select Distinct Titulo || '|' || Alineacion From Diccionario Where Campo = 'Fecha'")),
              QStringList{QStringLiteral("Día del evento|D")});
    // The session dictionary is reloaded after saving, and a lookup with "FECHA" finds the field
    // stored as Fecha.
    EXPECT_EQ(main->diccionario().Busca(QStringLiteral("FECHA")).Titulo, QStringLiteral("Día del evento"));
    EXPECT_EQ(columna(QStringLiteral("Select Count(*) From Bitacora Where Referencia = 'Diccionario. Modificó'")),
              QStringList{"1"});
}

TEST_F(VentanaDiccionario, unErrorDeshaceTodasLasFilas)
{
    TfrmDiccionario* d = abre();
    ASSERT_NE(d, nullptr);
    QTableWidget* g = d->sgDiccionario();
    g->item(0, 2)->setText(QStringLiteral("Cambiado"));
    // One invalid alignment makes the whole save fail, including the valid change in row 0.
    g->item(g->rowCount() - 1, 4)->setText(QStringLiteral("Demasiado largo"));  // Alineacion holds one character
    const QString antes = g->item(0, 1)->text();
    d->Guardar();
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error al actualizar los datos \r\r")))
        << mensajes.ultimo().texto.toStdString();
    EXPECT_TRUE(columna(QStringLiteral("Select Titulo From Diccionario Where Titulo = 'Cambiado'")).isEmpty());
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("Cambiado"));  // the grid keeps what was typed
    // The session dictionary is left without the rejected change.
    EXPECT_NE(main->diccionario().Busca(antes).Titulo, QStringLiteral("Cambiado"));
}

TEST_F(VentanaDiccionario, diccionarioVacio)
{
    // Empties the dictionary before the window opens, so loading meets no rows.
    ejecuta(QStringLiteral("Delete From Diccionario"));
    main->sesion().BitacoraActiva = 1;
    TfrmDiccionario* d = abre();
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error: ¡El diccionario ha sido suprimiro!"));
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    // With no rows the grid is still built with 500 blank rows.
    EXPECT_EQ(d->sgDiccionario()->rowCount(), 500);
    EXPECT_TRUE(d->sgDiccionario()->item(0, 1)->text().isEmpty());
    mensajes.limpia();
    // Saving with blank rows writes no dictionary entries but is still logged once.
    d->Guardar();  // changes nothing, still logged
    EXPECT_EQ(columna(QStringLiteral("Select Count(*) From Diccionario")), QStringList{"0"});
    EXPECT_EQ(columna(QStringLiteral("Select Count(*) From Bitacora Where Referencia = 'Diccionario. Modificó'")),
              QStringList{"1"});
    // The session reload says the dictionary is gone; grids keep their captions.
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Error: ¡El diccionario ha sido suprimiro!"));
    // The reload leaves the session dictionary with no entries.
    EXPECT_EQ(main->diccionario().size(), 0);
}

TEST_F(VentanaDiccionario, sinDerechoDeGuardar)
{
    // Grants Abrir but not Guardar on mnuDiccionario and switches the current user to NORMAL.
    TablaDeAccesos& t = main->sesion().Accesos;
    for (TAcceso& a : t) {
        if (a.Opcion == QStringLiteral("mnuDiccionario")) {
            a.Abrir = true;
            a.Guardar = false;
        }
    }
    main->sesion().UsuarioActual = QStringLiteral("NORMAL");
    TfrmDiccionario* d = abre();
    ASSERT_NE(d, nullptr);
    d->sgDiccionario()->item(0, 2)->setText(QStringLiteral("Cambiado"));
    d->btnGuardar()->click();
    // The save is refused with a rights message and nothing reaches the database.
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    EXPECT_TRUE(columna(QStringLiteral("Select Titulo From Diccionario Where Titulo = 'Cambiado'")).isEmpty());
}
