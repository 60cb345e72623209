#pragma once

#include "db/Valor.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class Conexion;
class ModeloConsulta;
class QAction;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class TRejillaDeDatos;
class TVMDiccionario;

// The skeleton of every report window: a parameter panel, "Ejecutar
// Consulta", a read-only grid, the print button with "Imprimir", "Diseñar"
// and "Original" (the last two only for level 1), and the exports.
class TVentanaDeReporte : public QWidget {
    Q_OBJECT
public:
    TVentanaDeReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& titulo,
                      QHash<QString, QString> usuario, QWidget* padre = nullptr);
    ~TVentanaDeReporte() override;

    int clave() const { return clave_; }
    const Plantilla& plantilla() const { return plantilla_; }
    TRejillaDeDatos* rejilla() const { return rejilla_; }
    QPushButton* bbBuscar() const { return buscar_; }
    QToolButton* btnImprimir() const { return imprimir_; }
    QAction* mnuImprimir() const { return mnuImprimir_; }
    QAction* mnuDisenarReporte() const { return mnuDisenar_; }
    QAction* mnuReporteOriginal() const { return mnuOriginal_; }
    // "Archivo": hidden unless a window offers it; enabled only for level 1.
    QAction* mnuArchivo() const { return mnuArchivo_; }
    // The last report prepared for the preview (tests read its pages).
    const ReportePreparado& ultimoReporte() const { return ultimo_; }

    virtual void Ejecutar() = 0;
    void Imprimir();
    void Disenar();
    void Original();
    void ExportarExcel();

    // The window's result set as frxDBDataset, every row read.
    DatosDeReporte datosActuales() const;
    // What the template in use prints and designs on: the result set, or a
    // window's own summary of it for a template that accumulates rows.
    virtual DatosDeReporte datosDeImpresion() const { return datosActuales(); }

    // Titles and formats of the grid come from this dictionary when given.
    void usaDiccionario(const TVMDiccionario* d) { diccionario_ = d; }

    // Replaces the modal designer (tests): edits the template, returns when closed.
    using Disenador = DisenadorDePlantillas;
    static void fijaDisenador(Disenador d) { fijaDisenadorDePlantillas(std::move(d)); }

    // The sort and column dialogs live with the selection dialogs; their
    // folder hands them in. The sort dialog gives an order clause made of
    // select-list positions, or nothing when cancelled.
    using DialogoDeOrden = std::function<std::optional<QString>(TRejillaDeDatos&, QWidget*)>;
    using DialogoDeColumnas = std::function<void(TRejillaDeDatos&, QWidget*)>;
    static void fijaDialogos(DialogoDeOrden orden, DialogoDeColumnas columnas);
    static const DialogoDeOrden& dialogoDeOrden();
    static const DialogoDeColumnas& dialogoDeColumnas();

protected:
    virtual Plantilla plantillaIncorporada() const = 0;
    QHBoxLayout* panelDeParametros() const { return parametros_; }
    void abreConsulta(const QString& sql, const std::vector<std::pair<QString, Valor>>& parametros);
    // Windows with several templates print the one of the chosen key.
    void cambiaClave(int clave);
    // frxUserDataSet of this window (extra fields such as the period).
    QHash<QString, QString>& datosDeUsuarioDeVentana() { return usuario_; }
    const Conexion& cx_;
    QString titulo_;

private:
    void cargaGuardada();
    const TVMDiccionario* diccionario_ = nullptr;
    int nivel_;
    int clave_;
    QHash<QString, QString> usuario_;
    Plantilla plantilla_;
    ReportePreparado ultimo_;
    std::unique_ptr<ModeloConsulta> modelo_;
    TRejillaDeDatos* rejilla_;
    QHBoxLayout* parametros_;
    QPushButton* buscar_;
    QToolButton* imprimir_;
    QAction* mnuImprimir_;
    QAction* mnuDisenar_;
    QAction* mnuOriginal_;
    QAction* mnuArchivo_;
};

