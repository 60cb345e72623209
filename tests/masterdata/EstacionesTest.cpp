/*
 * Drives the stations window TfrmEstaciones against a test company database and a fake terminal
 * listening on a local port. The Estaciones fixture opens the window over a ContextoDePrueba. Its
 * helpers write through committed transactions, read back the ASTerminales row and the Bitacora
 * references, and point the window at the fake terminal's port before pressing the read button.
 * The tests check that a save is refused until the device has been read, and that loading another
 * station, picking one or pressing Nuevo drops that read. They also check which message each
 * failed read shows. The last test checks ClaveDeTerminal on its own, with no fixture or database.
 */
#include "db/Consulta.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Estaciones.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "support/TerminalFalsa.h"
#include "terminales/PaqueteZK.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Message expected when the device turns the read down over the password: 1234 sent to a device
// expecting 5678, or abc sent as 0 to one expecting 1234.
const QString kSinPassword = QStringLiteral(
    "¡No se ha podido establecer conexión con la terminal!, necesita el password de la terminal, Código de error: -6");
// Message expected when nothing answers on the port; in mensajesDeLaLectura it also comes with the
// earlier good read being cleared.
const QString kSinConexion = QStringLiteral("¡No se ha podido establecer conexión con la terminal! Código de error: -1");

// Each test gets a fresh window over a fresh test context, with the activity log switched on and
// every message the window shows captured in mensajes.
class Estaciones : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        // The log is switched on both in the Empresa row and in the session the context already
        // loaded, and the window is created only after both. altaCambioYBajaConLecturaDeLaTerminal
        // expects one Bitacora row for each add, change and delete.
        ejecuta(QStringLiteral("Update Empresa Set Bitacora = 1"));
        ctx->sesion().BitacoraActiva = 1;
        w = std::make_unique<TfrmEstaciones>(*ctx);
    }

    void TearDown() override
    {
        // Released in reverse order of creation: first the window, then the context it was built
        // from, then the company the base class set up.
        w.reset();
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // Each statement runs in its own committed transaction, so the window's later queries see it.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Returns Descripcion, IP, Modelo, Serial and PasswordFB as text, in that order, or an empty
    // list when no row has that number. Tests use isEmpty() for a missing station and value(i) for
    // one field.
    QStringList fila(int estacion)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Descripcion, IP, Modelo, Serial, PasswordFB From ASTerminales "
                                      "Where Estacion = :E"));
        q.param(QStringLiteral("E"), estacion);
        QStringList r;
        if (auto f = q.primera()) {
            for (int i = 0; i < 5; ++i)
                r << (*f)[i].toString();
        }
        return r;
    }

    // Ordered by the text itself, which for one station gives Añadió, Modificó, Suprimió, since A
    // sorts before M and M before S.
    QStringList bitacora()
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Referencia From Bitacora Order By 1"));
        QStringList r;
        for (const Fila& f : q.filas())
            r << f[0].toString();
        return r;
    }

    QLineEdit* ed(const char* columna) { return w->edCampo(QString::fromLatin1(columna)); }

    // A terminal 7 on record, as the punch server would read it.
    void registraSiete()
    {
        ejecuta(QStringLiteral("Insert Into ASTerminales (Estacion, Descripcion, IP, Modelo, Serial, PasswordFB) "
                               "Values (7, 'Comedor', '127.0.0.1', 'Viejo', 'SERIE-VIEJA', '1234')"));
    }

    // Only the port is taken from the fake terminal; the host still comes from the window's IP
    // field, so a blank IP fails before any connection.
    void lee(const TerminalFalsa& falsa)
    {
        w->fijaPuerto(falsa.puerto());
        w->btnLeerDatosTerminalClick();
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    std::unique_ptr<TfrmEstaciones> w;
};

TEST_F(Estaciones, altaCambioYBajaConLecturaDeLaTerminal)
{
    // The fake device accepts only password 1234, the same one typed into the window below.
    TerminalFalsa::Ajustes a;
    a.clave = 1234;
    TerminalFalsa falsa(a);

    w->btnNuevoClick();
    // With no stations stored, Nuevo proposes 1.
    EXPECT_EQ(w->edClave()->text(), QStringLiteral("1"));
    ed("Descripcion")->setText(QStringLiteral("Puerta principal"));
    // The spaces around the address are kept: the stored IP checked below still has them.
    ed("IP")->setText(QStringLiteral(" 127.0.0.1 "));
    w->edPassword()->setText(QStringLiteral("1234"));

    // Nothing is written before the device has been read.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kDebeLeerTerminal);
    EXPECT_TRUE(fila(1).isEmpty());

    lee(falsa);
    // A good read fills Serial and Modelo from the device and leaves the fake terminal enabled.
    EXPECT_TRUE(w->datosLeidos());
    EXPECT_EQ(ed("Serial")->text(), QStringLiteral("OIN7030067012345"));
    EXPECT_EQ(ed("Modelo")->text(), QStringLiteral("iClock580"));
    EXPECT_TRUE(falsa.habilitada());
    mensajes.limpia();
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroAnadido);
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("1"));
    // Saving uses up the read, so the next save needs another one.
    EXPECT_FALSE(w->datosLeidos());
    // The punch server reads the password as typed.
    EXPECT_EQ(fila(1), (QStringList{QStringLiteral("Puerta principal"), QStringLiteral(" 127.0.0.1 "),
                                    QStringLiteral("iClock580"), QStringLiteral("OIN7030067012345"),
                                    QStringLiteral("1234")}));
    // The list beside the fields now shows the new row.
    EXPECT_EQ(w->lista()->modelo()->rowCount(), 1);

    // Another save needs another read, even for the description alone.
    ed("Descripcion")->setText(QStringLiteral("Puerta norte"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kDebeLeerTerminal);
    EXPECT_EQ(fila(1).value(0), QStringLiteral("Puerta principal"));
    lee(falsa);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(fila(1).value(0), QStringLiteral("Puerta norte"));

    // Adding over a number in use.
    w->btnNuevoClick();
    // Number 1 is already taken, so the save stops with a message before writing.
    w->edClave()->setText(QStringLiteral("1"));
    ed("Descripcion")->setText(QStringLiteral("Otra"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 1 ya esta asignada a otra Estación"));

    w->TraeEstacion(1);
    // The reply is queued before Suprimir so that its confirmation question gets Si.
    mensajes.responde({QStringLiteral("Si")});
    w->Suprimir();
    // The question is the next-to-last message and the result is the last.
    EXPECT_EQ(mensajes.mensajes().at(mensajes.mensajes().size() - 2).texto, kSeguroDeSuprimir);
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroSuprimido);
    EXPECT_TRUE(fila(1).isEmpty());
    EXPECT_TRUE(w->lblClave()->text().isEmpty());

    // The log names the number, never the password.
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("Estaciones. Añadió: 1"), QStringLiteral("Estaciones. Modificó: 1"),
                                       QStringLiteral("Estaciones. Suprimió: 1")}));
}

TEST_F(Estaciones, mensajesDeLaLectura)
{
    // Typing 7 and calling the key handler loads row 7, its stored password included.
    registraSiete();
    w->edClave()->setText(QStringLiteral("7"));
    w->edClaveKeyDown();
    ASSERT_EQ(ed("Descripcion")->text(), QStringLiteral("Comedor"));
    EXPECT_EQ(w->edPassword()->text(), QStringLiteral("1234"));

    // Wrong or missing password.
    {
        // The stored 1234 is sent to a device expecting 5678: the read is refused and Serial keeps
        // the stored value.
        TerminalFalsa::Ajustes a;
        a.clave = 5678;
        TerminalFalsa falsa(a);
        lee(falsa);
        EXPECT_EQ(mensajes.ultimo().texto, kSinPassword);
        EXPECT_FALSE(w->datosLeidos());
        EXPECT_EQ(ed("Serial")->text(), QStringLiteral("SERIE-VIEJA"));
    }
    // A password that is not a number goes as 0.
    {
        // ClaveDeTerminal turns abc into 0, which this device expects, so the read passes without
        // any message.
        TerminalFalsa::Ajustes a;
        a.clave = 0;
        TerminalFalsa falsa(a);
        w->edPassword()->setText(QStringLiteral("abc"));
        mensajes.limpia();
        lee(falsa);
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        EXPECT_TRUE(w->datosLeidos());
    }
    {
        // The same abc, sent as 0, goes to a device expecting 1234.
        TerminalFalsa::Ajustes a;
        a.clave = 1234;
        TerminalFalsa falsa(a);
        lee(falsa);
        EXPECT_EQ(mensajes.ultimo().texto, kSinPassword);
    }
    // Nobody listening; a read that fails clears an earlier good one.
    {
        // A device with default settings accepts the read first, so the failure that follows has a
        // good read to clear.
        TerminalFalsa falsa;
        lee(falsa);
        ASSERT_TRUE(w->datosLeidos());
        w->fijaPuerto(TerminalFalsa::puertoCerrado());
        w->btnLeerDatosTerminalClick();
        EXPECT_EQ(mensajes.ultimo().texto, kSinConexion);
        EXPECT_FALSE(w->datosLeidos());
    }
    // No address.
    {
        TerminalFalsa falsa;
        // Blank address: the window stops before connecting, and the fake terminal counts no
        // connection.
        ed("IP")->setText(QStringLiteral("   "));
        mensajes.limpia();
        lee(falsa);
        EXPECT_EQ(mensajes.ultimo().texto, kSinIPValida);
        EXPECT_EQ(falsa.conexiones(), 0);
    }
}

// A device whose serial query fails: the read still counts and Modelo is taken from the device.
// Serial keeps the stored value, and the save writes it back unchanged.
TEST_F(Estaciones, unaLecturaFallidaDejaSuCampo)
{
    registraSiete();
    w->TraeEstacion(7);
    TerminalFalsa::Ajustes a;
    a.clave = 1234;
    a.fallaSerial = true;
    TerminalFalsa falsa(a);
    lee(falsa);
    EXPECT_TRUE(w->datosLeidos());
    EXPECT_EQ(ed("Serial")->text(), QStringLiteral("SERIE-VIEJA"));
    EXPECT_EQ(ed("Modelo")->text(), QStringLiteral("iClock580"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kRegistroModificado);
    EXPECT_EQ(fila(7).value(2), QStringLiteral("iClock580"));
    EXPECT_EQ(fila(7).value(3), QStringLiteral("SERIE-VIEJA"));
}

TEST_F(Estaciones, cargarOtraEstacionBorraLaLectura)
{
    registraSiete();
    // Station 8 has an empty password, so loading it must empty the password field too.
    ejecuta(QStringLiteral("Insert Into ASTerminales (Estacion, Descripcion, IP, PasswordFB) Values (8, 'Almacén', '10.0.0.8', '')"));
    TerminalFalsa::Ajustes a;
    a.clave = 1234;
    TerminalFalsa falsa(a);
    w->TraeEstacion(7);
    lee(falsa);
    ASSERT_TRUE(w->datosLeidos());

    // Typed, picked from the selection dialog, or "Nuevo": the read is gone.
    w->TraeEstacion(8);
    EXPECT_FALSE(w->datosLeidos());
    EXPECT_EQ(ed("Descripcion")->text(), QStringLiteral("Almacén"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kDebeLeerTerminal);

    w->TraeEstacion(7);
    lee(falsa);
    // The selection dialog is answered by this callback, which checks the list and mode asked for
    // and picks station 8.
    fijaRespuestaDeSeleccion([](MiembroDeSeleccion m, const QString& modo) -> std::optional<Valor> {
        EXPECT_EQ(m, MiembroDeSeleccion::Estaciones);
        EXPECT_EQ(modo, QStringLiteral("Estaciones"));
        return Valor(8);
    });
    w->sbSeleccionaClick();
    // Cleared at once so the callback does not answer later selections.
    fijaRespuestaDeSeleccion({});
    EXPECT_FALSE(w->datosLeidos());
    EXPECT_EQ(w->lblClave()->text(), QStringLiteral("8"));
    EXPECT_EQ(ed("IP")->text(), QStringLiteral("10.0.0.8"));
    EXPECT_TRUE(w->edPassword()->text().isEmpty());

    w->TraeEstacion(7);
    EXPECT_EQ(w->edPassword()->text(), QStringLiteral("1234"));
    lee(falsa);
    w->btnNuevoClick();
    EXPECT_FALSE(w->datosLeidos());
    EXPECT_TRUE(w->edPassword()->text().isEmpty());

    // A number not on record.
    mensajes.limpia();
    // An unknown number gives a message, sets the key field to 0 and empties the other fields.
    w->TraeEstacion(99);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La Estación 99 no ha sido registrada"));
    EXPECT_EQ(w->edClave()->text(), QStringLiteral("0"));
    EXPECT_TRUE(ed("Descripcion")->text().isEmpty());
}

TEST_F(Estaciones, suprimidaPorOtroMedio)
{
    // The row is deleted behind the window after a good read. Guardar and Suprimir both find it
    // missing and say so, each with its own text.
    registraSiete();
    TerminalFalsa::Ajustes a;
    a.clave = 1234;
    TerminalFalsa falsa(a);
    w->TraeEstacion(7);
    lee(falsa);
    ejecuta(QStringLiteral("Delete From ASTerminales"));
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La Estación ha sido suprimida por otro medio"));
    w->Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La estación ha sido suprimida por otro medio"));

    // Nothing loaded.
    w->Nuevo();
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneModificar);
    w->btnNuevoClick();
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Falta la descripción de la Estación"));
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Advertencia);
}

TEST_F(Estaciones, elPasswordSeVeSoloConMostrar)
{
    // The password is hidden unless cbMostrar is checked, and it holds at most 30 characters.
    EXPECT_EQ(w->edPassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->edPassword()->maxLength(), 30);
    w->cbMostrar()->setChecked(true);
    EXPECT_EQ(w->edPassword()->echoMode(), QLineEdit::Normal);
    w->cbMostrar()->setChecked(false);
    EXPECT_EQ(w->edPassword()->echoMode(), QLineEdit::Password);
    // The list beside the fields never shows it.
    for (int c = 0; c < w->lista()->modelo()->columnCount(); ++c)
        EXPECT_NE(w->lista()->modelo()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("PasswordFB"));
}

TEST_F(Estaciones, dialogoModal)
{
    // creaDialogoEstaciones wraps the window in a modal dialog titled Estaciones. The child
    // widgets are found by object name, and the help button exists but is hidden.
    std::unique_ptr<QDialog> d(creaDialogoEstaciones(*ctx));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Estaciones"));
    EXPECT_TRUE(d->isModal());
    auto* ventana = d->findChild<TfrmEstaciones*>();
    ASSERT_NE(ventana, nullptr);
    EXPECT_NE(d->findChild<QLineEdit*>(QStringLiteral("edEstacion")), nullptr);
    EXPECT_NE(d->findChild<QLabel*>(QStringLiteral("lblEstacion")), nullptr);
    auto* ayuda = d->findChild<QAbstractButton*>(QStringLiteral("btnAyuda"));
    ASSERT_NE(ayuda, nullptr);
    EXPECT_FALSE(ayuda->isVisibleTo(d.get()));
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("btnLeerDatosTerminal"))->text(),
              QStringLiteral("Leer datos de la terminal"));
}

TEST(LectorDeTerminal, claveDeTerminal)
{
    // Blanks around digits are trimmed, so ' 42 ' gives 42. Empty text, blanks, letters, mixed
    // text such as 12a and a number past the int range such as 99999999999 all give 0.
    const std::pair<const char*, int> casos[] = {
        {"", 0}, {"  ", 0}, {"1234", 1234}, {" 42 ", 42}, {"abc", 0}, {"12a", 0}, {"99999999999", 0},
    };
    // Streaming the text into the assertion names the failing case.
    for (const auto& [texto, clave] : casos)
        EXPECT_EQ(ClaveDeTerminal(QString::fromLatin1(texto)), clave) << texto;
}

} // namespace
