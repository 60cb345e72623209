#pragma once

#include "attendance/TableroDelDia.h"

#include <QDateTime>
#include <QWidget>
#include <array>
#include <functional>

class ContextoDeVentana;
class QLabel;
class QTabWidget;
class QTimer;
class TListaConHerramientas;

// "Asistencia del Día": the live board of today, how many active employees
// are due on a working day, how many arrived, have not arrived yet and will
// no longer arrive, with a list for the last three; refreshed every minute.
class TfrmAsistenciaDelDia : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIntervalo = 60000;

    explicit TfrmAsistenciaDelDia(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmAsistenciaDelDia() override;

    // The server's now at each refresh; tests set another clock.
    std::function<QDateTime()> ahora;

    // The four counts and the three lists, as of `ahora`.
    void Actualiza();
    void Generales();
    void YaLlegaron();
    void NoHanLlegado();
    void NoLlegaron();
    void TimerTimer() { Actualiza(); }

    const CuentasDelDia& cuentas() const { return cuentas_; }
    QLabel* lblPorAsistir() const { return etiquetas_[0]; }
    QLabel* lblYaLlegaron() const { return etiquetas_[1]; }
    QLabel* lblNoHanLlegado() const { return etiquetas_[2]; }
    QLabel* lblYaNoLlegaron() const { return etiquetas_[3]; }
    QLabel* lblHora() const { return lblHora_; }
    QTabWidget* pcListas() const { return tabs_; }
    TListaConHerramientas* lista(GrupoDelDia g) const { return listas_[static_cast<size_t>(g)]; }
    QTimer* Timer() const { return timer_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    ContextoDeVentana& ctx_;
    QDateTime momento_;
    CuentasDelDia cuentas_;
    std::array<QLabel*, 4> etiquetas_{};
    std::array<TListaConHerramientas*, 3> listas_{};
    QLabel* lblHora_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTimer* timer_ = nullptr;
};
