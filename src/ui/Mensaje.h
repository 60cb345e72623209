#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

enum class TipoMensaje { Informacion, Advertencia, Error, Confirmacion };

// The modal message every window shows: title "Chelvo", the kind's icon and
// the caller's button captions (the first is the default, the last answers
// Escape and the close box). Returns the caption of the button pressed.
QString Mensaje(TipoMensaje tipo, const QString& texto,
                const QStringList& botones = {QStringLiteral("Aceptar")},
                QWidget* padre = nullptr, const QString& titulo = QStringLiteral("Chelvo"));

// The dialog Mensaje() shows, built but not shown; the caller owns it.
QMessageBox* creaDialogoMensaje(TipoMensaje tipo, const QString& texto,
                                const QStringList& botones, QWidget* padre = nullptr,
                                const QString& titulo = QStringLiteral("Chelvo"));

// Texts keep the Windows line breaks ("\r\n", "\n\r", "\r"); each becomes
// one "\n" only when displayed.
QString textoParaMostrar(const QString& texto);

// While alive, Mensaje() shows nothing: it records each message and answers
// from the queue given by responde(), or with the first button when the
// queue is empty, so no test ever waits on a modal dialog. Recorders nest:
// the newest one takes the messages until it is destroyed.
class RegistroDeMensajes
{
public:
    struct Registro
    {
        TipoMensaje tipo = TipoMensaje::Informacion;
        QString texto;  // as given, line breaks unconverted
        QStringList botones;
        QString respuesta;
        QString titulo = QStringLiteral("Chelvo");
    };

    RegistroDeMensajes();
    ~RegistroDeMensajes();
    RegistroDeMensajes(const RegistroDeMensajes&) = delete;
    RegistroDeMensajes& operator=(const RegistroDeMensajes&) = delete;

    // Queues answers for the coming messages, in order.
    void responde(const QStringList& respuestas);
    // Without queued answers a message gets its first button ("Aceptar",
    // "Si"); with this, its last ("No").
    void respondeConElUltimo(bool ultimo) { ultimo_ = ultimo; }

    const QList<Registro>& mensajes() const { return mensajes_; }
    // The latest message; an empty record when there was none.
    const Registro& ultimo() const;
    void limpia();

    // Used by Mensaje(): the active recorder, or null.
    static RegistroDeMensajes* activo();
    QString registra(TipoMensaje tipo, const QString& texto, const QStringList& botones,
                     const QString& titulo = QStringLiteral("Chelvo"));

private:
    RegistroDeMensajes* anterior_;
    QStringList respuestas_;
    bool ultimo_ = false;
    QList<Registro> mensajes_;
};
