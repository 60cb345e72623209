#pragma once

#include "payroll/BaseNOI.h"
#include "payroll/ExportacionNOI5.h"
#include "payroll/InterfazContPAQ.h"

class TGrupoDeRedondeo;

// "NOI 5": the absence and overtime workbooks of a pay period, and the
// import of employees, departments, positions and absence types straight
// from the Aspel NOI 5 database.
class TfrmNOI5 : public TfrmInterfazContPAQ {
    Q_OBJECT
public:
    explicit TfrmNOI5(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmNOI5() override;

    // "Today" for the absences: the server's date unless a test sets one.
    void fijaHoy(const QDate& hoy)
    {
        TfrmInterfazContPAQ::fijaHoy(hoy);
        hoy_ = hoy;
    }

    // "Exportaciones" (0) or "Importaciones" (1).
    void cambiaModo(int modo);

    AjustesNOI5 ajustesNOI5() const;
    bool esHorasExtra() const;
    void bbCalcularNOI5();
    void Nuevo() override;
    void btnGuardarClick() override;
    // Writes the workbook of the current export type; true when written.
    bool GuardaLibro();
    // The grid's rows as texts, name column included.
    std::vector<FilaDeTextos> filasDeLaRejilla() const;

    DatosNOI datosNOI() const;
    // "Conectar": stores server, database and user, connects, lists tables.
    bool Conectar();
    // Opens a NOI table into the grid of its import.
    bool AbreTablaNOI(ImportacionNOI tipo, const QString& tabla);
    bool Importa(ImportacionNOI tipo);

    QComboBox* cbExportaImporta() const { return cbExportaImporta_; }
    QComboBox* cbTipoExportacion() const { return cbTipoExportacion_; }
    QDateEdit* dtFechaINI() const { return dtFechaINI_; }
    QDateEdit* dtFechaFIN() const { return dtFechaFIN_; }
    QLineEdit* edAusentismo() const { return edAusentismo_; }
    QCheckBox* cbReferencia() const { return cbReferencia_; }
    TRejillaEditable* pgIncidenciasNOI() const { return pgIncidencias_; }
    QLabel* lblConexion() const { return lblConexion_; }
    QLineEdit* edServidor() const { return edServidor_; }
    QLineEdit* edDataBase() const { return edDataBase_; }
    QLineEdit* edUsuario() const { return edUsuario_; }
    QLineEdit* edClave() const { return edClave_; }
    QLineEdit* edStatusEmpleado() const { return edStatusEmpleado_; }
    QComboBox* cbTablas(ImportacionNOI tipo) const;
    QTableWidget* rejillaNOI(ImportacionNOI tipo) const;
    QTableWidget* rejillaChelvo(ImportacionNOI tipo) const;
    QWidget* tabExportar() const { return tabExportar_; }
    const Conexion& conexionNOI() const { return noi_; }

private:
    void creaExportar();
    void creaBaseDeDatos();
    void ponColumnas();
    // The export and import settings as the window opens.
    void valoresIniciales();
    QDate hoyNOI5();

    QDate hoy_;
    Conexion noi_;
    QComboBox* cbExportaImporta_;
    QLabel* lblConexion_;
    QWidget* tabExportar_;
    QDateEdit* dtFechaINI_;
    QDateEdit* dtFechaFIN_;
    QComboBox* cbTipoExportacion_;
    QLineEdit* edAusentismo_;
    QLineEdit* edDiasPorSemana_;
    QLineEdit* edHorasPorDia_;
    TGrupoDeRedondeo* rgRedondeo_;
    QCheckBox* cbReferencia_;
    TRejillaEditable* pgIncidencias_;
    Redondeo redondeoDeLaRejilla_ = Redondeo::HorasCompletas;
    QWidget* tabBaseDeDatos_;
    QLineEdit* edServidor_;
    QLineEdit* edDataBase_;
    QLineEdit* edUsuario_;
    QLineEdit* edClave_;
    QLineEdit* edStatusEmpleado_;
    struct TabNOI {
        ImportacionNOI tipo;
        QComboBox* tablas;
        TabDeImportacion tab;
    };
    std::vector<TabNOI> tabsNOI_;
};
