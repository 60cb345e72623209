/*
 * A dialog for editing one day's schedule for the attendance card. The entry time, working time,
 * lunch start and lunch length are entered, and the exit and lunch end are derived from them.
 * muestra loads the day with signals blocked and then recomputes once. Every later edit of a spin
 * box or time editor calls seHorasLaborChange, which redraws the two derived labels. The getters
 * build the answer from the current widget values, giving the empty instant for the lunch fields
 * when lunch is under one minute. The file also holds two Spanish date formatters that use the day
 * and month tables.
 */
#include "attendance/CambiarHorario.h"

#include "db/Valor.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The day tables are indexed by QDate::dayOfWeek() minus 1, where 1 is Monday and 7 is Sunday. The
// month tables are indexed by month() minus 1.
const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const kDiasCortos[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kMeses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                              "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMesesCortos[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// A named spin box that starts at 0; it is used with 23 for hours and 59 for minutes.
QSpinBox* spin(QWidget* padre, const char* nombre, int maximo)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(0, maximo);
    return s;
}

// The UTC spec means that adding seconds for the exit applies no local time-zone shift. Only hours
// and minutes are shown.
QDateTimeEdit* hora(QWidget* padre, const char* nombre)
{
    auto* d = new QDateTimeEdit(padre);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setTimeSpec(Qt::UTC);
    d->setDisplayFormat(QStringLiteral("HH:mm"));
    return d;
}

} // namespace

// The full weekday, the two-digit day, the full month and the year. A day of 5 becomes "05"
// through the width-2, zero-padded arg.
QString EncabezadoDeCambio(const QDate& f)
{
    return QStringLiteral("%1 %2 de %3 de %4")
        .arg(QString::fromUtf8(kDias[f.dayOfWeek() - 1]))
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(kMeses[f.month() - 1]))
        .arg(f.year());
}

// The short weekday, the two-digit day, the short month and HH:mm, as used by the exit and
// lunch-end labels.
QString HoraDeCambio(const QDateTime& h)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromUtf8(kDiasCortos[h.date().dayOfWeek() - 1]))
        .arg(h.date().day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(kMesesCortos[h.date().month() - 1]))
        .arg(h.toString(QStringLiteral("HH:mm")));
}

TfrmCambiarHorario::TfrmCambiarHorario(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("TfrmCambiarHorario"));
    setWindowTitle(QStringLiteral("Cambiar Horario"));
    auto* capa = new QVBoxLayout(this);
    lblFecha_ = new QLabel(this);
    lblFecha_->setObjectName(QStringLiteral("lblFecha"));
    QFont f = lblFecha_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblFecha_->setFont(f);
    capa->addWidget(lblFecha_);

    auto* forma = new QFormLayout;
    dtEntrada_ = hora(this, "dtEntrada");
    forma->addRow(QStringLiteral("Entrada"), dtEntrada_);
    seHorasLabor_ = spin(this, "seHorasLabor", 23);
    seMinutosLabor_ = spin(this, "seMinutosLabor", 59);
    auto* labor = new QHBoxLayout;
    labor->addWidget(seHorasLabor_);
    labor->addWidget(new QLabel(QStringLiteral("horas"), this));
    labor->addWidget(seMinutosLabor_);
    labor->addWidget(new QLabel(QStringLiteral("minutos"), this));
    labor->addStretch();
    forma->addRow(QStringLiteral("Tiempo de labor"), labor);
    lblSalida_ = new QLabel(this);
    lblSalida_->setObjectName(QStringLiteral("lblSalida"));
    lblSalida_->setFrameShape(QFrame::StyledPanel);
    forma->addRow(QStringLiteral("Salida"), lblSalida_);
    dtEntradaComida_ = hora(this, "dtEntradaComida");
    forma->addRow(QStringLiteral("Inicio de comida"), dtEntradaComida_);
    seHorasComida_ = spin(this, "seHorasComida", 23);
    seMinutosComida_ = spin(this, "seMinutosComida", 59);
    auto* comida = new QHBoxLayout;
    comida->addWidget(seHorasComida_);
    comida->addWidget(new QLabel(QStringLiteral("horas"), this));
    comida->addWidget(seMinutosComida_);
    comida->addWidget(new QLabel(QStringLiteral("minutos"), this));
    comida->addStretch();
    forma->addRow(QStringLiteral("Tiempo de comida"), comida);
    lblSalidaComida_ = new QLabel(this);
    lblSalidaComida_->setObjectName(QStringLiteral("lblSalidaComida"));
    lblSalidaComida_->setFrameShape(QFrame::StyledPanel);
    forma->addRow(QStringLiteral("Fin de comida"), lblSalidaComida_);
    capa->addLayout(forma);

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("btnProcesar"));
    auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(aceptar, &QPushButton::clicked, this, &TfrmCambiarHorario::btnProcesarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    capa->addWidget(botones);

    // Each of the six inputs redraws the derived labels, so they always follow the current entry,
    // working time and lunch.
    for (QSpinBox* s : {seHorasLabor_, seMinutosLabor_, seHorasComida_, seMinutosComida_})
        connect(s, &QSpinBox::valueChanged, this, &TfrmCambiarHorario::seHorasLaborChange);
    for (QDateTimeEdit* d : {dtEntrada_, dtEntradaComida_})
        connect(d, &QDateTimeEdit::dateTimeChanged, this, &TfrmCambiarHorario::seHorasLaborChange);
}

// The stored exit and lunch end are ignored. They are always recomputed from the entry and the
// durations.
void TfrmCambiarHorario::muestra(const QDateTime& entrada, const QDateTime& entradaComida, const QDateTime& salida,
                                 const QDateTime& salidaComida, int minutosPorTrabajar, int minutosParaComida)
{
    Q_UNUSED(salida);
    Q_UNUSED(salidaComida);
    // The blockers keep each setter from redrawing the labels while the other fields still hold
    // old values. They are released at the end of the scope, after the single explicit recompute.
    const QSignalBlocker b1(dtEntrada_), b2(dtEntradaComida_), b3(seHorasLabor_), b4(seMinutosLabor_),
        b5(seHorasComida_), b6(seMinutosComida_);
    lblFecha_->setText(EncabezadoDeCambio(entrada.date()));
    dtEntrada_->setDateTime(entrada);
    // Without lunch the lunch start has no date of its own: the entry's.
    dtEntradaComida_->setDateTime(minutosParaComida >= 1 && !esInstanteVacio(entradaComida) ? entradaComida : entrada);
    // Negative minutes are clamped to 0 before they are split, so 510 gives 8 hours and 30
    // minutes, and -5 gives 0 and 0.
    const int mpt = std::max(minutosPorTrabajar, 0), mpc = std::max(minutosParaComida, 0);
    seHorasLabor_->setValue(mpt / 60);
    seMinutosLabor_->setValue(mpt % 60);
    seHorasComida_->setValue(mpc / 60);
    seMinutosComida_->setValue(mpc % 60);
    seHorasLaborChange();
}

// Hours times 60 plus minutes, so 1 hour and 45 minutes reads back as 105.
int TfrmCambiarHorario::minutosPorTrabajar() const { return seHorasLabor_->value() * 60 + seMinutosLabor_->value(); }
int TfrmCambiarHorario::minutosParaComida() const { return seHorasComida_->value() * 60 + seMinutosComida_->value(); }
QDateTime TfrmCambiarHorario::entrada() const { return dtEntrada_->dateTime(); }
// The exit is the entry plus the working minutes in seconds. The multiplication is done in 64 bits
// to match addSecs.
QDateTime TfrmCambiarHorario::salida() const { return entrada().addSecs(60LL * minutosPorTrabajar()); }

// With lunch under one minute, the lunch start is the empty instant, whatever the editor shows.
QDateTime TfrmCambiarHorario::entradaComida() const
{
    return minutosParaComida() >= 1 ? dtEntradaComida_->dateTime() : instanteVacio();
}

// The lunch end is the lunch start plus the lunch minutes, for example a start at 14:00 plus 45
// minutes gives 14:45. With no lunch it is the empty instant.
QDateTime TfrmCambiarHorario::salidaComida() const
{
    return minutosParaComida() >= 1 ? dtEntradaComida_->dateTime().addSecs(60LL * minutosParaComida())
                                    : instanteVacio();
}

// With no lunch the lunch-end label is cleared rather than left showing the last value.
void TfrmCambiarHorario::seHorasLaborChange()
{
    lblSalida_->setText(HoraDeCambio(salida()));
    lblSalidaComida_->setText(minutosParaComida() >= 1 ? HoraDeCambio(salidaComida()) : QString());
}

// Accepting stores nothing; the caller reads the getters after exec returns Accepted.
void TfrmCambiarHorario::btnProcesarClick()
{
    accept();
}
