#pragma once

// The commands that act as a window (importing punches, the attendance card)
// log in through the login window's own steps, so the user's rights,
// department or project and the activity log come from where the program
// takes them. The login's memory of the last server and database is left as
// it was, and every message shown on the way is kept to be printed.

#include "app/Main.h"
#include "platform/Preferencias.h"
#include "ui/Mensaje.h"

#include <QHash>
#include <QString>
#include <QTextStream>

class EntradaPorVentana {
public:
    EntradaPorVentana();
    ~EntradaPorVentana();

    // Logs in to the company at `ruta` as `opciones` "usuario" (SYSDBA when
    // missing), with "clave" or the variable CHELVO_CLAVE, on "servidor"
    // (blank: embedded). False when it could not: the messages shown, then
    // (once the login window was there) "No se pudo abrir la base de datos RUTA",
    // are on `err`.
    bool entra(const QString& ruta, const QHash<QString, QString>& opciones, QTextStream& err);

    TMainForm& main() { return main_; }
    RegistroDeMensajes& mensajes() { return mensajes_; }
    // Every message shown so far, one per line.
    void imprimeMensajes(QTextStream& err) const;

private:
    RegistroDeMensajes mensajes_;
    QString servidor_, base_;  // the login's memory, put back at the end
    TMainForm main_;
};
