#include "payroll/ImportacionNOI.h"

namespace {

QString texto(const FuenteDeNomina& f, const char* nombre)
{
    return CampoTexto(f, QString::fromLatin1(nombre));
}

} // namespace

RegistroDeNomina RegistroNOI(TablaNOI tabla, const FuenteDeNomina& f)
{
    const int clave = CampoEntero(f, QStringLiteral("CLAVE"));
    switch (tabla) {
    case TablaNOI::Empleados:
        return {QStringLiteral("Empleados"),
                QStringLiteral("ClaveEmpleado"),
                {{QStringLiteral("ClaveEmpleado"), clave},
                 {QStringLiteral("Referencia"), texto(f, "CLAVE")},
                 {QStringLiteral("FechaAlta"), CampoFecha(f, QStringLiteral("FECH_ALTA"))},
                 {QStringLiteral("ClaveDepartamento"), CampoEntero(f, QStringLiteral("DEPTO"))},
                 {QStringLiteral("ClavePuesto"), CampoEntero(f, QStringLiteral("PUESTO"))},
                 {QStringLiteral("RFC"), texto(f, "R_F_C_")},
                 {QStringLiteral("CURP"), texto(f, "CURP")},
                 {QStringLiteral("SeguroSocial"), texto(f, "IMSS")},
                 {QStringLiteral("Nombre"), texto(f, "NOMBRE")},
                 {QStringLiteral("ApellidoPaterno"), texto(f, "AP_PAT_")},
                 {QStringLiteral("ApellidoMaterno"), texto(f, "AP_MAT_")},
                 {QStringLiteral("Sexo"), texto(f, "SEXO")},
                 {QStringLiteral("Calle"), texto(f, "CALLE")},
                 {QStringLiteral("Colonia"), texto(f, "COLONIA")},
                 {QStringLiteral("Municipio"), texto(f, "CD_POBLAC")},
                 {QStringLiteral("Localidad"), texto(f, "LOCALI_NOM")},
                 {QStringLiteral("CP"), texto(f, "COD_POST")},
                 {QStringLiteral("TelefonoCasa"), texto(f, "TELEFONO")},
                 {QStringLiteral("TelefonoTrabajo"), texto(f, "TELEFONO2")},
                 {QStringLiteral("EMail"), texto(f, "EMAIL")}}};
    case TablaNOI::Departamentos:
        return {QStringLiteral("Departamentos"),
                QStringLiteral("ClaveDepartamento"),
                {{QStringLiteral("ClaveDepartamento"), clave},
                 {QStringLiteral("DescripcionDepartamento"), texto(f, "NOMBRE")},
                 {QStringLiteral("CuentaContable"), texto(f, "CUENTA_COI")}}};
    case TablaNOI::Puestos:
        return {QStringLiteral("Puestos"),
                QStringLiteral("ClavePuesto"),
                {{QStringLiteral("ClavePuesto"), clave}, {QStringLiteral("DescripcionPuesto"), texto(f, "NOMBRE")}}};
    }
    return {};
}

bool EmpleadoNOI35Vigente(const FuenteDeNomina& f)
{
    const QString status = texto(f, "STATUS");
    return status == u"A" || status == u"R";
}

ResultadoDeImportacion ImportaDeNOI35(const Conexion& cx, TablaNOI tabla, FuenteDeNomina& fuente,
                                      const std::function<void(int)>& avance)
{
    std::function<bool(const FuenteDeNomina&)> acepta;
    if (tabla == TablaNOI::Empleados)
        acepta = EmpleadoNOI35Vigente;
    return ImportaRegistros(
        cx, fuente, [tabla](const FuenteDeNomina& f) { return RegistroNOI(tabla, f); }, acepta, avance);
}
