#pragma once

#include "db/Valor.h"
#include "ui/ContextoDeVentana.h"

#include <QDialog>
#include <QTime>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

inline const QString kDatosActualizados = QStringLiteral("Los datos han sido actualizados");

// The missing-data text of the configuration, or empty when the company
// name is there (a blank RFC or CURP alone does not stop a save).
QString faltanDatosDeEmpresa(const QString& razonSocial, const QString& rfc, const QString& curp);

// "Configuración General": the single `Empresa` row.
class TfrmConfiguracion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfiguracion(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void TraeEmpresa();
    bool Guardar();
    // Ctrl+Alt+A: shows or hides the special tab.
    void alternaConfiguracionEspecial();
    bool especialVisible() const;

    QTabWidget* paginas() const { return paginas_; }
    QLineEdit* campo(const QString& columna) const { return textos_.at(columna); }
    QSpinBox* numero(const QString& columna) const { return numeros_.at(columna); }
    QCheckBox* cbControlDeRetardos() const { return controlDeRetardos_; }
    QCheckBox* cbBitacora() const { return bitacora_; }
    QComboBox* cbPeriodo() const { return periodo_; }
    QComboBox* cbTipoNomina() const { return tipoNomina_; }
    QLabel* lblEmpleados() const { return empleados_; }
    QLabel* lblEstado() const { return estado_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ContextoDeVentana& ctx_;
    QTabWidget* paginas_;
    QWidget* especial_;
    std::map<QString, QLineEdit*> textos_;
    std::map<QString, QSpinBox*> numeros_;
    QDateEdit* inicio_;
    QLabel* empleados_;
    QLabel* encabezado_;
    QLabel* estado_;
    int claveEstado_ = 0;
    QCheckBox* controlDeRetardos_;
    QCheckBox* bitacora_;
    QComboBox* periodo_;
    QComboBox* tipoNomina_;
    QLineEdit* ticket_;
    // Never shown: written back as they were loaded.
    int entradaSalidaManual_ = 0;
    int estanciaMinima_ = 5;
    int minutosRetardo_ = 10;
    QTime entradaComida_;
    QTime salidaComida_;
    bool cargada_ = false;
};
