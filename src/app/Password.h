#pragma once

#include "app/ListaEmpresas.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QWidget;
class TMainForm;

// The login window: the company list, server, database, login and password;
// connects the main window's connection and opens the session.
class TfrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassword(TMainForm& main);

    // What runs when the program is newer than the database and the login
    // is SYSDBA: the schema upgrade.
    static std::function<void(TMainForm&)>& actualizacionDeEsquema();

    // Activation: rights off, server and database from the preferences.
    void activa();
    void Aceptar();
    void seleccionaFila(int fila);
    void Suprimir(int fila);

    QLineEdit* edUsuario() const { return usuario_; }
    QLineEdit* edPassword() const { return clave_; }
    QLineEdit* edServidor() const { return servidor_; }
    QLineEdit* edBaseDeDatos() const { return base_; }
    QCheckBox* cbRecordar() const { return recordar_; }
    QTableWidget* grid() const { return grid_; }
    const std::vector<EmpresaListada>& empresas() const { return empresas_; }
    int intentosFallidos() const { return intentos_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void llenaGrid();
    bool TraeEmpresa();
    QString TraeAccesos(const QString& login);
    void ServerVersion();
    void fallo(const QString& texto);
    QString rutaLista() const;

    TMainForm& main_;
    QLineEdit* usuario_;
    QLineEdit* clave_;
    QLineEdit* servidor_;
    QLineEdit* base_;
    QCheckBox* recordar_;
    QTableWidget* grid_;
    QWidget* panelSuperior_;
    std::vector<EmpresaListada> empresas_;
    QString versionBase_;  // `Empresa`.`Version` of the database being opened
    int intentos_ = 0;
};
