#include "reports/Exportar.h"
