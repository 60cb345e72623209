#pragma once

#include "attendance/Reproceso.h"
#include "ui/ContextoDeVentana.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TListaConHerramientas;

// "Reprocesos": the engine's reprocessing for a queried group of employees
// over a period, one employee after the other with a progress bar, and the
// repair of the incident register.
class TfrmGenerarCalendarios : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    explicit TfrmGenerarCalendarios(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmGenerarCalendarios() override;

    void bbBuscarClick();
    // Checks, asks, runs every listed employee and says "Fin".
    void btnGuardarClick();
    void Guardar() { btnGuardarClick(); }
    void btnAyudaClick();
    // `chelvo-admin captura --clave`: "desplazados" lists the employees with
    // shifted days; anything else lists every employee.
    void muestraClave(const QString& clave) override;

    // The choice shown as selected.
    TipoDeReproceso tipo() const;
    void setTipo(TipoDeReproceso t);
    const ResultadoDeReproceso& ultimoResultado() const { return resultado_; }
    // Called after each employee; tests press "Cancelar" through it.
    std::function<void(int hechos)> alAvanzar;

    QLineEdit* edNombre() const { return edNombre_; }
    QSpinBox* seClaveInicial() const { return seClaveInicial_; }
    QSpinBox* seClaveFinal() const { return seClaveFinal_; }
    QComboBox* cbOrden() const { return cbOrden_; }
    QCheckBox* cbDesplazados() const { return cbDesplazados_; }
    QComboBox* cbTipo() const { return cbTipo_; }
    QGroupBox* gbPeriodo() const { return gbPeriodo_; }
    QGroupBox* gbCalendario() const { return gbCalendario_; }
    QDateEdit* dtDel() const { return dtDel_; }
    QDateEdit* dtAl() const { return dtAl_; }
    QSpinBox* seDia() const { return seDia_; }
    QSpinBox* seSemana() const { return seSemana_; }
    TListaConHerramientas* lista() const { return lista_; }

private:
    void alCambiarTipo();

    ContextoDeVentana& ctx_;
    ResultadoDeReproceso resultado_;
    QLineEdit* edNombre_ = nullptr;
    QSpinBox* seClaveInicial_ = nullptr;
    QSpinBox* seClaveFinal_ = nullptr;
    QComboBox* cbOrden_ = nullptr;
    QCheckBox* cbDesplazados_ = nullptr;
    QComboBox* cbTipo_ = nullptr;
    QGroupBox* gbPeriodo_ = nullptr;
    QGroupBox* gbCalendario_ = nullptr;
    QDateEdit* dtDel_ = nullptr;
    QDateEdit* dtAl_ = nullptr;
    QSpinBox* seDia_ = nullptr;
    QSpinBox* seSemana_ = nullptr;
    TListaConHerramientas* lista_ = nullptr;
};
