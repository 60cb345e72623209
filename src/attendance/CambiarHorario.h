#pragma once

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QSpinBox;

// "Cambiar Horario": one day's entry, working time, lunch start and lunch
// length, for the attendance card. Nothing is stored here; the card takes
// the answer and saves it with the day.
class TfrmCambiarHorario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCambiarHorario(QWidget* padre = nullptr);

    // The day as the card shows it; `minutosParaComida` < 1 means no lunch.
    void muestra(const QDateTime& entrada, const QDateTime& entradaComida, const QDateTime& salida,
                 const QDateTime& salidaComida, int minutosPorTrabajar, int minutosParaComida);

    // Recomputes the exit and lunch end labels.
    void seHorasLaborChange();
    // "Aceptar".
    void btnProcesarClick();

    // The answer, valid after "Aceptar".
    QDateTime entrada() const;
    QDateTime salida() const;
    QDateTime entradaComida() const;
    QDateTime salidaComida() const;  // the empty instant without lunch
    int minutosPorTrabajar() const;
    int minutosParaComida() const;

    QLabel* lblFecha() const { return lblFecha_; }
    QDateTimeEdit* dtEntrada() const { return dtEntrada_; }
    QSpinBox* seHorasLabor() const { return seHorasLabor_; }
    QSpinBox* seMinutosLabor() const { return seMinutosLabor_; }
    QDateTimeEdit* dtEntradaComida() const { return dtEntradaComida_; }
    QSpinBox* seHorasComida() const { return seHorasComida_; }
    QSpinBox* seMinutosComida() const { return seMinutosComida_; }
    QLabel* lblSalida() const { return lblSalida_; }
    QLabel* lblSalidaComida() const { return lblSalidaComida_; }

private:
    QLabel* lblFecha_ = nullptr;
    QDateTimeEdit* dtEntrada_ = nullptr;
    QSpinBox* seHorasLabor_ = nullptr;
    QSpinBox* seMinutosLabor_ = nullptr;
    QDateTimeEdit* dtEntradaComida_ = nullptr;
    QSpinBox* seHorasComida_ = nullptr;
    QSpinBox* seMinutosComida_ = nullptr;
    QLabel* lblSalida_ = nullptr;
    QLabel* lblSalidaComida_ = nullptr;
};

// "dddd dd de mmmm de yyyy" and "ddd dd mmm hh:nn", in Spanish.
QString EncabezadoDeCambio(const QDate& fecha);
QString HoraDeCambio(const QDateTime& hora);
