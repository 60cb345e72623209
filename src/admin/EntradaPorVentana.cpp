/*
 * Wraps a TMainForm and a message log so a command can log in the way the login window does. entra
 * fills that window's fields and presses Aceptar, then checks the connection, the program's state
 * and the current user. The constructor keeps the stored Servidor and DataBase preferences, and
 * the destructor writes them back.
 */
#include "admin/EntradaPorVentana.h"

#include "admin/Ordenes.h"
#include "app/Password.h"

#include <QCheckBox>
#include <QLineEdit>

EntradaPorVentana::EntradaPorVentana()
    : servidor_(Preferencias::lee(QStringLiteral("Servidor"))), base_(Preferencias::lee(QStringLiteral("DataBase")))
{
    mensajes_.respondeConElUltimo(true);
}

EntradaPorVentana::~EntradaPorVentana()
{
    Preferencias::escribe(QStringLiteral("Servidor"), servidor_);
    Preferencias::escribe(QStringLiteral("DataBase"), base_);
}

void EntradaPorVentana::imprimeMensajes(QTextStream& err) const
{
    for (const RegistroDeMensajes::Registro& m : mensajes_.mensajes())
        err << enLineas(m.texto) << "\n";
}

bool EntradaPorVentana::entra(const QString& ruta, const QHash<QString, QString>& opciones, QTextStream& err)
{
    // The login window is fetched after ActivarUsuario. If none comes back, only the messages
    // shown are printed, without the line naming the database.
    main_.ActivarUsuario();
    TfrmPassword* acceso = main_.ventanaDeAcceso();
    if (!acceso) {
        imprimeMensajes(err);
        return false;
    }
    acceso->edUsuario()->setText(opciones.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA")));
    acceso->edPassword()->setText(opciones.contains(QStringLiteral("clave")) ? opciones.value(QStringLiteral("clave"))
                                                                             : qEnvironmentVariable("CHELVO_CLAVE"));
    acceso->edServidor()->setText(opciones.value(QStringLiteral("servidor")));
    acceso->edBaseDeDatos()->setText(ruta);
    acceso->cbRecordar()->setChecked(false);  // a command never changes the company list
    acceso->Aceptar();
    // Any of three signs counts as failure: no active connection, the program marked as ended, or
    // no current user after Aceptar.
    if (!main_.conexion().activa() || main_.programaTerminado() || main_.sesion().UsuarioActual.isEmpty()) {
        imprimeMensajes(err);
        err << "No se pudo abrir la base de datos " << ruta << "\n";
        return false;
    }
    return true;
}
