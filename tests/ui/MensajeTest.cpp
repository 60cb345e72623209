/*
 * Tests the message helpers. textoParaMostrar normalises line breaks, creaDialogoMensaje builds a
 * QMessageBox with the buttons in the caller's order, and Mensaje shows that box modally and
 * returns the text of the button chosen. Mensaje blocks, so a test that answers a real dialog
 * schedules the answer first through alMostrarse, which runs from the event loop once the dialog
 * is up. While a RegistroDeMensajes exists, Mensaje is answered from that recorder's queue and
 * records the call. Recorders nest, and the innermost one is active.
 */
#include "ui/Mensaje.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The first entry of each list is expected as the default button and the last as the escape
// button.
const QStringList siNo{QStringLiteral("Si"), QStringLiteral("No")};
const QStringList tresBotones{QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Cancelar")};

// Orders the buttons by their left edge on screen rather than by buttons(), which need not match
// what the user sees. The dialog must be shown first so that mapToGlobal gives real positions.
QStringList textosEnPantalla(QMessageBox& dialogo)
{
    QList<QAbstractButton*> botones = dialogo.buttons();
    std::sort(botones.begin(), botones.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList textos;
    for (QAbstractButton* b : botones)
        textos << b->text();
    return textos;
}

// Each CRLF or LFCR pair counts as one break, and so does each lone CR or LF. For example,
// "a\r\n\rb" is a CRLF followed by a lone CR, which gives two breaks.
TEST(TextoParaMostrar, CadaSaltoDeWindowsEsUnSalto)
{
    const struct { const char* entrada; const char* esperado; } casos[] = {
        {"a\r\nb", "a\nb"},
        {"a\n\rb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"Error al actualizar los datos\r\rdetalle", "Error al actualizar los datos\n\ndetalle"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\r\n\rb", "a\n\nb"},
        {"fin\r", "fin\n"},
        {"sin saltos", "sin saltos"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(textoParaMostrar(QString::fromLatin1(caso.entrada)), QString::fromLatin1(caso.esperado))
            << caso.entrada;
}

// Each TipoMensaje maps to one icon, and every dialog gets the same fixed window title.
TEST(CreaDialogoMensaje, IconoSegunElTipo)
{
    const struct { TipoMensaje tipo; QMessageBox::Icon icono; } casos[] = {
        {TipoMensaje::Informacion, QMessageBox::Information},
        {TipoMensaje::Advertencia, QMessageBox::Warning},
        {TipoMensaje::Error, QMessageBox::Critical},
        {TipoMensaje::Confirmacion, QMessageBox::Question},
    };
    for (const auto& caso : casos) {
        std::unique_ptr<QMessageBox> dialogo(creaDialogoMensaje(caso.tipo, "x", {"Aceptar"}));
        EXPECT_EQ(dialogo->icon(), caso.icono);
        EXPECT_EQ(dialogo->windowTitle(), "Chelvo");
    }
}

TEST(CreaDialogoMensaje, TextoBotonesYTeclas)
{
    std::unique_ptr<QMessageBox> dialogo(creaDialogoMensaje(
        TipoMensaje::Confirmacion, "¿Desea eliminar el registro <Juan>?\r\rNo se puede deshacer",
        tresBotones));

    // The CRs become LFs, and PlainText keeps "<Juan>" as literal text instead of reading it as a
    // rich-text tag.
    EXPECT_EQ(dialogo->text(), "¿Desea eliminar el registro <Juan>?\n\nNo se puede deshacer");
    EXPECT_EQ(dialogo->textFormat(), Qt::PlainText);

    dialogo->show();
    // Shown left to right in the caller's order, whatever the platform's layout.
    EXPECT_EQ(textosEnPantalla(*dialogo), tresBotones);
    // The default button (Enter) is the first one and the escape button (Esc or the close box) is
    // the last.
    ASSERT_NE(dialogo->defaultButton(), nullptr);
    EXPECT_EQ(dialogo->defaultButton()->text(), "Si");
    ASSERT_NE(dialogo->escapeButton(), nullptr);
    EXPECT_EQ(dialogo->escapeButton()->text(), "Cancelar");
}

TEST(CreaDialogoMensaje, SinBotonesMuestraAceptar)
{
    // An empty list still yields exactly one button, "Aceptar".
    std::unique_ptr<QMessageBox> dialogo(creaDialogoMensaje(TipoMensaje::Informacion, "Listo", {}));
    ASSERT_EQ(dialogo->buttons().size(), 1);
    EXPECT_EQ(dialogo->buttons().front()->text(), "Aceptar");
}

// Runs `accion` on the modal dialog once Mensaje() has shown it.
void alMostrarse(std::function<void(QMessageBox&)> accion)
{
    // A zero-delay singleShot runs when control next reaches an event loop. The modal dialog's own
    // loop is that loop, so accion finds the dialog already active.
    QTimer::singleShot(0, [accion] {
        auto* dialogo = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without an active modal QMessageBox, the failure is recorded and any visible box is
        // rejected so that Mensaje returns and the test does not hang.
        if (!dialogo) {
            ADD_FAILURE() << "no modal dialog is showing";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* caja = qobject_cast<QMessageBox*>(w); caja && caja->isVisible())
                    caja->reject();
            return;
        }
        accion(*dialogo);
    });
}

// Each case schedules its answer before calling Mensaje. The close box answers like Escape, with
// the last button.
TEST(Mensaje, SinRegistroDevuelveElBotonPulsado)
{
    const struct { const char* accion; std::function<void(QMessageBox&)> haz; QString esperado; } casos[] = {
        {"click on the second", [](QMessageBox& d) { d.buttons()[1]->click(); }, "No"},
        {"Enter takes the default", [](QMessageBox& d) { QTest::keyClick(&d, Qt::Key_Return); }, "Si"},
        {"Escape takes the last", [](QMessageBox& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "Cancelar"},
        {"close box takes the last", [](QMessageBox& d) { d.close(); }, "Cancelar"},
    };
    // If a recorder were active, Mensaje would answer from its queue and no dialog would appear
    // for alMostrarse.
    ASSERT_EQ(RegistroDeMensajes::activo(), nullptr);
    for (const auto& caso : casos) {
        alMostrarse(caso.haz);
        EXPECT_EQ(Mensaje(TipoMensaje::Confirmacion, "¿Continuar?", tresBotones), caso.esperado)
            << caso.accion;
    }
}

TEST(RegistroDeMensajes, RegistraYRespondeEnOrden)
{
    // Constructing the recorder makes it the active one until it is destroyed.
    RegistroDeMensajes registro;
    // The queued answers are used one per Mensaje call, in order.
    registro.responde({"No", "Cancelar"});

    EXPECT_EQ(Mensaje(TipoMensaje::Confirmacion, "¿Guardar?\r\rcambios", tresBotones), "No");
    EXPECT_EQ(Mensaje(TipoMensaje::Advertencia, "Faltan datos", tresBotones), "Cancelar");
    // Queue exhausted: the first button, as a user pressing Enter would.
    EXPECT_EQ(Mensaje(TipoMensaje::Confirmacion, "¿Salir?", siNo), "Si");
    // With no buttons given, the call is recorded with the single button "Aceptar" and answers
    // with it.
    EXPECT_EQ(Mensaje(TipoMensaje::Error, "Sin conexión"), "Aceptar");

    ASSERT_EQ(registro.mensajes().size(), 4);
    const auto& primero = registro.mensajes()[0];
    EXPECT_EQ(primero.tipo, TipoMensaje::Confirmacion);
    // The recorder keeps the caller's raw text with its CRs; only the displayed text is
    // normalised.
    EXPECT_EQ(primero.texto, "¿Guardar?\r\rcambios");
    EXPECT_EQ(primero.botones, tresBotones);
    EXPECT_EQ(primero.respuesta, "No");
    EXPECT_EQ(registro.mensajes()[1].tipo, TipoMensaje::Advertencia);
    EXPECT_EQ(registro.ultimo().tipo, TipoMensaje::Error);
    EXPECT_EQ(registro.ultimo().texto, "Sin conexión");
    EXPECT_EQ(registro.ultimo().botones, QStringList{"Aceptar"});
}

TEST(RegistroDeMensajes, SinMensajesUltimoEstaVacio)
{
    RegistroDeMensajes registro;
    EXPECT_TRUE(registro.mensajes().isEmpty());
    // With nothing recorded, ultimo() returns an empty entry.
    EXPECT_TRUE(registro.ultimo().texto.isEmpty());
    EXPECT_TRUE(registro.ultimo().botones.isEmpty());
}

TEST(RegistroDeMensajes, ElInteriorTomaLosMensajesMientrasVive)
{
    RegistroDeMensajes exterior;
    exterior.responde({"No"});
    {
        RegistroDeMensajes interior;
        interior.responde({"Cancelar"});
        // The inner recorder is active while it lives. When it is destroyed, the outer one becomes
        // active again with its queue untouched.
        EXPECT_EQ(RegistroDeMensajes::activo(), &interior);
        EXPECT_EQ(Mensaje(TipoMensaje::Confirmacion, "interior", tresBotones), "Cancelar");
        ASSERT_EQ(interior.mensajes().size(), 1);
        EXPECT_EQ(interior.ultimo().texto, "interior");
        EXPECT_TRUE(exterior.mensajes().isEmpty());
    }
    EXPECT_EQ(RegistroDeMensajes::activo(), &exterior);
    // The outer queue was not consumed by the inner recorder's messages.
    EXPECT_EQ(Mensaje(TipoMensaje::Confirmacion, "exterior", siNo), "No");
    ASSERT_EQ(exterior.mensajes().size(), 1);
    EXPECT_EQ(exterior.ultimo().texto, "exterior");
}

}  // namespace
