#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QChart;
class QChartView;

// A bar chart of one series: one bar per label, no legend. The statistics
// windows show their periods with it.
class GraficaDeBarras : public QWidget {
    Q_OBJECT
public:
    explicit GraficaDeBarras(QWidget* padre = nullptr);

    void pon(const QStringList& etiquetas, const std::vector<double>& valores);
    void limpia();

    const QStringList& etiquetas() const { return etiquetas_; }
    const std::vector<double>& valores() const { return valores_; }
    QChart* chart() const { return chart_; }
    QChartView* vista() const { return vista_; }

private:
    QChart* chart_;
    QChartView* vista_;
    QStringList etiquetas_;
    std::vector<double> valores_;
};
