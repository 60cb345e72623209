-- Estados
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (1, 'AGUASCALIENTES', 'AGS.');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (2, 'BAJA CALIFORNIA', 'BCN');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (3, 'BAJA CALIFORNIA SUR', 'BCS');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (4, 'CAMPECHE', 'CAMPECHE');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (5, 'CHIAPAS', 'CHIAPAS');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (6, 'CHIHUAHUA', 'CHIHUAHUA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (7, 'COAHUILA', 'COAHUILA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (8, 'COLIMA', 'COLIMA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (9, 'DISTRITO FEDERAL', 'D.F.');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (10, 'DURANGO', 'DURANGO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (11, 'EDO. DE MEXICO', 'EDO.DE MEX');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (12, 'GUANAJUATO', 'GUANAJUATO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (13, 'GURERRERO', 'GUERRERO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (14, 'HIDALGO', 'HIDALGO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (15, 'JALISCO', 'JALISCO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (16, 'MICHOACAN', 'MICHOACAN');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (17, 'MORELOS', 'MORELOS');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (18, 'NAYARIT', 'NAYARIT');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (19, 'NUEVO LEON', 'NVO. LEON');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (20, 'OAXACA', 'OAXACA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (21, 'PUEBLA', 'PUEBLA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (22, 'QUERETARO', 'QUERETARO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (23, 'QUINTANA ROO', 'QUINT.ROO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (24, 'SAN LUIS POTOSI', 'S.L.P.');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (25, 'SINALOA', 'SINALOA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (26, 'SONORA', 'SONORA');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (27, 'TABASCO', 'TABASCO');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (28, 'TAMAULIPAS', 'TAMAULIPAS');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (29, 'TLAXCALA', 'TLAX.');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (30, 'VERACRUZ', 'VERACRUZ');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (31, 'YUCATAN', 'YUCATAN');
Insert Into Estados (ClaveEstado, Estado, EstadoAbreviado) Values (32, 'ZACATECAS', 'ZACATECAS');
-- TipoDia
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (0, 'No Definido');
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (1, 'Labor');
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (2, 'Descanso');
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (3, 'Vacaciones');
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (4, 'Festivo');
Insert Into TipoDia (TipoDia, DescripcionTipoDia) Values (100, 'Tiempo extra discontinuo');
-- TipoChecada
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (0, 'No Válida');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (1, 'Entrada');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (2, 'Comida (Inicio)');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (3, 'Salida');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (4, 'Comida (Fin)');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (100, 'Inicio Receso');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (101, 'Fin Receso');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (200, 'Entrada Tiempo Extra');
Insert Into TipoChecada (TipoChecada, DescripcionTipoChecada) Values (201, 'Salida Tiempo Extra');
-- ASRoles
Insert Into ASRoles (ClaveRol, DescripcionRol) Values (0, 'Usuario');
Insert Into ASRoles (ClaveRol, DescripcionRol) Values (1, 'Enrolador');
Insert Into ASRoles (ClaveRol, DescripcionRol) Values (2, 'Supervisor');
Insert Into ASRoles (ClaveRol, DescripcionRol) Values (3, 'Administrador');
-- ASTipoChecada
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (0, 'Entrada');
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (1, 'Salida');
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (2, 'Break Out');
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (3, 'Break In');
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (4, 'OT In');
Insert Into ASTipoChecada (TipoChecada, DescripcionTipoChecada) Values (5, 'OT Out');
-- ASTipoProceso
Insert Into ASTipoProceso (TipoProceso, DescripcionTipoProceso) Values (0, 'Sicronización');
Insert Into ASTipoProceso (TipoProceso, DescripcionTipoProceso) Values (1, 'Test');
Insert Into ASTipoProceso (TipoProceso, DescripcionTipoProceso) Values (2, 'Lectura de Registros');
Insert Into ASTipoProceso (TipoProceso, DescripcionTipoProceso) Values (3, 'Respaldo');
Insert Into ASTipoProceso (TipoProceso, DescripcionTipoProceso) Values (4, 'Envio');
-- ASTipoVerificacion
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (0, 'FP/PW/RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (1, 'FP');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (2, 'PIN');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (3, 'PW');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (4, 'RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (5, 'FP/PW');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (6, 'FP/PW');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (7, 'PW/RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (8, 'PIN-FP');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (9, 'FP-PW');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (10, 'FP-RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (11, 'PW-RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (12, 'FP-PW-RF');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (13, 'PIN-FP-PW');
Insert Into ASTipoVerificacion (Verificacion, DescripcionVerificacion) Values (14, 'FP-RF/PIN');
-- ASZonasHorarias
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (1, 'Libre toda la semana', '00002359000023590000235900002359000023590000235900002359');
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (2, 'Libre de lunes a viernes', '23572356000023590000235900002359000023590000235923572356');
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (3, 'Libre de lunes a sabado', '23572356000023590000235900002359000023590000235900002359');
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (4, 'Al entrar turno mixto de lunes a viernes', '23572356060010000600100006001000060010000600100023572356');
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (5, 'Al salir turno mixto de lunes a viernes', '23572356133019301330193013301930133019301330193023572356');
Insert Into ASZonasHorarias (ClaveZH, DescripcionZH, ZH) Values (6, 'Todo el turno mixto de lunes a viernes', '23572356060019300600193006001930060019300600193023572356');
-- TipoTicket
Insert Into TipoTicket (ClaveTipoTicket, DescripcionTipoTicket) Values (1, 'Comida');
Insert Into TipoTicket (ClaveTipoTicket, DescripcionTipoTicket) Values (2, 'Cortesía');
Insert Into TipoTicket (ClaveTipoTicket, DescripcionTipoTicket) Values (3, 'Reimpresión');
Insert Into TipoTicket (ClaveTipoTicket, DescripcionTipoTicket) Values (4, 'Especial');
