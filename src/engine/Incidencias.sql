-- Incidents in the engine: applying and removing them on a day, and how a
-- permit moves the day's entry or exit.
-- (File format: see the head of Registro.sql.)

-- Records an incident in a slot of one day of an employee. A day may have
-- more than one row (a calendar with two rows for one date): the checks read
-- its first row by entry, the writes go to all of them. Every refusal is
-- answered before anything is written.
Create Or Alter Procedure P_APLICA_INCIDENCIAS (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp,
  ACLAVEINCIDENCIA Integer,
  MINUTOSENTRARTARDE Integer,
  MINUTOSSALIRTEMPRANO Integer,
  AFOLIO VarChar(10),
  AOBSERVACIONES VarChar(250),
  ANUM SmallInt)
Returns (
  MENSAJE Integer,
  DIASGENERADOS Integer)
As
Declare Variable XD Date;
Declare Variable XDESDE TimeStamp;
Declare Variable XHASTA TimeStamp;
Declare Variable XN Integer;
Declare Variable XSANCION Integer;
Declare Variable XCORTA VarChar(20);
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Declare Variable XEXISTE Integer;
Declare Variable XHORARIOABIERTO Integer;
Declare Variable XCALENDARIO Integer;
Declare Variable XPUNTERO Date;
Declare Variable XDIAS Integer;
Declare Variable XINC1 Integer;
Declare Variable XINC2 Integer;
Declare Variable XFXR1 Integer;
Declare Variable XFXR2 Integer;
Declare Variable XSANCION1 Integer;
Declare Variable XSANCION2 Integer;
Declare Variable XVACIO TimeStamp;
Declare Variable XAHORA TimeStamp;
Declare Variable XLOGIN VarChar(20);
Declare Variable XMENSAJE Integer;
Begin
  MENSAJE = 0;
  DIASGENERADOS = 0;
  XD = Cast(AFECHA As Date);
  XDESDE = Cast(XD As TimeStamp);
  XHASTA = DateAdd(1 Day To XDESDE);

  If (ANUM Is Null Or ANUM Not In (1, 2)) Then
  Begin
    Suspend;
    Exit;
  End

  XEXISTE = 0;
  Select 1, Sancion, Coalesce(DescripcionCorta, ''), EntrarTarde, SalirTemprano
    From CatalogoIncidencias
    Where ClaveIncidencia = :ACLAVEINCIDENCIA
    Into :XEXISTE, :XSANCION, :XCORTA, :XTARDE, :XTEMPRANO;
  If (XEXISTE = 0) Then
  Begin
    MENSAJE = 3;
    Suspend;
    Exit;
  End

  XEXISTE = 0;
  Select 1, HorarioAbierto, ClaveCalendario, Cast(FechaCalendario As Date)
    From Empleados
    Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XEXISTE, :XHORARIOABIERTO, :XCALENDARIO, :XPUNTERO;
  If (XEXISTE = 0) Then
  Begin
    MENSAJE = 4;
    Suspend;
    Exit;
  End

  -- The automatic absence belongs to the lateness count alone.
  If (XCORTA = 'FXR') Then
  Begin
    MENSAJE = 5;
    Suspend;
    Exit;
  End

  XINC1 = 0;
  XINC2 = 0;
  Select First 1 ClaveIncidencia, ClaveIncidencia_2
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada, NumAsistencia
    Into :XINC1, :XINC2;

  If (XINC1 = ACLAVEINCIDENCIA Or XINC2 = ACLAVEINCIDENCIA) Then
  Begin
    MENSAJE = 2;
    Suspend;
    Exit;
  End
  If (XINC1 <> 0 And XINC2 <> 0) Then
  Begin
    MENSAJE = 8;
    Suspend;
    Exit;
  End

  XN = ANUM;
  If (XN = 2 And XINC1 = 0) Then
    XN = 1;
  If (XN = 1 And XINC1 <> 0) Then
    XN = 2;

  XFXR1 = 0;
  XFXR2 = 0;
  XSANCION1 = Null;
  XSANCION2 = Null;
  If (XINC1 <> 0) Then
    Select Iif(DescripcionCorta = 'FXR', 1, 0), Sancion From CatalogoIncidencias
      Where ClaveIncidencia = :XINC1
      Into :XFXR1, :XSANCION1;
  If (XINC2 <> 0) Then
    Select Iif(DescripcionCorta = 'FXR', 1, 0), Sancion From CatalogoIncidencias
      Where ClaveIncidencia = :XINC2
      Into :XFXR2, :XSANCION2;

  If (XFXR1 = 0 And XFXR2 = 0 And ((XN = 1 And XINC1 <> 0) Or (XN = 2 And XINC2 <> 0))) Then
  Begin
    MENSAJE = 8;
    Suspend;
    Exit;
  End

  -- A sanction and a non-sanction never share a day; the automatic absence
  -- gives way to any manual incident instead.
  If ((XINC1 <> 0 And XFXR1 = 0 And XSANCION1 Is Distinct From XSANCION And XSANCION1 Is Not Null)
      Or (XINC2 <> 0 And XFXR2 = 0 And XSANCION2 Is Distinct From XSANCION And XSANCION2 Is Not Null)) Then
  Begin
    MENSAJE = 7;
    Suspend;
    Exit;
  End
  If (XFXR1 = 1) Then
  Begin
    Delete From Incidencias
      Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :XINC1 And FechaIncidencia = :XD
      Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
    Update Asistencia Set ClaveIncidencia = 0
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And ClaveIncidencia = :XINC1
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End
  If (XFXR2 = 1) Then
  Begin
    Delete From Incidencias
      Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :XINC2 And FechaIncidencia = :XD
      Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
    Update Asistencia Set ClaveIncidencia_2 = 0
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And ClaveIncidencia_2 = :XINC2
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End

  If (Not Exists(Select 1 From Asistencia
                 Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
                 Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    If (XHORARIOABIERTO = 0 And XCALENDARIO > 0) Then
    Begin
      -- Generation restarts from today when it never ran (a pointer before
      -- 2000), so the span is counted from there.
      If (Extract(Year From XPUNTERO) < 2000) Then
        XPUNTERO = Current_Date;
      XDIAS = 30;
      If (XPUNTERO < XD) Then
        XDIAS = DateDiff(Day, XPUNTERO, XD) + 30;
      Select DIASAGREGADOS From P_INIT_DIA(:ACLAVEEMPLEADO, :XDIAS) Into :DIASGENERADOS;
    End
    Else
    Begin
      -- Without a calendar the day is a bare row that only holds the incident.
      XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);
      Insert Into Asistencia (
        NumAsistencia, ClaveEmpleado, NumDia, Semana, TipoDia, StatusAsistencia,
        Entrada, Salida, EntradaComida, SalidaComida,
        RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida,
        StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida,
        OrigenEntrada, OrigenSalida, OrigenEntradaComida, OrigenSalidaComida,
        RetardoEntrada, RetardoSalida, RetardoEntradaComida, RetardoSalidaComida,
        EntradaTolerancia, SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia,
        MinutosPorTrabajar, MinutosTrabajados, MinutosParaComida, MinutosDeComida,
        MinutosEntrarTarde, MinutosSalirTemprano, TiempoExtra, TiempoExtraAutorizado,
        ClaveIncidencia, ClaveIncidencia_2, ClaveIncidencia_3, ClaveIncidencia_4,
        Revisar, NumRetardo, ClaveCalendario, HorarioAbierto, ControlDeAsistencia, HorarioEntradaAbierto)
      Values (
        Gen_Id(NumAsistencia, 1), :ACLAVEEMPLEADO, Extract(WeekDay From DateAdd(-1 Day To :XD)) + 1, 0, 1, 0,
        :XDESDE, :XVACIO, :XVACIO, :XVACIO,
        :XVACIO, :XVACIO, :XVACIO, :XVACIO,
        'N', 'N', 'N', 'N',
        1, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 1, 0, 0);
    End
  End

  If (Not Exists(Select 1 From Asistencia
                 Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
                 Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    MENSAJE = 9;
    Suspend;
    Exit;
  End

  -- Each permit writes only its own minutes: another incident's permit on
  -- the same day stays as it was.
  If (XN = 1) Then
    Update Asistencia
      Set ClaveIncidencia = :ACLAVEINCIDENCIA,
          MinutosEntrarTarde = Iif(:XTARDE > 0, :MINUTOSENTRARTARDE, MinutosEntrarTarde),
          MinutosSalirTemprano = Iif(:XTEMPRANO > 0, :MINUTOSSALIRTEMPRANO, MinutosSalirTemprano)
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  Else
    Update Asistencia
      Set ClaveIncidencia_2 = :ACLAVEINCIDENCIA,
          MinutosEntrarTarde = Iif(:XTARDE > 0, :MINUTOSENTRARTARDE, MinutosEntrarTarde),
          MinutosSalirTemprano = Iif(:XTEMPRANO > 0, :MINUTOSSALIRTEMPRANO, MinutosSalirTemprano)
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      Plan (Asistencia Index (ID_EmpleadoEntrada));

  XAHORA = Current_TimeStamp;
  -- The column holds 20 characters; a longer server login is cut, not refused.
  XLOGIN = Substring(Current_User From 1 For 20);
  -- One register row per employee, incident and date.
  Delete From Incidencias
    Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :ACLAVEINCIDENCIA And FechaIncidencia = :XD
    Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
  Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, LoginAplico, Folio, FechaAplico,
                           Observaciones)
    Values (:ACLAVEINCIDENCIA, :ACLAVEEMPLEADO, :XD, :XN, :XLOGIN, :AFOLIO, :XAHORA, :AOBSERVACIONES);
  Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, LoginAplico, Folio,
                                   FechaAplico, Observaciones, Status)
    Values (:ACLAVEINCIDENCIA, :ACLAVEEMPLEADO, :XDESDE, :XN, :XLOGIN, :AFOLIO, :XAHORA, :AOBSERVACIONES, 0);

  -- An incident may excuse a late entry of the period.
  Select First 1 MENSAJE From P_CALCULA_RETARDOS(:ACLAVEEMPLEADO, :XDESDE) Into :XMENSAJE;

  MENSAJE = 1;
  Suspend;
End
^

-- Removes an incident from a day of an employee, with its register row, and
-- the bare row that was made only to hold it.
Create Or Alter Procedure P_SUPRIME_INCIDENCIAS (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp,
  ACLAVEINCIDENCIA Integer,
  AFOLIO VarChar(10),
  AOBSERVACIONES VarChar(250))
Returns (
  MENSAJE Integer)
As
Declare Variable XD Date;
Declare Variable XDESDE TimeStamp;
Declare Variable XHASTA TimeStamp;
Declare Variable XCONTROL Integer;
Declare Variable XEXISTE Integer;
Declare Variable XCORTA VarChar(20);
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Declare Variable XINC1 Integer;
Declare Variable XN Integer;
Declare Variable XNUM Integer;
Declare Variable XMENSAJE Integer;
Declare Variable XMINUTOS Integer;
Begin
  MENSAJE = 0;
  XD = Cast(AFECHA As Date);
  XDESDE = Cast(XD As TimeStamp);
  XHASTA = DateAdd(1 Day To XDESDE);

  XCONTROL = 0;
  Select ControlDeRetardos From Empresa Where ClaveEmpresa = 1 Into :XCONTROL;
  XCONTROL = Coalesce(XCONTROL, 0);

  XEXISTE = 0;
  Select 1, Coalesce(DescripcionCorta, ''), EntrarTarde, SalirTemprano
    From CatalogoIncidencias
    Where ClaveIncidencia = :ACLAVEINCIDENCIA
    Into :XEXISTE, :XCORTA, :XTARDE, :XTEMPRANO;
  If (XEXISTE = 0) Then
  Begin
    MENSAJE = 3;
    Suspend;
    Exit;
  End
  If (Not Exists(Select 1 From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO)) Then
  Begin
    MENSAJE = 4;
    Suspend;
    Exit;
  End
  -- While lateness is counted the automatic absence is the count's to remove.
  If (XCORTA = 'FXR' And XCONTROL = 1) Then
  Begin
    MENSAJE = 5;
    Suspend;
    Exit;
  End

  XINC1 = Null;
  Select First 1 ClaveIncidencia
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      And (ClaveIncidencia = :ACLAVEINCIDENCIA Or ClaveIncidencia_2 = :ACLAVEINCIDENCIA)
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada, NumAsistencia
    Into :XINC1;
  If (XINC1 Is Null) Then
  Begin
    -- Only the register still has it: nothing on the day to audit.
    If (Not Exists(Select 1 From Incidencias
                   Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :ACLAVEINCIDENCIA
                     And FechaIncidencia = :XD
                   Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha)))) Then
    Begin
      MENSAJE = 2;
      Suspend;
      Exit;
    End
    Delete From Incidencias
      Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :ACLAVEINCIDENCIA And FechaIncidencia = :XD
      Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
    Select First 1 MENSAJE From P_CALCULA_RETARDOS(:ACLAVEEMPLEADO, :XDESDE) Into :XMENSAJE;
    MENSAJE = 1;
    Suspend;
    Exit;
  End

  -- Each permit clears only its own minutes: another incident's permit on
  -- the same day stays.
  If (XINC1 = ACLAVEINCIDENCIA) Then
  Begin
    XN = 1;
    Update Asistencia
      Set ClaveIncidencia = 0,
          MinutosEntrarTarde = Iif(:XTARDE > 0, 0, MinutosEntrarTarde),
          MinutosSalirTemprano = Iif(:XTEMPRANO > 0, 0, MinutosSalirTemprano)
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And ClaveIncidencia = :ACLAVEINCIDENCIA
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End
  Else
  Begin
    XN = 2;
    Update Asistencia
      Set ClaveIncidencia_2 = 0,
          MinutosEntrarTarde = Iif(:XTARDE > 0, 0, MinutosEntrarTarde),
          MinutosSalirTemprano = Iif(:XTEMPRANO > 0, 0, MinutosSalirTemprano)
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And ClaveIncidencia_2 = :ACLAVEINCIDENCIA
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End

  Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, LoginAplico, Folio,
                                   FechaAplico, Observaciones, Status)
    Values (:ACLAVEINCIDENCIA, :ACLAVEEMPLEADO, :XDESDE, :XN, Substring(Current_User From 1 For 20), :AFOLIO,
            Current_TimeStamp, :AOBSERVACIONES, 1);

  -- A bare row (no calendar, nothing punched, no incident left) existed only
  -- for the incident; calendar-made days stay whatever their schedule kind.
  Delete From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      And ClaveIncidencia = 0 And ClaveIncidencia_2 = 0 And HorarioAbierto = 1 And ClaveCalendario = 0
      And StatusEntrada <> 'S' And StatusSalida <> 'S'
    Plan (Asistencia Index (ID_EmpleadoEntrada));

  Delete From Incidencias
    Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :ACLAVEINCIDENCIA And FechaIncidencia = :XD
    Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));

  Select First 1 MENSAJE From P_CALCULA_RETARDOS(:ACLAVEEMPLEADO, :XDESDE) Into :XMENSAJE;
  For Select NumAsistencia
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Into :XNUM
  Do
    Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:XNUM) Into :XMINUTOS;

  MENSAJE = 1;
  Suspend;
End
^

-- How a permit of the day moves the scheduled entry or exit that the punch
-- classification measures against.
Create Or Alter Procedure P_CAMBIOS_POR_INCIDENCIA (
  ACLAVEINCIDENCIA Integer,
  AENTRADA TimeStamp,
  ASALIDA TimeStamp,
  AMINUTOSENTRARTARDE Integer,
  AMINUTOSSALIRTEMPRANO Integer)
Returns (
  ENTRADA TimeStamp,
  SALIDA TimeStamp)
As
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Begin
  ENTRADA = AENTRADA;
  SALIDA = ASALIDA;
  XTARDE = Null;
  Select EntrarTarde, SalirTemprano From CatalogoIncidencias Where ClaveIncidencia = :ACLAVEINCIDENCIA
    Into :XTARDE, :XTEMPRANO;
  If (XTARDE > 0) Then
    ENTRADA = DateAdd(AMINUTOSENTRARTARDE Minute To AENTRADA);
  If (XTEMPRANO > 0) Then
    SALIDA = DateAdd(-AMINUTOSSALIRTEMPRANO Minute To ASALIDA);
  Suspend;
End
^
