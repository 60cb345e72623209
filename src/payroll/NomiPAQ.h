#pragma once

#include "payroll/InterfazContPAQ.h"

#include <functional>

// "NomiPAQ": the export side of the CONTPAQi Nóminas window, and the import
// of NomiPAQ's employees and catalogues from its Paradox table files.
class TfrmNomiPAQ : public TfrmInterfazContPAQ {
    Q_OBJECT
public:
    explicit TfrmNomiPAQ(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmNomiPAQ() override;

    // Asks for the table file and opens it into its grid; a cancelled
    // dialog leaves the table closed and the label empty.
    bool AbreTabla(TipoDeImportacion tipo);
    // Walks the open table; nothing happens while none is open.
    bool Importa(TipoDeImportacion tipo);

    // The file dialog (tests answer it).
    std::function<QString(const QString& nombre, const QString& filtro)> pideArchivo;

    const TablaParadox& tabla(TipoDeImportacion tipo) const { return tablas_[int(tipo)]; }

private:
    TablaParadox tablas_[4];
};
