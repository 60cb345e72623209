#pragma once

#include "attendance/DiaDeTarjeta.h"

#include "attendance/AplicacionDeIncidencias.h"
#include "ui/ContextoDeVentana.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TListaConHerramientas;

// "Aplicar Incidencias": one catalogue incident recorded or removed for a
// period, for one employee ("Individual") or every employee of a queried
// group ("Por Grupo de Empleados"), each outcome listed in the results; the
// employee's incidents of a year with their observations; and, for NOI 5
// companies, the payroll details of absences.
class TfrmAplicarIncidencias : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    static constexpr int kTabIncidencia = 0;
    static constexpr int kTabIndividual = 1;
    static constexpr int kTabGrupo = 2;
    static constexpr int kTabResultados = 3;

    explicit TfrmAplicarIncidencias(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmAplicarIncidencias() override;

    // Shows the catalogue row of an incident; an unknown key says so and
    // clears the fields. False when not found.
    bool TraeIncidencia(int clave);
    // The employee of the individual tab, by key, RFC, CURP or reference;
    // false when unknown or out of reach.
    bool TraeEmpleado(BusquedaDeEmpleado por, const QString& valor);
    bool TraeEmpleado(int clave) { return TraeEmpleado(BusquedaDeEmpleado::Clave, QString::number(clave)); }

    void Nuevo();
    void btnGuardarClick();
    void btnSuprimirClick();
    void Guardar() { btnGuardarClick(); }
    void Suprimir() { btnSuprimirClick(); }
    void bbBuscarClick();
    void btnBuscarIncidenciasClick();
    // Saves the observations of the selected incident of the year list.
    void GuardarComentario();
    void sbSeleccionaIncidenciaClick();
    void sbSeleccionaEmpleadoClick();
    void btnAyudaClick();
    // `chelvo-admin captura --clave`: an employee key shows him on the
    // individual tab with his year; "grupo" lists the group.
    void muestraClave(const QString& clave) override;

    // What the window would send for its inputs.
    PeticionDeIncidencia peticion() const;
    const ProcesoDeIncidencias& ultimoProceso() const { return proceso_; }
    bool nominaVisible() const;

    QTabWidget* pcIncidencias() const { return tabs_; }
    QLineEdit* edClaveIncidencia() const { return edClaveIncidencia_; }
    QLabel* lblDescripcion() const { return lblDescripcion_; }
    QCheckBox* cbAfectarDia() const { return cbAfectarDia_; }
    QCheckBox* cbConGoceDeSueldo() const { return cbConGoce_; }
    QCheckBox* cbSancion() const { return cbSancion_; }
    QCheckBox* cbEntrarTarde() const { return cbEntrarTarde_; }
    QCheckBox* cbSalirTemprano() const { return cbSalirTemprano_; }
    QDateEdit* dtDel() const { return dtDel_; }
    QDateEdit* dtAl() const { return dtAl_; }
    QLineEdit* edFolio() const { return edFolio_; }
    QPlainTextEdit* mObservaciones() const { return mObservaciones_; }
    QCheckBox* cbSegunda() const { return cbSegunda_; }
    QGroupBox* gbAplicar() const { return gbAplicar_; }
    QSpinBox* seHorasTarde() const { return seHorasTarde_; }
    QSpinBox* seMinutosTarde() const { return seMinutosTarde_; }
    QSpinBox* seHorasTemprano() const { return seHorasTemprano_; }
    QSpinBox* seMinutosTemprano() const { return seMinutosTemprano_; }
    QGroupBox* gbNomina() const { return gbNomina_; }
    QDoubleSpinBox* edPorCienFalta() const { return edPorCienFalta_; }
    QCheckBox* cbPagaEmpresa() const { return cbPagaEmpresa_; }
    QDoubleSpinBox* edPorCienEmpresa() const { return edPorCienEmpresa_; }
    QLineEdit* edCertificadoIMSS() const { return edCertificadoIMSS_; }
    QDoubleSpinBox* edPorCienIMSS() const { return edPorCienIMSS_; }
    QLineEdit* edClaveEmpleado() const { return edClaveEmpleado_; }
    QLabel* lblNombre() const { return lblNombre_; }
    QSpinBox* seAnio() const { return seAnio_; }
    QComboBox* cbOrdenAnio() const { return cbOrdenAnio_; }
    QCheckBox* cbDescendente() const { return cbDescendente_; }
    TListaConHerramientas* lstIncidencias() const { return lstIncidencias_; }
    QPlainTextEdit* mComentario() const { return mComentario_; }
    QLabel* lblEstado() const { return lblEstado_; }
    QLineEdit* edNombre() const { return edNombre_; }
    QSpinBox* seClaveInicial() const { return seClaveInicial_; }
    QSpinBox* seClaveFinal() const { return seClaveFinal_; }
    QComboBox* cbOrden() const { return cbOrden_; }
    TListaConHerramientas* lstEmpleados() const { return lstEmpleados_; }
    QPlainTextEdit* mResultados() const { return mResultados_; }

private:
    QWidget* construyeIncidencia();
    QWidget* construyeIndividual();
    QWidget* construyeGrupo();
    void limpiaIncidencia();
    void muestraPermisos();
    // False (with the tab message) unless an employee tab is showing.
    bool enFichaDeEmpleados(bool resultadosTambien);
    void corre(bool suprimir);
    void alCambiarRenglon();

    ContextoDeVentana& ctx_;
    int incidencia_ = 0;
    bool esFalta_ = false;
    int empleado_ = 0;
    ProcesoDeIncidencias proceso_;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* edClaveIncidencia_ = nullptr;
    QToolButton* sbSeleccionaIncidencia_ = nullptr;
    QLabel* lblDescripcion_ = nullptr;
    QCheckBox* cbAfectarDia_ = nullptr;
    QCheckBox* cbConGoce_ = nullptr;
    QCheckBox* cbSancion_ = nullptr;
    QCheckBox* cbEntrarTarde_ = nullptr;
    QCheckBox* cbSalirTemprano_ = nullptr;
    QDateEdit* dtDel_ = nullptr;
    QDateEdit* dtAl_ = nullptr;
    QLineEdit* edFolio_ = nullptr;
    QPlainTextEdit* mObservaciones_ = nullptr;
    QCheckBox* cbSegunda_ = nullptr;
    QGroupBox* gbAplicar_ = nullptr;
    QWidget* pnlTarde_ = nullptr;
    QWidget* pnlTemprano_ = nullptr;
    QSpinBox* seHorasTarde_ = nullptr;
    QSpinBox* seMinutosTarde_ = nullptr;
    QSpinBox* seHorasTemprano_ = nullptr;
    QSpinBox* seMinutosTemprano_ = nullptr;
    QGroupBox* gbNomina_ = nullptr;
    QDoubleSpinBox* edPorCienFalta_ = nullptr;
    QCheckBox* cbPagaEmpresa_ = nullptr;
    QDoubleSpinBox* edPorCienEmpresa_ = nullptr;
    QLineEdit* edCertificadoIMSS_ = nullptr;
    QDoubleSpinBox* edPorCienIMSS_ = nullptr;
    QLineEdit* edClaveEmpleado_ = nullptr;
    QToolButton* sbSeleccionaEmpleado_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    QSpinBox* seAnio_ = nullptr;
    QComboBox* cbOrdenAnio_ = nullptr;
    QCheckBox* cbDescendente_ = nullptr;
    TListaConHerramientas* lstIncidencias_ = nullptr;
    QPlainTextEdit* mComentario_ = nullptr;
    QLabel* lblEstado_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QSpinBox* seClaveInicial_ = nullptr;
    QSpinBox* seClaveFinal_ = nullptr;
    QComboBox* cbOrden_ = nullptr;
    TListaConHerramientas* lstEmpleados_ = nullptr;
    QPlainTextEdit* mResultados_ = nullptr;
};
