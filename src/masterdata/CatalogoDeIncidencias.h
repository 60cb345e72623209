#pragma once

#include "masterdata/Catalogo.h"

#include <array>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

// The incident catalogue: key and descriptions as every catalogue, what the
// incident does to a day and to pay, its limits and allowed weekdays and up
// to five SQL rules, each on its own tab.
const MiembroDeCatalogo& miembroCatalogoDeIncidencias();

inline const QString kFxrReservada =
    QStringLiteral("La descripción corta FXR esta reservada para la falta automática por retardos acumulados");
inline const QString kDebeAfectarEvento = QStringLiteral("La Incidencia debe afectar un evento (entrar tarde o salir temprano)");
inline const QString kIncidenciaEnUso = QStringLiteral("¡ La Incidencia esta en uso y no puede suprimirse !");
inline const QString kIncidenciaSuprimida = QStringLiteral("La Incidencia ha sido suprimida por otro medio");
inline const QString kEstaClaveNoRegistrada = QStringLiteral("Esta clave no ha sido registrada");

// "La clave de la Incidencia 7 no ha sido registrada"
QString MensajeClaveDeIncidenciaNoRegistrada(int clave);

class TfrmCatalogoDeIncidencias : public TfrmCatalogo {
    Q_OBJECT
public:
    static constexpr int kMaximoDeLimite = 365;

    explicit TfrmCatalogoDeIncidencias(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void TraeIncidencia(int clave);
    void Trae(int clave) override { TraeIncidencia(clave); }
    void Entrega(const Fila& fila) override;

    // The interlocks, as a click on each box leaves them.
    void cbAfectarDiaClick();
    void cbSancionClick();
    void cbEsFaltaClick();

    QTabWidget* pcIncidencias() const { return tabs_; }
    QLineEdit* edDescripcionIncidencia() const;
    QLineEdit* edDescripcionCorta() const;
    QCheckBox* cbSancion() const { return cbSancion_; }
    QCheckBox* cbAfectarDia() const { return cbAfectarDia_; }
    QCheckBox* cbEntrarTarde() const { return cbEntrarTarde_; }
    QCheckBox* cbSalirTemprano() const { return cbSalirTemprano_; }
    QCheckBox* cbConGoceDeSueldo() const { return cbConGoceDeSueldo_; }
    QCheckBox* cbEsFalta() const { return cbEsFalta_; }
    // MaxAnual, MaxMensual, MaxQuincenal, MaxSemanal, MaxConsecutivos.
    QSpinBox* seMaximo(int i) const { return maximos_[static_cast<size_t>(i)]; }
    // Monday (0) to Sunday (6).
    QListWidget* cbDiasPermitidos() const { return dias_; }
    // Rule 1 to 5.
    QPlainTextEdit* edSQLRegla(int n) const { return reglas_[static_cast<size_t>(n - 1)]; }

protected:
    void leeControles() override;
    void muestra() override;

private:
    void construyePestanas();
    // What Nuevo resets, over the limits, flags and rules it keeps.
    void limpia();
    // "Se aplica al Día" checked or not, with what follows from it.
    void ponAfectarDia(bool marcado);

    QTabWidget* tabs_ = nullptr;
    QCheckBox* cbSancion_ = nullptr;
    QCheckBox* cbAfectarDia_ = nullptr;
    QCheckBox* cbEntrarTarde_ = nullptr;
    QCheckBox* cbSalirTemprano_ = nullptr;
    QCheckBox* cbConGoceDeSueldo_ = nullptr;
    QCheckBox* cbEsFalta_ = nullptr;
    std::array<QSpinBox*, 5> maximos_{};
    QListWidget* dias_ = nullptr;
    std::array<QPlainTextEdit*, 5> reglas_{};
};
