#pragma once

#include "attendance/RegistroDeChecadas.h"
#include "ui/Ordenar.h"
#include "ui/ContextoDeVentana.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ModeloConsulta;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class TRejillaDeDatos;

// "vie 01 de mar  08:30": how the day display shows an instant.
QString formatoDelDia(const QDateTime& hora);

inline const QString kSeleccioneEmpleadoDelCatalogo = QStringLiteral("Seleccione un Empleado del cátalogo");
inline const QString kSinCalendario = QStringLiteral("Sin calendario.");
inline const QString kExportacionRegistroManual = QStringLiteral("Empleados (Registro Manual)");

// "Registro Manual de Asistencia": punches typed for one employee or a
// block of employees, or imported from a punch file, each registered by the
// engine as a manual punch; the employee's day, a comment per day and the
// shift of one day's schedule.
class TfrmChecadaManual : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    static constexpr int kTabEmpleado = 0;
    static constexpr int kTabBloque = 1;
    static constexpr int kTabArchivo = 2;

    explicit TfrmChecadaManual(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmChecadaManual() override;

    // Clears the window; date and time to the server's now.
    void Nuevo();
    // Loads and checks an employee, then shows his day (generating days
    // when the date has none). False when he cannot be shown.
    bool TraeEmpleado(int clave);
    // Shows the shown employee's row of the selected date; false without one.
    bool TraeDia();
    // Generates 30 days for an employee; false after an error.
    bool InitDia(int empleado);
    std::optional<HorarioDelDia> TraeHorarioDelDia(int empleado, const QDate& fecha);
    // Registers one punch and shows the engine's answer; false after a
    // database error.
    bool ChecaAsistencia(int empleado, const QDateTime& hora, int estacion = kEstacionManual);
    bool ExisteComentario(int empleado, const QDate& fecha);
    void TraeComentario();
    bool GuardarComentario(int empleado);

    void btnNuevoClick() { Nuevo(); }
    void btnGuardarClick();
    void Guardar() { btnGuardarClick(); }
    void btnRecorrerHorarioClick();
    void btnGuardarComentariosClick();
    void bbBuscarClick();
    void sbSeleccionaEmpleadosClick();
    void sbSeleccionaChecadasClick();
    void sbImportaChecadasClick();
    void btnAyudaClick();
    // The detail jump and `chelvo-admin captura --clave`: an employee key
    // shows that employee; "bloque" lists the block and "archivo" shows the
    // file tab.
    void muestraClave(const QString& clave) override;

    // The block grid's tools.
    void Ordenar();
    void Ordenar(const std::vector<NivelDeOrden>& niveles);
    void Filtro(bool activo);
    void Imprimir();
    void ExportarExcel();
    void ExportarHTML();
    void ExportarXML();
    void ExportarTXT();

    // The employees the block grid lists, in its order.
    std::vector<int> empleadosDelBloque() const;
    int empleado() const { return empleado_; }
    // The punch instant typed: the date at the hour and minute, second 1.
    QDateTime horaDeChecada() const;
    // The last import's result.
    const ImportacionDeChecadas& ultimaImportacion() const { return importacion_; }

    // What "…" of the file tab asks: the chosen file, or empty. Tests
    // replace it.
    static std::function<QString(QWidget*)>& dialogoDeArchivo();

    QTabWidget* pcChecadas() const { return tabs_; }
    QDateEdit* dtFecha() const { return dtFecha_; }
    QTimeEdit* dtHora() const { return dtHora_; }
    QCheckBox* cbGenerarAsistencia() const { return cbGenerar_; }
    QLineEdit* edClaveEmpleado() const { return edClave_; }
    QLabel* lblClaveEmpleado() const { return lblClave_; }
    QLabel* lblNombre() const { return lblNombre_; }
    QLabel* imgFoto() const { return imgFoto_; }
    QLabel* lblEntrada() const { return lblEntrada_; }
    QLabel* lblEntradaComida() const { return lblEntradaComida_; }
    QLabel* lblSalidaComida() const { return lblSalidaComida_; }
    QLabel* lblSalida() const { return lblSalida_; }
    QLabel* lblRegistroEntrada() const { return lblRegEntrada_; }
    QLabel* lblRegistroEntradaComida() const { return lblRegEntradaComida_; }
    QLabel* lblRegistroSalidaComida() const { return lblRegSalidaComida_; }
    QLabel* lblRegistroSalida() const { return lblRegSalida_; }
    QLabel* lblTipoDia() const { return lblTipoDia_; }
    QLabel* lblStatus() const { return lblStatus_; }
    QLabel* lblAviso() const { return lblAviso_; }
    QPlainTextEdit* mComentarios() const { return mComentarios_; }
    QSpinBox* seHoras() const { return seHoras_; }
    QSpinBox* seMinutos() const { return seMinutos_; }
    QLineEdit* edNombre() const { return edNombre_; }
    QSpinBox* seClaveInicial() const { return seClaveInicial_; }
    QSpinBox* seClaveFinal() const { return seClaveFinal_; }
    QComboBox* cbOrden() const { return cbOrden_; }
    TRejillaDeDatos* cxGrid() const { return rejilla_; }
    QLineEdit* edArchivo() const { return edArchivo_; }
    QLabel* lblProceso() const { return lblProceso_; }
    QPlainTextEdit* mInforme() const { return mInforme_; }

private:
    void construye();
    QWidget* construyeEmpleado();
    QWidget* construyeBloque();
    QWidget* construyeArchivo();
    void limpiaEmpleado();
    void limpiaDia();
    bool puedeGuardar();
    // One punch at the typed instant, or the scheduled day; false when the
    // day has no row to generate from.
    bool registraEmpleado(int empleado, const QDateTime& hora);
    void alCambiarFecha();
    void consultaBloque();

    ContextoDeVentana& ctx_;
    int empleado_ = 0;
    ClausulaDeOrden clausula_;
    std::unique_ptr<ModeloConsulta> bloque_;
    ImportacionDeChecadas importacion_;

    QTabWidget* tabs_ = nullptr;
    QDateEdit* dtFecha_ = nullptr;
    QTimeEdit* dtHora_ = nullptr;
    QCheckBox* cbGenerar_ = nullptr;
    QLineEdit* edClave_ = nullptr;
    QToolButton* sbSeleccionaEmpleados_ = nullptr;
    QLabel* lblClave_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    QLabel* imgFoto_ = nullptr;
    QLabel* lblEntrada_ = nullptr;
    QLabel* lblEntradaComida_ = nullptr;
    QLabel* lblSalidaComida_ = nullptr;
    QLabel* lblSalida_ = nullptr;
    QLabel* lblRegEntrada_ = nullptr;
    QLabel* lblRegEntradaComida_ = nullptr;
    QLabel* lblRegSalidaComida_ = nullptr;
    QLabel* lblRegSalida_ = nullptr;
    QLabel* lblTipoDia_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QLabel* lblAviso_ = nullptr;
    QPlainTextEdit* mComentarios_ = nullptr;
    QSpinBox* seHoras_ = nullptr;
    QSpinBox* seMinutos_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QSpinBox* seClaveInicial_ = nullptr;
    QSpinBox* seClaveFinal_ = nullptr;
    QComboBox* cbOrden_ = nullptr;
    QWidget* herramientas_ = nullptr;
    QToolButton* sbFiltro_ = nullptr;
    TRejillaDeDatos* rejilla_ = nullptr;
    QLineEdit* edArchivo_ = nullptr;
    QLabel* lblProceso_ = nullptr;
    QPlainTextEdit* mInforme_ = nullptr;
};
