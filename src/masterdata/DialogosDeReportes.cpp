/*
 * Gives report windows their sort and column dialogs. The first callback runs the sort dialog
 * modally and returns its clause text, or nothing when it is cancelled. The second only shows the
 * column dialog over the same grid.
 */
#include "masterdata/DialogosDeReportes.h"

#include "ui/Ordenar.h"
#include "masterdata/SeleccionarColumnas.h"
#include "reports/VentanaDeReporte.h"

void registraDialogosDeReportes()
{
    TVentanaDeReporte::fijaDialogos(
        [](TRejillaDeDatos& rejilla, QWidget* padre) -> std::optional<QString> {
            TfrmOrdenarEx dlg(rejilla, padre);
            if (dlg.exec() != QDialog::Accepted)
                return std::nullopt;
            return dlg.clausula().texto();
        },
        [](TRejillaDeDatos& rejilla, QWidget* padre) {
            TfrmSeleccionarColumnas dlg(rejilla, padre);
            dlg.exec();
        });
}
