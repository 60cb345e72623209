#pragma once

#include "db/Consulta.h"
#include "masterdata/Seleccion.h"
#include "ui/ContextoDeVentana.h"

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ContextoDeVentana;
class ModeloConsulta;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class TRejillaDeDatos;

// The values of one catalogue record by column name.
using Registro = QHash<QString, Valor>;

enum class TipoDeCampoDeCatalogo { Texto, Entero, Moneda };

// One edited column: where it is stored and how it is shown.
struct CampoDeCatalogo {
    QString columna;   // "DescripcionDepartamentoCorta"
    QString control;   // "edDescripcionCorta"
    QString etiqueta;  // "Descripción Corta"
    TipoDeCampoDeCatalogo tipo = TipoDeCampoDeCatalogo::Texto;
    // Shown by a control of the member's own window (a check box, a spin
    // box, a text editor), not by one of the skeleton's edits.
    bool controlPropio = false;
};

// What a member's own look-up leaves when the key is not found.
enum class SiNoExiste {
    EtiquetaCero,         // key label "0", fields from the empty record
    VaciaEtiqueta,        // key label and fields empty, the typed key stays
    VaciaEtiquetaYClave,  // also the key edit back to 0
};

// One catalogue: everything that tells it from the others.
struct MiembroDeCatalogo {
    QString ventana;     // "TfrmDepartamentos"
    QString entidad;     // "Departamento": edClaveDepartamento, lblClaveDepartamento
    QString tabla;       // "Departamentos"
    QString columnaClave;
    bool claveCorta = true;  // SMALLINT, else INTEGER
    QString etiquetaClave;   // "Clave Departamento *"
    CampoDeCatalogo descripcion;         // the long description (mandatory)
    std::vector<CampoDeCatalogo> campos;  // every other written column

    MiembroDeSeleccion seleccion = MiembroDeSeleccion::Departamentos;
    QString modoDeSeleccion;    // "ModificarDepartamento"
    QString botonDeSeleccion;   // "sbSeleccionaDepartamentos"
    QString pistaDeSeleccion;   // "Seleccionar un Departamento (Ctrl+B)"

    QString faltaDescripcion;
    QString claveDuplicada;     // ending after "La clave " + key
    QString suprimido;          // suppressed by another means
    QString suprimidoBaja;      // the same when deleting; empty: the same text
    QString prefijoBitacora;    // "Departamentos. "
    QString prefijoBitacoraBaja;  // when deleting; empty: the same
    QString tema;               // help topic

    // F5 Nuevo, F8 Guardar, F12 Suprimir, F4 search, F1 help instead of
    // only Ctrl+B for the search.
    bool teclasDeFuncion = false;
    bool atajoDeSeleccion = true;
    // "Nuevo" puts the focus on the description.
    bool nuevoEnfoca = true;

    // Loads a record by key (true when found).
    std::function<bool(ContextoDeVentana&, int, Registro&)> trae;
    SiNoExiste siNoExiste = SiNoExiste::EtiquetaCero;
};

// The catalogue's logic without a screen: the record in hand, the adding
// flag and the checks and writes of saving and deleting. Larger windows
// hook their own reads and writes into the same transaction.
class NucleoDeCatalogo {
public:
    NucleoDeCatalogo(ContextoDeVentana& ctx, const MiembroDeCatalogo& miembro);
    virtual ~NucleoDeCatalogo() = default;

    const MiembroDeCatalogo& miembro() const { return miembro_; }
    ContextoDeVentana& contexto() const { return ctx_; }

    // The window's fields.
    int claveEditada = 0;     // key edit
    QString claveCargada;     // key label: empty when nothing is loaded
    Registro valores;         // every column of the member but the key
    bool agregando = false;

    void Nuevo();
    int UltimaClave();
    bool Existe(int clave);
    // The member's look-up into the fields; never changes the adding flag.
    bool Trae(int clave);
    // A row with the member's columns (a pick or a list row) into the fields.
    void Entrega(const Fila& fila);
    void btnNuevoClick();
    // True when the record was written.
    bool Guardar();
    bool Suprimir();

    // Hooks for windows with more than the member's columns.
    std::function<void()> alLimpiar;
    std::function<void(Transaccion&, int clave)> escribeDependientes;
    std::function<void(Transaccion&, int clave)> suprimeDependientes;
    // Checks of the member's own: false stops the save or the delete (the
    // hook has said why). The first runs before every other check of a
    // save, the second after the description's; the third after the
    // record is known to exist and before the question.
    std::function<bool()> revisaAntesDeGuardar;
    std::function<bool()> revisaCampos;
    std::function<bool(int clave)> puedeSuprimir;
    // The last check of a save, once the key is known good; then, after a
    // save that was written, what the member clears.
    std::function<bool()> revisaAntesDeEscribir;
    std::function<void()> alGuardar;

private:
    void vaciaValores();
    bool ejecuta(const QString& bitacora, const std::function<void(Transaccion&)>& trabajo);

    ContextoDeVentana& ctx_;
    const MiembroDeCatalogo& miembro_;
};

// The window of a catalogue: toolbar, key and fields, the search button and
// the member's list beside them.
class TfrmCatalogo : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    TfrmCatalogo(ContextoDeVentana& ctx, const MiembroDeCatalogo& miembro, QWidget* padre = nullptr);
    ~TfrmCatalogo() override;

    NucleoDeCatalogo& nucleo() { return *nucleo_; }
    const MiembroDeCatalogo& miembro() const { return miembro_; }

    void Nuevo();
    int UltimaClave();
    bool Existe(int clave);
    virtual void Trae(int clave);
    // What the selection dialog delivers in the member's mode.
    virtual void Entrega(const Fila& fila);
    void btnNuevoClick();
    void btnGuardarClick();
    void btnSuprimirClick();
    void btnAyudaClick();
    void Guardar() { btnGuardarClick(); }
    void Suprimir() { btnSuprimirClick(); }
    // Enter in the key edit.
    void edClaveKeyDown();
    void sbSeleccionaClick();
    // Double-click or Enter on a list row: loaded as a pick.
    void seleccionaDeLista(int fila);
    // Re-reads the list.
    void ActualizaLista();
    // The detail jump of the list windows: loads the record of that key.
    void muestraClave(const QString& clave) override;

    QLineEdit* edClave() const { return edClave_; }
    QLabel* lblClave() const { return lblClave_; }
    QLineEdit* edCampo(const QString& columna) const;
    TRejillaDeDatos* lista() const { return lista_; }

    // "$1,234.50" / "-$1,234.50"
    static QString textoMoneda(const Decimal& d);
    static Decimal leeMoneda(const QString& texto);

protected:
    // Controls to fields and back; subclasses add their own.
    virtual void leeControles();
    virtual void muestra();
    // The panel under the fields, for a subclass's extra controls.
    QVBoxLayout* panelInferior() const { return inferior_; }
    QGridLayout* rejillaDeCampos() const { return campos_; }
    ContextoDeVentana& ctx_;
    QToolButton* sbSelecciona_ = nullptr;

private:
    void construye();
    void atajo(const QKeySequence& tecla, const std::function<void()>& accion);
    void alTerminarSeleccion();

    const MiembroDeCatalogo& miembro_;
    std::unique_ptr<NucleoDeCatalogo> nucleo_;
    QLineEdit* edClave_ = nullptr;
    QLabel* lblClave_ = nullptr;
    std::vector<std::pair<CampoDeCatalogo, QLineEdit*>> edits_;
    QGridLayout* campos_ = nullptr;
    QVBoxLayout* inferior_ = nullptr;
    TRejillaDeDatos* lista_ = nullptr;
    std::unique_ptr<ModeloConsulta> modelo_;
};

// Texts shared by every catalogue.
inline const QString kRegistroAnadido = QStringLiteral("El registro ha sido Añadido");
inline const QString kRegistroModificado = QStringLiteral("El registro ha sido Modificado");
inline const QString kRegistroSuprimido = QStringLiteral("El registro ha sido Suprimido");
inline const QString kSeleccioneModificar = QStringLiteral("Seleccione el Registro que desea Modificar");
inline const QString kSeleccioneSuprimir = QStringLiteral("Seleccione el Registro que desea Suprimir");
inline const QString kSeguroDeSuprimir = QStringLiteral("¿Esta seguro de suprimir este registro?");
inline const QString kErrorAlActualizar = QStringLiteral("Error al actualizar los datos \r\r");
