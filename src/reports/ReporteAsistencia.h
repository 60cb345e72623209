#pragma once

#include "reports/ArchivosDeAsistencia.h"
#include "reports/DatosDeAsistencia.h"
#include "reports/VentanaDeReporte.h"
#include "ui/ContextoDeVentana.h"

#include <QDateTime>

class ContextoDeVentana;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

// "Reporte Asistencia": one row per employee and attendance day, four
// printed layouts and the payroll files.
class TfrmReporteAsistencia : public TVentanaDeReporte, public VentanaConClave {
    Q_OBJECT
public:
    explicit TfrmReporteAsistencia(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    QLineEdit* edNombre() const { return nombre_; }
    QLineEdit* edClaveEmpleadoINI() const { return claveINI_; }
    QLineEdit* edClaveEmpleadoFIN() const { return claveFIN_; }
    QDateEdit* dtFechaINI() const { return fechaINI_; }
    QDateEdit* dtFechaFIN() const { return fechaFIN_; }
    QTimeEdit* dtHoraINI() const { return horaINI_; }
    QTimeEdit* dtHoraFIN() const { return horaFIN_; }
    QComboBox* cbStatus() const { return status_; }
    QCheckBox* cbIncluirDiasVarios() const { return diasVarios_; }
    QCheckBox* cbDescontarRetardos() const { return descontar_; }
    QGroupBox* panelDurod() const { return durod_; }
    QFrame* panelHorario() const { return horario_; }
    QSpinBox* edClaveDurod(int i) const { return clavesDurod_[i]; }
    QButtonGroup* rgTipoNomina() const { return tipoNomina_; }

    // A day "AAAA-MM-DD": the report of that day (chelvo-admin captura --clave).
    void muestraClave(const QString& clave) override;

    ParametrosDeAsistencia parametros() const;
    void Ejecutar() override;

    // Print commands of one of the four templates (-4, -5, -6, -23).
    void ImprimirPlantilla(int clave);
    void DisenarPlantilla(int clave);
    void OriginalPlantilla(int clave);
    // "Archivo": stores a template file under the key; "" is a cancelled dialog.
    void ArchivoPlantilla(int clave, const QString& archivo);

    void MuestraHorario();
    // Detail jump: the attendance card on the current row's employee and day.
    void AbreTarjeta();
    void AbreDetalle() override { AbreTarjeta(); }

    // Special files; `ruta` given skips the save dialog (tests).
    void ExportarDurod(const QString& ruta = QString());
    void ReportePrenomina(const QString& ruta = QString());
    void DiziAlmendral(const QString& ruta = QString());
    void DiziRenva(const QString& ruta = QString());
    void InstitutoCorvena();

    // Report rows as the special files read them, filtered as the grid shows.
    std::vector<RenglonAsistencia> renglones() const;


protected:
    Plantilla plantillaIncorporada() const override;
    DatosDeReporte datosDeImpresion() const override;

private:
    void construyeParametros();
    void construyeMenus();
    void construyeDurod();
    void construyeHorario();
    void actualizaHorario();
    int filaActual() const;
    QString archivoDeDiseno() const;
    QString archivoDurod() const;
    QString pideArchivo(const QString& propuesto, const QString& extension, const QString& filtro);
    void guardaYAbre(const QString& ruta, const QByteArray& bytes);

    ContextoDeVentana& ctx_;
    int plantillaEnUso_;
    QLineEdit* nombre_;
    QLineEdit* claveINI_;
    QLineEdit* claveFIN_;
    QDateEdit* fechaINI_;
    QDateEdit* fechaFIN_;
    QTimeEdit* horaINI_;
    QTimeEdit* horaFIN_;
    QComboBox* status_;
    QCheckBox* diasVarios_;
    QCheckBox* descontar_;
    QGroupBox* durod_;
    QSpinBox* clavesDurod_[5];
    QButtonGroup* tipoNomina_;
    QFrame* horario_;
    QLabel* horarioTexto_;
};

inline const QString kTituloReporteAsistencia = QStringLiteral("Reporte de Asistencia");
inline const QString kArchivoGeneralDeAsistencia = QStringLiteral("GeneralDeAsistencia.ini");
inline const QString kArchivoDurod = QStringLiteral("Durod.ini");
inline const QString kSeleccioneArchivoValido = QStringLiteral("Seleccione un archivo válido");
