#pragma once

#include "payroll/FuentesDeNomina.h"
#include "payroll/MovimientosContPAQ.h"
#include "payroll/SeleccionDeEmpleados.h"
#include "ui/ContextoDeVentana.h"

#include <QWidget>
#include <memory>

class ModeloConsulta;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TRejillaDeRegistros;
class TGrupoDeRedondeo;
class TRejillaEditable;

// The export side the CONTPAQi Nóminas and NomiPAQ windows share: the
// employee selection, the movement grid and file, the vacation grid and
// file; and the pieces of their import tabs (payroll rows beside the
// company's own, an import button).
class TfrmInterfazContPAQ : public QWidget {
    Q_OBJECT
public:
    // Movement grid columns.
    enum { colClave, colNombre, colFecha, colClaveIncidencia, colIncidencia, colValor, colReferencia };

    TfrmInterfazContPAQ(ContextoDeVentana& ctx, const QString& menu, const QString& tituloImpresion,
                        QWidget* padre = nullptr);
    ~TfrmInterfazContPAQ() override;

    // The filters as the fields and labels hold them.
    FiltrosDeEmpleados filtros() const;
    // The export settings of the "Exportar Incidencias" tab.
    AjustesContPAQ ajustes() const;
    void setAjustes(const AjustesContPAQ& a);

    virtual void Nuevo();
    void bbBuscarClick();
    // Previews and prints the employee list under the window's title.
    void Imprimir();
    void bbCalcularClick();
    void btnVacacionesClick();
    // Writes the file of the active export tab.
    virtual void btnGuardarClick();
    bool GuardaMovimientos();
    bool GuardaVacaciones();

    // The rows the grids hold now (edited ones included).
    std::vector<FilaDeMovimiento> movimientosDeLaRejilla() const;
    std::vector<FilaDeVacacion> vacacionesDeLaRejilla() const;

    // "Today" for the day status: the server's date unless a test sets one.
    void fijaHoy(const QDate& hoy) { hoy_ = hoy; }

    QTabWidget* paginas() const { return paginas_; }
    QWidget* tabSeleccion() const { return tabSeleccion_; }
    TSeleccionDeEmpleados* seleccion() const { return tabSeleccion_; }
    QWidget* tabIncidencias() const { return tabIncidencias_; }
    QWidget* tabVacaciones() const { return tabVacaciones_; }
    TRejillaEditable* pgIncidencias() const { return pgIncidencias_; }
    TRejillaEditable* pgVacaciones() const { return pgVacaciones_; }
    TRejillaDeRegistros* rejillaEmpleados() const;
    QLabel* lblArchivo() const { return lblArchivo_; }
    // The title the employee list is printed under.
    const QString& tituloImpresion() const;

protected:
    // An import tab: the payroll rows on the left, the company's on the
    // right, an open button, a label and an import button.
    struct TabDeImportacion {
        TipoDeImportacion tipo;
        QWidget* tab = nullptr;
        QPushButton* abrir = nullptr;
        QPushButton* importar = nullptr;
        QLabel* etiqueta = nullptr;
        QTableWidget* nomina = nullptr;
        QTableWidget* empresa = nullptr;
    };
    TabDeImportacion creaTabDeImportacion(TipoDeImportacion tipo, const QString& titulo, const QString& boton);
    // Reloads the company's rows beside the payroll grids.
    void ActualizaDatosChelvo();
    // Imports may only run with the option's "Guardar" right.
    bool puedeImportar();
    // Runs an import with the progress bar and its messages; true when all went in.
    bool importa(TipoDeImportacion tipo, FuenteDeNomina& fuente,
                 const std::function<bool(const FuenteDeNomina&)>& acepta = {});

    ContextoDeVentana& ctx_;
    QString menu_;
    QTabWidget* paginas_;
    QWidget* barra_;
    std::vector<TabDeImportacion> importaciones_;
    QProgressBar* pbAvance_;

private:
    void creaIncidencias();
    void creaVacaciones();
    QDate hoy();

    QDate hoy_;
    TSeleccionDeEmpleados* tabSeleccion_;
    QWidget* tabIncidencias_;
    QWidget* tabVacaciones_;

    QDateEdit* dtFechaINI_;
    QDateEdit* dtFechaFIN_;
    QComboBox* cbTipoDeNomina_;
    QSpinBox* edPeriodo_;
    QCheckBox* cbExportarFaltasPorAusentismo_;
    QLineEdit* edAusentismo_;
    QCheckBox* cbExportarRetardos_;
    QLineEdit* edRetardos_;
    QCheckBox* cbExportarDiasTrabajados_;
    QLineEdit* edDiasTrabajados_;
    QCheckBox* cbExportarIncidenciasVarias_;
    QCheckBox* cbExportarHorasExtrasDobles_;
    QLineEdit* edClaveTiempoExtraDoble_;
    QCheckBox* cbExportarHorasExtrasTriples_;
    QLineEdit* edClaveTiempoExtraTriple_;
    QSpinBox* edHorasExtras_;
    TGrupoDeRedondeo* rgRedondeo_;
    QCheckBox* cbFraccionesDecimales_;
    QCheckBox* cbReferencia_;
    TRejillaEditable* pgIncidencias_;
    QLabel* lblArchivo_;

    QDateEdit* dtFechaINIVacaciones_;
    QDateEdit* dtFechaFINVacaciones_;
    QCheckBox* cbReferenciaVacaciones_;
    TRejillaEditable* pgVacaciones_;
};
