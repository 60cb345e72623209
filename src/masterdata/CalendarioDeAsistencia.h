#pragma once

#include "masterdata/Catalogo.h"
#include "masterdata/ModeloDeCalendario.h"

class QCheckBox;
class QSpinBox;
class QSplitter;
class QTimeEdit;
class TRejillaDeCalendario;

// The attendance-calendar catalogue: key and description as every catalogue,
// the general controls and the day grid under them.
const MiembroDeCatalogo& miembroCalendarioDeAsistencia();

inline const QString kFaltaDescripcionCalendario = QStringLiteral("Falta la descripción");
inline const QString kCalendarioSuprimido = QStringLiteral("El Calendario de Asistencia ha sido suprimido por otro medio");
inline const QString kAplicarCambiosAEmpleados = QStringLiteral("Aplicar los cambios a todos los empleados");

// "La clave 5 no ha sido registrada"
QString MensajeCalendarioNoRegistrado(int clave);
// "Error: La clave 5 no tiene días asignados"
QString MensajeCalendarioSinDias(int clave);

class TfrmCalendarioDeAsistencia : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TfrmCalendarioDeAsistencia(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void Nuevo();
    void btnNuevoClick();
    void TraeCalendario(int clave);
    void Trae(int clave) override { TraeCalendario(clave); }
    void Entrega(const Fila& fila) override;
    bool ExisteClaveCalendario(int clave) { return Existe(clave); }

    // "Núm. Días" changed by the person: the day-count rule.
    void seNumDiasChange(int n);

    TRejillaDeCalendario* sgCalendario() const { return grid_; }
    ModeloDeCalendario& modelo();
    QSpinBox* seNumDias() const { return seNumDias_; }
    QTimeEdit* dtEntradaGeneral() const { return dtEntradaGeneral_; }
    QTimeEdit* dtEntradaComida() const { return dtEntradaComida_; }
    QSpinBox* seHorasLabor() const { return seHorasLabor_; }
    QSpinBox* seMinutosLabor() const { return seMinutosLabor_; }
    QSpinBox* seHorasComida() const { return seHorasComida_; }
    QSpinBox* seMinutosComida() const { return seMinutosComida_; }
    QCheckBox* cbAplicarCambiosAEmpleados() const { return cbAplicar_; }
    QLineEdit* edDescripcionCalendario() const;

protected:
    void leeControles() override;
    void showEvent(QShowEvent* e) override;

private:
    void construyePanel();
    // The general controls from the model, without signalling a change.
    void muestraGenerales();
    void limpia();
    void reancla(Transaccion& tr, int clave);

    TRejillaDeCalendario* grid_ = nullptr;
    QSpinBox* seNumDias_ = nullptr;
    QTimeEdit* dtEntradaGeneral_ = nullptr;
    QTimeEdit* dtEntradaComida_ = nullptr;
    QSpinBox* seHorasLabor_ = nullptr;
    QSpinBox* seMinutosLabor_ = nullptr;
    QSpinBox* seHorasComida_ = nullptr;
    QSpinBox* seMinutosComida_ = nullptr;
    QCheckBox* cbAplicar_ = nullptr;
    GeneralesDeCalendario iniciales_;
    QSplitter* divisor_ = nullptr;
    int anchoDeRejilla_ = 0;
};
