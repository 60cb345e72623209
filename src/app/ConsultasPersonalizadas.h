#pragma once

#include "db/Conexion.h"
#include "reports/Plantilla.h"

#include <QString>
#include <QWidget>
#include <memory>

class ContextoDeVentana;
class ModeloConsulta;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ResaltadorSql;
class TRejillaDeDatos;

// ---------------------------------------------------------------------------
// Free queries written by the user. They may only read: the text checks,
// the statement's own type as the server prepares it, and a read-only
// transaction of their own.

inline const QString kEscribaComandoValido =
    QStringLiteral("Escriba un comando SQL válido. Ejemplo: Select * From Empleados");
inline const QString kComandoNoPermitido = QStringLiteral("Este comando no esta permitido");
inline const QString kSinResultados = QStringLiteral("Su consulta no tiene resultados");
inline const QString kErrorEnConsulta = QStringLiteral("Error al actualizar los datos \r\r");
inline const QString kEstructuraSinDiccionario = QStringLiteral("Error: ¡El diccionario ha sido suprimido!");

// The text with its comments blanked out (string literals kept).
QString QuitaComentarios(const QString& sql);

// The checks on the text alone: the refusal to show, or empty.
QString RevisaTextoDeConsulta(const QString& sql);

// The outcome of running a user's query: the open result, or the message
// that was (or is to be) shown and whether it is an error box.
struct ResultadoDeConsulta {
    std::unique_ptr<ModeloConsulta> modelo;  // null when refused, failed or empty
    QString mensaje;
    bool error = false;
};

// Every check, then the query in a read-only transaction with every row read.
ResultadoDeConsulta EjecutaConsultaPersonalizada(const Conexion& cx, const QString& sql);

// Max(ClaveConsulta) + 1; 1 on an empty table.
int UltimaClaveDeConsulta(const Conexion& cx);

struct ConsultaGuardada {
    int clave = 0;
    QString descripcion;
    QString sql;
};
// The stored query, or clave 0 when there is none.
ConsultaGuardada LeeConsulta(const Conexion& cx, int clave);

// The layout "Diseñar" starts from when the query has no stored template:
// the result's table under a page header with the company, the date and
// time and the query's description (`DescripcionConsulta`), page numbers at
// the foot.
Plantilla PlantillaDeConsulta(const TRejillaDeDatos& vista, const QString& descripcion);

// ---------------------------------------------------------------------------

class TfrmConsultasPersonalizadas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmConsultasPersonalizadas(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmConsultasPersonalizadas() override;

    QLineEdit* edDescripcionConsulta() const { return descripcion_; }
    QPlainTextEdit* mmSQL() const { return editor_; }
    QTreeWidget* tvEstructura() const { return arbol_; }
    TRejillaDeDatos* rejilla() const { return rejilla_; }
    QWidget* panelIzquierdo() const { return panel_; }
    ResaltadorSql* resaltador() const { return resaltador_; }
    int numero() const { return numero_; }
    bool agregando() const { return agregando_; }
    // The last run's result, every row read; null before a run or after a refusal.
    const ModeloConsulta* resultado() const { return resultado_.get(); }

    void TraeEstructura();
    int UltimaClave();
    void TraeConsulta(int clave);
    void Nuevo();
    void Guardar();
    void Suprimir();
    void Ejecutar();
    // Inserts the chosen tree node into the editor, as the button does.
    void InsertaNodo(QTreeWidgetItem* nodo);
    void SeleccionaConsultas();

    void Exporta(const QString& tipo);  // "Excel", "HTML", "XML", "TXT"
    void Imprimir();
    void Disenar();
    void Original();

    bool abreArchivo(const QString& archivo);
    bool guardaArchivo(const QString& archivo);

private:
    void limpia();
    void menuDelEditor(const QPoint& p);

    ContextoDeVentana& ctx_;
    QLineEdit* descripcion_;
    QPlainTextEdit* editor_;
    ResaltadorSql* resaltador_;
    QTreeWidget* arbol_;
    TRejillaDeDatos* rejilla_;
    QWidget* panel_;
    QToolButton* selecciona_;
    std::unique_ptr<ModeloConsulta> resultado_;
    int numero_ = 0;
    bool agregando_ = false;
};
