/*
 * Shows one series of labelled bars in a chart that fills the widget. pon clears and rebuilds the
 * series and axes on every call, so each call replaces the data shown before.
 */
#include "ui/GraficaDeBarras.h"

#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>

// The chart is created without a parent, and handing it to QChartView gives the view ownership.
GraficaDeBarras::GraficaDeBarras(QWidget* padre) : QWidget(padre), chart_(new QChart), vista_(new QChartView(chart_, this))
{
    chart_->legend()->hide();
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->setBackgroundRoundness(0);
    vista_->setRenderHint(QPainter::Antialiasing);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(vista_);
    setMinimumHeight(180);
}

void GraficaDeBarras::limpia()
{
    chart_->removeAllSeries();
    for (QAbstractAxis* eje : chart_->axes())
        chart_->removeAxis(eje);
    etiquetas_.clear();
    valores_.clear();
}

void GraficaDeBarras::pon(const QStringList& etiquetas, const std::vector<double>& valores)
{
    limpia();
    etiquetas_ = etiquetas;
    valores_ = valores;
    auto* conjunto = new QBarSet(QString());
    conjunto->setColor(QColor(0x3a, 0x6e, 0xa5));
    double maximo = 0;
    double minimo = 0;
    // The maximum and minimum start at 0, so the value axis always includes zero.
    for (double v : valores) {
        *conjunto << v;
        maximo = std::max(maximo, v);
        minimo = std::min(minimo, v);
    }
    auto* serie = new QBarSeries;
    serie->append(conjunto);
    chart_->addSeries(serie);
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(etiquetas);
    auto* ejeY = new QValueAxis;
    // Negative bars (more justified incidents than absences) go below zero.
    ejeY->setRange(minimo < 0 ? minimo * 1.1 : 0, maximo > 0 ? maximo * 1.1 : 1);
    // Values -3 and 10 set a range of -3.3 to 11, which this step widens to round tick values.
    // With no positive value the top stays at 1, so an empty or all-zero chart still has a span.
    ejeY->applyNiceNumbers();
    ejeY->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(ejeX, Qt::AlignBottom);
    chart_->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
}
