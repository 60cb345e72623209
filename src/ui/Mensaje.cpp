/*
 * Shows the application's modal messages through QMessageBox, or hands them to the newest live
 * RegistroDeMensajes instead. creaDialogoMensaje builds the dialog. It converts the line breaks
 * with textoParaMostrar, keeps the text plain, and adds one button per caption tagged with its
 * index. Mensaje runs the dialog and maps the pressed button back to its caption. Recorders form a
 * stack through the file-level pointer registroActivo and each recorder's anterior_, so they must
 * be destroyed in the reverse order of their creation.
 */
#include "ui/Mensaje.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// Top of the recorder stack; while it is null, messages are shown for real.
RegistroDeMensajes* registroActivo = nullptr;

// Buttons are answered by position: a style may add accelerator marks to
// their text.
constexpr char propiedadIndice[] = "chelvoIndice";

// Stands in whenever a caller passes an empty caption list, so every dialog has at least one
// button and captions.back() is always valid.
const QStringList& botonesPorOmision()
{
    static const QStringList botones{QStringLiteral("Aceptar")};
    return botones;
}

QMessageBox::Icon iconoDe(TipoMensaje tipo)
{
    switch (tipo) {
    case TipoMensaje::Informacion: return QMessageBox::Information;
    case TipoMensaje::Advertencia: return QMessageBox::Warning;
    case TipoMensaje::Error: return QMessageBox::Critical;
    case TipoMensaje::Confirmacion: return QMessageBox::Question;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

}  // namespace

// Each "\r", "\n", "\r\n" or "\n\r" becomes one "\n", while two equal marks stay two breaks. For
// example "a\r\nb\n\nc" gives "a\nb\n\nc", and "a\r\rb" gives "a\n\nb".
QString textoParaMostrar(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n') {
            resultado.append(c);
            continue;
        }
        // A CR LF or LF CR pair is one break.
        if (i + 1 < texto.size() && (texto[i + 1] == u'\r' || texto[i + 1] == u'\n')
            && texto[i + 1] != c)
            ++i;
        resultado.append(u'\n');
    }
    return resultado;
}

QMessageBox* creaDialogoMensaje(TipoMensaje tipo, const QString& texto,
                                const QStringList& botones, QWidget* padre, const QString& titulo)
{
    auto* dialogo = new QMessageBox(padre);
    dialogo->setWindowTitle(titulo);
    dialogo->setIcon(iconoDe(tipo));
    // Server errors may contain "<"; never let Qt guess rich text.
    dialogo->setTextFormat(Qt::PlainText);
    dialogo->setText(textoParaMostrar(texto));

    const QStringList& captions = botones.isEmpty() ? botonesPorOmision() : botones;
    QPushButton* ultimo = nullptr;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // One role for all keeps the caller's order on every platform layout.
        ultimo = dialogo->addButton(captions[i], QMessageBox::ActionRole);
        // The stored index is how Mensaje finds the caption again, whatever text the style finally
        // shows on the button.
        ultimo->setProperty(propiedadIndice, i);
        // Only the first button finds no default set yet, so it becomes the default.
        if (!dialogo->defaultButton())
            dialogo->setDefaultButton(ultimo);
    }
    // After the loop ultimo is the button of the last caption, which Escape and the close box then
    // press.
    dialogo->setEscapeButton(ultimo);
    return dialogo;
}

QString Mensaje(TipoMensaje tipo, const QString& texto, const QStringList& botones,
                QWidget* padre, const QString& titulo)
{
    // A live recorder takes the message and returns its chosen answer; no dialog is built at all.
    if (RegistroDeMensajes* registro = RegistroDeMensajes::activo())
        return registro->registra(tipo, texto, botones, titulo);

    const QStringList& captions = botones.isEmpty() ? botonesPorOmision() : botones;
    // The unique_ptr deletes the dialog once its answer has been read, even when padre is set.
    std::unique_ptr<QMessageBox> dialogo(creaDialogoMensaje(tipo, texto, captions, padre, titulo));
    dialogo->exec();

    const QAbstractButton* boton = dialogo->clickedButton();
    const QVariant indice = boton ? boton->property(propiedadIndice) : QVariant();
    // The index is -1 when no button was pressed or the button carries no index.
    const qsizetype pulsado = indice.isValid() ? indice.toLongLong() : -1;
    // An index outside the captions falls back to the last caption, the same answer Escape gives.
    return pulsado >= 0 && pulsado < captions.size() ? captions[pulsado] : captions.back();
}

// Pushes this recorder; the one active before it is kept and restored by the destructor.
RegistroDeMensajes::RegistroDeMensajes() : anterior_(registroActivo)
{
    registroActivo = this;
}

RegistroDeMensajes::~RegistroDeMensajes()
{
    registroActivo = anterior_;
}

RegistroDeMensajes* RegistroDeMensajes::activo()
{
    return registroActivo;
}

void RegistroDeMensajes::responde(const QStringList& respuestas)
{
    respuestas_ += respuestas;
}

const RegistroDeMensajes::Registro& RegistroDeMensajes::ultimo() const
{
    // A default-constructed record returned by reference when nothing has been recorded yet, so
    // callers need no null check.
    static const Registro vacio;
    return mensajes_.isEmpty() ? vacio : mensajes_.back();
}

void RegistroDeMensajes::limpia()
{
    mensajes_.clear();
    respuestas_.clear();
}

QString RegistroDeMensajes::registra(TipoMensaje tipo, const QString& texto,
                                     const QStringList& botones, const QString& titulo)
{
    const QStringList& captions = botones.isEmpty() ? botonesPorOmision() : botones;
    // The oldest queued answer wins and is consumed; otherwise the last caption after
    // respondeConElUltimo(true), else the first. With captions {"Si","No"} and an empty queue this
    // gives "Si", or "No" once the last one is asked for.
    const QString respuesta =
        !respuestas_.isEmpty() ? respuestas_.takeFirst() : ultimo_ ? captions.back() : captions.front();
    // The record keeps the captions actually used, so an empty caption list is recorded as the
    // default list.
    mensajes_.append({tipo, texto, captions, respuesta, titulo});
    return respuesta;
}
