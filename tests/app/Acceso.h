#pragma once

#include "app/Main.h"
#include "app/Password.h"

#include <QCheckBox>
#include <QLineEdit>

// Fills the login window of `main` and presses "Aceptar", as a person would.
inline TfrmPassword* entra(TMainForm& main, const QString& ruta, const QString& login, const QString& clave = {},
                           bool recordar = false)
{
    main.ActivarUsuario();
    TfrmPassword* p = main.ventanaDeAcceso();
    if (!p)
        return nullptr;
    p->edUsuario()->setText(login);
    p->edPassword()->setText(clave);
    p->edServidor()->clear();
    p->edBaseDeDatos()->setText(ruta);
    p->cbRecordar()->setChecked(recordar);
    p->Aceptar();
    return p;
}
