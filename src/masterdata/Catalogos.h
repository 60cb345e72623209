#pragma once

// Registers the master-data windows with the option table.
void registraVentanasDeCatalogos();
