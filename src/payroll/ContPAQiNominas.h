#pragma once

#include "payroll/InterfazContPAQ.h"

class QDialog;

// "CONTPAQ i® NÓMINAS": the movement and vacation files, and the import of
// the payroll company's employees and catalogues from its SQL Server
// database through ODBC.
class TfrmContPAQiNominas : public TfrmInterfazContPAQ {
    Q_OBJECT
public:
    explicit TfrmContPAQiNominas(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmContPAQiNominas() override;

    // "Exportaciones" (0) or "Importaciones" (1): shows the mode's tabs.
    void cambiaModo(int modo);
    DatosOdbc datosDeConexion() const;
    // "Conectar": checks the fields, then connects; true when connected.
    bool Conectar();
    // Connects with a whole connection string.
    bool ConectarCon(const QString& cadena);
    // "Generar Conexión": the connection string in a plain dialog to edit.
    void GenerarConexion();
    // Opens a payroll table into its grid.
    bool AbreTabla(TipoDeImportacion tipo);
    bool Importa(TipoDeImportacion tipo);

    ConexionOdbc& odbc() { return odbc_; }

private:
    ConexionOdbc odbc_;
    QComboBox* cbExportaImporta_;
    QLabel* lblConexion_;
    QWidget* tabBaseDeDatos_;
    QLineEdit* edServidor_;
    QLineEdit* edDataBase_;
    QLineEdit* edUsuario_;
    QLineEdit* edClave_;
    QLineEdit* edDriver_;
};
