#pragma once

#include "payroll/FuentesDeNomina.h"
#include "payroll/ImportacionNOI.h"
#include "payroll/MovimientosNOI35.h"
#include "ui/ContextoDeVentana.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TGrupoDeRedondeo;
class TRejillaDeRegistros;
class TRejillaEditable;
class TSeleccionDeEmpleados;

// "NOI 4.0 y 4.5" and "NOI 3.5": the ".dat" movement file of absences,
// incapacities, piecework hours and overtime, and the import of NOI's
// employees, departments and positions from its Paradox table files. One
// window serves both options; NOI 3.5 hides the import pages.
class TfrmNOI35 : public QWidget {
    Q_OBJECT
public:
    // Movement grid columns.
    enum { colClave, colNombre, colFecha, colClaveIncidencia, colIncidencia, colValor, colFechaFinal, colReferencia };

    explicit TfrmNOI35(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmNOI35() override;

    // Shows (NOI 4) or hides (NOI 3.5) the three import pages.
    void muestraImportaciones(bool visibles);
    bool importacionesVisibles() const { return importaciones_; }
    // "NOI 4" or "NOI 3.5".
    QString temaDeAyuda() const;

    FiltrosDeEmpleados filtros() const;
    AjustesNOI35 ajustes() const;
    void setAjustes(const AjustesNOI35& a);

    void Nuevo();
    void bbCalcularClick();
    // Writes the ".dat" file from the grid; true when written.
    bool btnGuardarClick();
    std::vector<FilaNOI35> movimientosDeLaRejilla() const;

    // Asks for a NOI table file and shows its rows; a cancelled dialog
    // leaves the table closed and the label empty.
    bool AbreTabla(TablaNOI tabla);
    // Walks the open table; nothing happens while none is open.
    bool Importa(TablaNOI tabla);
    const TablaParadox& tabla(TablaNOI t) const { return tablas_[int(t)]; }
    // The file dialog (tests answer it).
    std::function<QString(const QString& nombre, const QString& filtro)> pideArchivo;

    // "Today" for the day status: the server's date unless a test sets one.
    void fijaHoy(const QDate& hoy) { hoy_ = hoy; }

    QTabWidget* paginas() const { return paginas_; }
    TSeleccionDeEmpleados* seleccion() const { return tabSeleccion_; }
    QWidget* tabIncidencias() const { return tabIncidencias_; }
    QWidget* tabImportacion(TablaNOI t) const { return importacion_[int(t)].tab; }
    TRejillaEditable* pgIncidencias() const { return pgIncidencias_; }
    QLabel* lblArchivo() const { return lblArchivo_; }

protected:
    bool event(QEvent* e) override;

private:
    struct PaginaDeImportacion {
        QWidget* tab = nullptr;
        QLabel* etiqueta = nullptr;
        QTableWidget* nomina = nullptr;
        QTableWidget* empresa = nullptr;
    };
    void creaIncidencias();
    void creaImportacion(TablaNOI t, const char* nombre, const QString& titulo);
    void ActualizaDatosChelvo();
    QDate hoy();

    ContextoDeVentana& ctx_;
    bool importaciones_ = true;
    QDate hoy_;
    QTabWidget* paginas_;
    TSeleccionDeEmpleados* tabSeleccion_;
    QWidget* tabIncidencias_;
    QProgressBar* pbAvance_;

    QDateEdit* dtFechaINI_;
    QDateEdit* dtFechaFIN_;
    QComboBox* cbTipoNomina_;
    QLineEdit* edClaveSueldo_;
    QLineEdit* edClaveTiempoExtraDoble_;
    QLineEdit* edClaveTiempoExtraTriple_;
    QLineEdit* edAusentismo_;
    TGrupoDeRedondeo* rgRedondeo_;
    QCheckBox* cbExportarFaltasPorAusentismo_;
    QCheckBox* cbExportarHorasExtrasDobles_;
    QCheckBox* cbExportarHorasExtrasTriples_;
    QSpinBox* seIncapacidadP_;
    QSpinBox* seIncapacidadQ_;
    QSpinBox* seIncapacidadR_;
    QCheckBox* cbDesplazar_;
    QSpinBox* seDesplazar_;
    QCheckBox* cbReferencia_;
    QCheckBox* cbReferenciaALaIzquierda_;
    QCheckBox* cbAplicaDestajo_;
    TRejillaEditable* pgIncidencias_;
    QLabel* lblArchivo_;

    PaginaDeImportacion importacion_[3];
    TablaParadox tablas_[3];
};
