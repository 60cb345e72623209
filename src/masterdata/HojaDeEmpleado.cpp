/*
 * Produces the employee sheet report from a built-in template, the data of one employee, and the
 * step that joins the two. PlantillaHojaDeEmpleado takes the page frame and adds one master-data
 * band. Armador places that band's objects from top to bottom, and each text object names a
 * data-set field. DatosHojaDeEmpleado reads the company and the employee, with the descriptions of
 * their catalogues, inside a read-only transaction. It returns the column names and a single row.
 * PreparaHojaDeEmpleado picks the template, loads the data and passes both to PreparaReporte; on
 * any failure it shows a message and returns nothing.
 */
#include "masterdata/HojaDeEmpleado.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "platform/Version.h"
#include "reports/Reportes.h"
#include "reports/VentanaDeReporte.h"
#include "ui/Mensaje.h"

#include <QFile>

namespace {

// Turns a column name into a field reference: "RFC" becomes [frxDBDataset."RFC"].
QString campo(const char* nombre)
{
    return QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromLatin1(nombre));
}

// One section of the sheet: a bold caption over a line, then label/value rows.
class Armador {
public:
    // Holds a reference to the band, so the band must outlive the Armador. y_ is the running
    // vertical position and starts at 0.
    Armador(BandaDeReporte& banda, double ancho) : b_(banda), ancho_(ancho) {}

    void seccion(const QString& titulo, double ancho = 0)
    {
        // A width of 0 means the full width. The title is 6 high at y + 3 with the rule at its
        // bottom, and the position then moves by 10: starting from 0, the title spans 3–9, the
        // rule sits at 9 and the next row starts at 10.
        const double w = ancho > 0 ? ancho : ancho_;
        y_ += 3;
        ObjetoDeReporte t = textoDeReporte(titulo, QRectF(0, y_, w, 6));
        t.negrita = true;
        t.tamano = 11;
        b_.objetos.push_back(t);
        ObjetoDeReporte l;
        l.tipo = TipoObjeto::Linea;
        l.rect = QRectF(0, y_ + 6, w, 0);
        l.grosor = 0.3;
        b_.objetos.push_back(l);
        y_ += 7;
    }

    // A row of label/value pairs across `anchoUtil` (less than the full width
    // beside the photo).
    void fila(std::initializer_list<std::pair<QString, QString>> pares, double anchoUtil = 0, const QString& formato = {})
    {
        // The usable width is shared equally among the pairs. Each label is 32 wide and each value
        // fills the rest of its share less 1. With two pairs over 140, the first value spans 32–69
        // and the second pair starts at 70. The format applies to every value in the row.
        const double util = anchoUtil > 0 ? anchoUtil : ancho_;
        const double paso = util / static_cast<double>(pares.size());
        double x = 0;
        for (const auto& [etiqueta, valor] : pares) {
            ObjetoDeReporte e = textoDeReporte(etiqueta, QRectF(x, y_, 32, 5));
            e.tamano = 8;
            e.color = QColor(0x40, 0x40, 0x40);
            b_.objetos.push_back(e);
            ObjetoDeReporte v = textoDeReporte(valor, QRectF(x + 32, y_, paso - 33, 5));
            v.tamano = 9;
            v.formato = formato;
            b_.objetos.push_back(v);
            x += paso;
        }
        y_ += 6;
    }

    double y() const { return y_; }
    void fijaY(double y) { y_ = y; }

private:
    BandaDeReporte& b_;
    double ancho_;
    double y_ = 0;
};

} // namespace

Plantilla PlantillaHojaDeEmpleado()
{
    Plantilla p = MarcoDePagina(kTituloHojaDeEmpleado);
    const double w = p.anchoUtil();
    BandaDeReporte datos;
    datos.tipo = TipoBanda::DatosMaestros;
    datos.nombre = QStringLiteral("MasterData1");

    // The photo at the top right, beside the identity.
    const double anchoFoto = 42;
    ObjetoDeReporte foto;
    foto.tipo = TipoObjeto::Imagen;
    foto.nombre = QStringLiteral("Foto");
    foto.campo = QStringLiteral("FotoEmpleado");
    // The photo spans y 2–54 at the right edge. The first section's texts stop at junto, 4 units
    // short of the photo.
    foto.rect = QRectF(w - anchoFoto, 2, anchoFoto, 52);
    foto.marco = true;
    datos.objetos.push_back(foto);
    const double junto = w - anchoFoto - 4;

    Armador a(datos, w);
    a.seccion(QStringLiteral("Datos Generales"), junto);
    // The three name fields share one 7-high text at the current position, and the position then
    // moves down by 8.
    ObjetoDeReporte nombre = textoDeReporte(campo("Nombre") + u' ' + campo("ApellidoPaterno") + u' ' + campo("ApellidoMaterno"),
                                            QRectF(0, a.y(), junto, 7));
    nombre.nombre = QStringLiteral("NombreCompleto");
    nombre.tamano = 13;
    nombre.negrita = true;
    datos.objetos.push_back(nombre);
    a.fijaY(a.y() + 8);
    a.fila({{QStringLiteral("Clave:"), campo("ClaveEmpleado")}, {QStringLiteral("Referencia:"), campo("Referencia")}}, junto);
    a.fila({{QStringLiteral("RFC:"), campo("RFC")}, {QStringLiteral("CURP:"), campo("CURP")}}, junto);
    a.fila({{QStringLiteral("Seguro Social:"), campo("SeguroSocial")}, {QStringLiteral("Sexo:"), campo("Sexo")}}, junto);
    // The date format applies to both values in this row.
    a.fila({{QStringLiteral("Nacimiento:"), campo("FechaDeNacimiento")},
            {QStringLiteral("Contratación:"), campo("FechaDeContratacion")}},
           junto, QStringLiteral("dd/mm/yyyy"));
    // The identity block ends at 42 (10 for the section, 8 for the name, 4 rows of 6), so the
    // position is pushed to 56. This is below the photo's bottom at 54, so no full-width section
    // overlaps the photo.
    a.fijaY(std::max(a.y(), 56.0));

    a.seccion(QStringLiteral("Organización"));
    a.fila({{QStringLiteral("Departamento:"), campo("ClaveDepartamento") + QStringLiteral("  ") + campo("DescripcionDepartamento")}});
    a.fila({{QStringLiteral("Puesto:"), campo("ClavePuesto") + QStringLiteral("  ") + campo("DescripcionPuesto")}});
    a.fila({{QStringLiteral("Sucursal:"), campo("ClaveSucursal") + QStringLiteral("  ") + campo("DescripcionSucursal")}});
    a.fila({{QStringLiteral("Centro de Costo:"),
             campo("ClaveCentroDeCosto") + QStringLiteral("  ") + campo("DescripcionCentroDeCosto")}});
    a.fila({{QStringLiteral("Proyecto:"), campo("ClaveProyecto") + QStringLiteral("  ") + campo("DescripcionProyecto")}});

    a.seccion(QStringLiteral("Calendario"));
    a.fila({{QStringLiteral("Asistencia:"), campo("ClaveCalendario") + QStringLiteral("  ") + campo("DescripcionCalendario")}});
    a.fila({{QStringLiteral("Vacaciones:"), campo("ClaveVacaciones") + QStringLiteral("  ") + campo("DescripcionVacaciones")}});

    a.seccion(QStringLiteral("Dirección"));
    a.fila({{QStringLiteral("Calle:"), campo("Calle") + u' ' + campo("NumeroExterior") + u' ' + campo("NumeroInterior")}});
    a.fila({{QStringLiteral("Colonia:"), campo("Colonia")}, {QStringLiteral("C.P.:"), campo("CP")}});
    a.fila({{QStringLiteral("Localidad:"), campo("Localidad")}, {QStringLiteral("Municipio:"), campo("Municipio")}});
    a.fila({{QStringLiteral("Ciudad:"), campo("Ciudad")}, {QStringLiteral("Entidad:"), campo("Entidad")}});
    a.fila({{QStringLiteral("Estado:"), campo("Estado")}});

    a.seccion(QStringLiteral("Teléfonos"));
    a.fila({{QStringLiteral("Casa:"), campo("TelefonoCasa")}, {QStringLiteral("Trabajo:"), campo("TelefonoTrabajo")}});
    a.fila({{QStringLiteral("Celular:"), campo("TelefonoCelular")}, {QStringLiteral("Otro:"), campo("TelefonoOtro")}});
    a.fila({{QStringLiteral("E-Mail:"), campo("EMail")}});
    // The band's height is the final position plus a 2-unit margin.
    datos.alto = a.y() + 2;

    // The data band goes between the header and the footer.
    auto it = p.bandas.begin();
    // Skips any leading page-header bands, so the data band is inserted before the bands that
    // follow them.
    while (it != p.bandas.end() && it->tipo == TipoBanda::EncabezadoDePagina)
        ++it;
    p.bandas.insert(it, datos);
    return p;
}

std::optional<DatosDeReporte> DatosHojaDeEmpleado(const Conexion& cx, int clave, const QString& usuario)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    QString rfc, razonSocial;
    // If there is no company row, the RFC and company name stay empty and the report still
    // proceeds.
    if (auto e = Consulta(tr, QStringLiteral("Select RFC, RazonSocial From Empresa")).primera()) {
        rfc = (*e)[0].toString();
        razonSocial = (*e)[1].toString();
    }
    // Left joins keep the employee row even when a catalogue key matches nothing; the description
    // is then null.
    Consulta q(tr, QStringLiteral(
                       "Select EM.*, D.DescripcionDepartamento, P.DescripcionPuesto, S.DescripcionSucursal, "
                       "CC.DescripcionCentroDeCosto, CA.DescripcionCalendario, VA.DescripcionVacaciones, "
                       "PR.DescripcionProyecto, ES.Estado, ES.EstadoAbreviado "
                       "From Empleados EM "
                       "Left Join Departamentos D On (EM.ClaveDepartamento = D.ClaveDepartamento) "
                       "Left Join Puestos P On (EM.ClavePuesto = P.ClavePuesto) "
                       "Left Join Sucursales S On (EM.ClaveSucursal = S.ClaveSucursal) "
                       "Left Join CentrosDeCosto CC On (EM.ClaveCentroDeCosto = CC.ClaveCentroDeCosto) "
                       "Left Join CalendarioMaestro CA On (EM.ClaveCalendario = CA.ClaveCalendario) "
                       "Left Join VacacionesMaestro VA On (EM.ClaveVacaciones = VA.ClaveVacaciones) "
                       "Left Join Proyectos PR On (EM.ClaveProyecto = PR.ClaveProyecto) "
                       "Left Join Estados ES On (EM.ClaveEstado = ES.ClaveEstado) "
                       "Where EM.ClaveEmpleado = :ClaveEmpleado"));
    q.param(QStringLiteral("ClaveEmpleado"), clave);
    const auto f = q.primera();
    // No employee with this key gives nullopt, which the caller reports as kEmpleadoNoRegistrado.
    if (!f)
        return std::nullopt;
    DatosDeReporte d;
    // The field names are the query's column names in order, with one row of values beside them.
    for (const Columna& c : f->columnas().lista)
        d.campos << c.nombre;
    d.filas.push_back(f->valores());
    d.usuario = datosDeUsuario(rfc, razonSocial, QString::fromLatin1(kVersionChelvo), cx.parametros().baseDeDatos, usuario);
    return d;
}

std::optional<ReportePreparado> PreparaHojaDeEmpleado(const Conexion& cx, int clave, const QString& usuario,
                                                      Plantilla& plantilla, QWidget* padre)
{
    const QString aceptar = QStringLiteral("Aceptar");
    // An empty template is built here. It is passed by reference, so the caller keeps the result
    // for later calls unless a stored file replaces it.
    if (plantilla.bandas.empty())
        plantilla = PlantillaHojaDeEmpleado();
    try {
        // A stored report file takes precedence over the template; an empty path leaves the
        // template as it is.
        const QString archivo = TraeReporte(cx, CarpetaDeReportes(), clavesDeReporte::HojaEmpleado);
        if (!archivo.isEmpty()) {
            QFile f(archivo);
            std::optional<Plantilla> leida;
            if (f.open(QIODevice::ReadOnly))
                leida = LeePlantilla(f.readAll());
            // If the file cannot be opened or parsed, the built-in template replaces whatever was
            // held, after a warning.
            if (leida) {
                plantilla = *leida;
            } else {
                // Another program's file, or a damaged one: never executed.
                Mensaje(TipoMensaje::Advertencia, kPlantillaNoValida, {aceptar}, padre);
                plantilla = PlantillaHojaDeEmpleado();
            }
        }
        // The template is settled before the data is read, so it stays updated even when the
        // employee is missing.
        const std::optional<DatosDeReporte> datos = DatosHojaDeEmpleado(cx, clave, usuario);
        if (!datos) {
            Mensaje(TipoMensaje::Error, kEmpleadoNoRegistrado, {aceptar}, padre);
            return std::nullopt;
        }
        return PreparaReporte(plantilla, *datos);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {aceptar}, padre);
        return std::nullopt;
    }
}
