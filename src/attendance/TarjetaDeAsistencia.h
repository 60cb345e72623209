#pragma once

#include "attendance/DiaDeTarjeta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Ordenar.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ModeloConsulta;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TRejillaDeDatos;
class TfrmCambiarHorario;
class GraficaDeBarras;

// "Tarjeta de Asistencia": one employee's attendance day by day, its punches
// moved between slots, its schedule, overtime, incident and comment
// corrected and saved; a year's statistics and incidents.
class TfrmTarjetaDeAsistencia : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    explicit TfrmTarjetaDeAsistencia(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmTarjetaDeAsistencia() override;

    void Nuevo();
    // Loads an employee by key, RFC, CURP or reference and shows the
    // calendar's date. False when not found or out of the user's reach.
    bool TraeEmpleado(BusquedaDeEmpleado por, const QString& valor);
    bool TraeEmpleado(int clave) { return TraeEmpleado(BusquedaDeEmpleado::Clave, QString::number(clave)); }
    // The rows of a date; false without one.
    bool TraeAsistencia(const QDate& fecha);
    // Shows the current row of the date.
    void ActAsistencia();
    void TraeChecadas();
    void ActTiempos();
    // The detail jump of the reports: an employee's day.
    void muestraDia(int clave, const QDate& fecha);
    // "CLAVE", "CLAVE AAAA-MM-DD" or "CLAVE AAAA-MM-DD historial|incidencias|horario"
    // (that tab shown, or the schedule change dialog left open).
    void muestraClave(const QString& clave) override;

    // Assigning the punch selected in the list; false when refused.
    bool btnPoneEntradaClick() { return pon(Ranura::Entrada); }
    bool btnPoneEntradaComidaClick() { return pon(Ranura::EntradaComida); }
    bool btnPoneSalidaComidaClick() { return pon(Ranura::SalidaComida); }
    bool btnPoneSalidaClick() { return pon(Ranura::Salida); }
    void btnQuitaEntradaClick() { quita(Ranura::Entrada); }
    void btnQuitaEntradaComidaClick() { quita(Ranura::EntradaComida); }
    void btnQuitaSalidaComidaClick() { quita(Ranura::SalidaComida); }
    void btnQuitaSalidaClick() { quita(Ranura::Salida); }
    void InvalidarChecada1Click();
    void btnCambiarHorarioClick();
    void btnGuardarClick();
    void Guardar() { btnGuardarClick(); }
    void btnSiguienteClick();
    // The incident key typed + Enter.
    bool TraeIncidencia();
    void sbSeleccionaEmpleadoClick();
    void sbSeleccionaIncidenciaClick();
    // "Historial": recompute.
    void btnEstadisticaClick();
    // "Incidencias": the year's list.
    void bbBuscarClick();
    // Tools of the incident list: sort (the dialog, or positions given
    // directly), grouping box and header sort, print, exports.
    void OrdenarIncidencias();
    void OrdenarIncidencias(const std::vector<NivelDeOrden>& niveles);
    void FiltroIncidencias(bool activo);
    void ImprimirIncidencias();
    void ExportarExcel();
    void ExportarHTML();
    void ExportarXML();
    void ExportarTXT();
    QString tituloIncidencias() const;
    // Printing the day's rows with the card templates, with photo (-5) or
    // without (-6); designing and restoring them is for administrators.
    void ImprimirTarjeta(bool conFoto);
    void DisenarTarjeta(bool conFoto);
    void OriginalTarjeta(bool conFoto);
    // The last card previewed (tests).
    const ReportePreparado& ultimaTarjeta() const { return ultimaTarjeta_; }

    // "Now" for the statistics; tests fix it.
    std::function<QDate()> hoy;

    const DiaDeTarjeta& dia() const { return dia_; }
    const EmpleadoDeTarjeta& empleado() const { return empleado_; }
    int filasDelDia() const { return static_cast<int>(filas_.size()); }
    // Selects a punch of the list by its number.
    bool seleccionaChecada(int numChecada);

    QTabWidget* pcTarjeta() const { return tabs_; }
    QLineEdit* edClaveEmpleado() const { return edClave_; }
    QLabel* lblNombre() const { return lblNombre_; }
    QCalendarWidget* calendario() const { return calendario_; }
    QTableWidget* sgChecadas() const { return sgChecadas_; }
    QComboBox* cbTipoDia() const { return cbTipoDia_; }
    QComboBox* cbStatus() const { return cbStatus_; }
    QSpinBox* seHorasExtra() const { return seHorasExtra_; }
    QSpinBox* seMinutosExtra() const { return seMinutosExtra_; }
    QLineEdit* edClaveIncidencia() const { return edIncidencia_; }
    QLabel* lblIncidencia() const { return lblIncidencia_; }
    QPlainTextEdit* mComentarios() const { return mComentarios_; }
    QCheckBox* cbDescontarComida() const { return cbDescontarComida_; }
    QCheckBox* cbDescontarSinRegistro() const { return cbDescontarSinRegistro_; }
    QLabel* lblTiempoLaborado() const { return lblLaborado_; }
    QLabel* lblTiempoExtra() const { return lblExtra_; }
    QLabel* lblMasDeUno() const { return lblMasDeUno_; }
    QPushButton* btnSiguiente() const { return btnSiguiente_; }
    QToolButton* btnImprimir() const { return btnImprimir_; }
    QLabel* lblEntrada() const { return lblHorario_[0]; }
    QLabel* lblSalida() const { return lblHorario_[3]; }
    QLabel* lblRegistro(Ranura r) const { return lblRegistro_[static_cast<int>(r)]; }
    QComboBox* cbAnio() const { return cbAnio_; }
    QComboBox* cbEstadistica() const { return cbEstadistica_; }
    QComboBox* cbPeriodo() const { return cbPeriodo_; }
    QCheckBox* cbQuitarIncidencias() const { return cbQuitar_; }
    QTableWidget* sgHistorial() const { return sgHistorial_; }
    GraficaDeBarras* chGrafica() const { return grafica_; }
    QLabel* lblVacaciones() const { return lblVacaciones_; }
    QLabel* lblFestivos() const { return lblFestivos_; }
    QComboBox* cbAnioIncidencias() const { return cbAnioIncidencias_; }
    TRejillaDeDatos* cxIncidencias() const { return rejillaIncidencias_; }
    QLabel* lblTituloIncidencias() const { return lblTituloIncidencias_; }
    TfrmCambiarHorario* dlgCambiarHorario();

private:
    void construye();
    QWidget* construyeTarjeta();
    QWidget* construyeHistorial();
    QWidget* construyeIncidencias();
    void limpiaDia();
    void muestraValores();
    void muestraTiempos();
    void leeCampos();
    bool puedeGuardar();
    bool pon(Ranura r);
    void quita(Ranura r);
    int checadaSeleccionada(QDateTime* fecha = nullptr) const;
    void grafica();
    // The day's rows to print; empty after telling why.
    std::optional<DatosDeReporte> datosDeImpresion();

    ContextoDeVentana& ctx_;
    EmpleadoDeTarjeta empleado_;
    DiaDeTarjeta dia_;
    std::vector<Fila> filas_;
    int actual_ = 0;
    int empleadoDelHistorial_ = 0;
    Historial historial_;
    std::unique_ptr<ModeloConsulta> incidencias_;
    ClausulaDeOrden ordenIncidencias_ = ClausulaDeOrden::dePosicion(4);
    QToolButton* sbFiltroIncidencias_ = nullptr;
    QWidget* herramientasIncidencias_ = nullptr;
    std::unique_ptr<TfrmCambiarHorario> dlgHorario_;
    bool mostrando_ = false;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* edClave_ = nullptr;
    QToolButton* sbSeleccionaEmpleado_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    QLabel* imgFoto_ = nullptr;
    QCalendarWidget* calendario_ = nullptr;
    QTableWidget* sgChecadas_ = nullptr;
    QLabel* lblHorario_[4] = {};
    QLabel* lblRegistro_[4] = {};
    QComboBox* cbTipoDia_ = nullptr;
    QComboBox* cbStatus_ = nullptr;
    QSpinBox* seHorasExtra_ = nullptr;
    QSpinBox* seMinutosExtra_ = nullptr;
    QLineEdit* edIncidencia_ = nullptr;
    QToolButton* sbSeleccionaIncidencia_ = nullptr;
    QLabel* lblIncidencia_ = nullptr;
    QPlainTextEdit* mComentarios_ = nullptr;
    QCheckBox* cbDescontarComida_ = nullptr;
    QCheckBox* cbDescontarSinRegistro_ = nullptr;
    QLabel* lblLaborado_ = nullptr;
    QLabel* lblExtra_ = nullptr;
    QLabel* lblRetardo_ = nullptr;
    QLabel* lblMasDeUno_ = nullptr;
    QPushButton* btnSiguiente_ = nullptr;
    QToolButton* btnImprimir_ = nullptr;
    ReportePreparado ultimaTarjeta_;
    QComboBox* cbAnio_ = nullptr;
    QComboBox* cbEstadistica_ = nullptr;
    QComboBox* cbPeriodo_ = nullptr;
    QCheckBox* cbQuitar_ = nullptr;
    QTableWidget* sgHistorial_ = nullptr;
    GraficaDeBarras* grafica_ = nullptr;
    QLabel* lblVacaciones_ = nullptr;
    QLabel* lblFestivos_ = nullptr;
    QComboBox* cbAnioIncidencias_ = nullptr;
    TRejillaDeDatos* rejillaIncidencias_ = nullptr;
    QLabel* lblTituloIncidencias_ = nullptr;
};
