#pragma once

#include "ui/ContextoDeVentana.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <vector>

// The windows' context over a company database, without a main window:
// logged in as SYSDBA with every right (or with an access string, as a
// normal user), the dictionary loaded, options opened from the registered
// window builders with the rights applied to their buttons.
class ContextoDePrueba : public ContextoDeVentana {
public:
    explicit ContextoDePrueba(const QString& ruta);
    ~ContextoDePrueba() override;

    // Logs in as a normal user with this access string (80 hex digits).
    void comoUsuario(const QString& login, const QString& accesos);

    TAcceso TraeAcceso(const QString& menu) const override;
    void CalculaPeriodos(const QDateTime& fecha) override;
    QWidget* abreOpcion(int numero) override;
    void Ayuda(const QString& tema) override { temas.push_back(tema); }

    std::vector<int> opcionesPedidas;
    std::vector<QString> temas;

private:
    QTemporaryDir carpeta_;
    std::map<int, QPointer<QWidget>> ventanas_;
};
