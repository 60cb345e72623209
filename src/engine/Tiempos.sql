-- Worked time and overtime of a day; lateness periods and the count of late
-- entries with its automatic absence.
-- (File format: see the head of Registro.sql.)

-- Minutes worked and overtime of one row, from its scheduled and punched
-- entry and exit and the employee's overtime permissions.
Create Or Alter Procedure P_CALCULA_DIA (
  ANUMASISTENCIA Integer)
Returns (
  MINUTOSTRABAJADOS Integer)
As
Declare Variable XEMPLEADO Integer;
Declare Variable XTIPODIA Integer;
Declare Variable XE TimeStamp;
Declare Variable XS TimeStamp;
Declare Variable XPE TimeStamp;
Declare Variable XPS TimeStamp;
Declare Variable XSE Char(1);
Declare Variable XSS Char(1);
Declare Variable XPORTRABAJAR Integer;
Declare Variable XANTES Integer;
Declare Variable XDESPUES Integer;
Declare Variable XAUTOMATICO Integer;
Declare Variable XW Integer;
Declare Variable XEXTRA Integer;
Declare Variable XAUTORIZADO Integer;
Declare Variable XFIJO Integer;
Begin
  MINUTOSTRABAJADOS = 0;
  XEMPLEADO = Null;
  Select ClaveEmpleado, TipoDia, Entrada, Salida, RegistroEntrada, RegistroSalida, StatusEntrada, StatusSalida,
         MinutosPorTrabajar
    From Asistencia
    Where NumAsistencia = :ANUMASISTENCIA
    Into :XEMPLEADO, :XTIPODIA, :XE, :XS, :XPE, :XPS, :XSE, :XSS, :XPORTRABAJAR;
  If (XEMPLEADO Is Null Or XSE <> 'S' Or XSS <> 'S') Then
  Begin
    Suspend;
    Exit;
  End

  XANTES = Null;
  Select TiempoExtraAntes, TiempoExtraDespues, TiempoExtraAutomatico,
         IIf(ClaveCalendario > 0 And HorarioAbierto = 0 And ControlDeAsistencia = 0, 1, 0)
    From Empleados
    Where ClaveEmpleado = :XEMPLEADO
    Into :XANTES, :XDESPUES, :XAUTOMATICO, :XFIJO;
  If (XANTES Is Null) Then
  Begin
    Suspend;
    Exit;
  End

  If (XTIPODIA In (2, 3, 4) And XFIJO = 1) Then
  Begin
    -- On a fixed schedule's day off every minute worked is overtime; a
    -- recompute must give back what the work on that day recorded. Open
    -- schedules and attendance control keep their stay as the day's work.
    XW = DateDiff(Minute, XPE, XPS);
    XEXTRA = XW;
    XPORTRABAJAR = XW;
    If (XAUTOMATICO = 1) Then
      XAUTORIZADO = XW;
    Else
      XAUTORIZADO = 0;
  End
  Else
  Begin
    If (XANTES = 1 And XDESPUES = 1) Then
    Begin
      If (XPE < XE) Then
        XW = DateDiff(Minute, XPE, XPS);
      Else If (XPS < XS) Then
        XW = DateDiff(Minute, XE, XS);
      Else
        XW = DateDiff(Minute, XE, XPS);
    End
    Else If (XANTES = 1) Then
    Begin
      If (XPE < XE) Then
        XW = DateDiff(Minute, XPE, XS);
      Else
        XW = DateDiff(Minute, XE, XS);
    End
    Else If (XDESPUES = 1) Then
    Begin
      If (XPS < XS) Then
        XW = DateDiff(Minute, XE, XS);
      Else
        XW = DateDiff(Minute, XE, XPS);
    End
    Else
      XW = DateDiff(Minute, XE, XS);

    If (XAUTOMATICO = 1) Then
    Begin
      XEXTRA = MaxValue(XW - XPORTRABAJAR, 0);
      XAUTORIZADO = XEXTRA;
    End
    Else
    Begin
      -- Not authorised until someone authorises it.
      XEXTRA = XW - XPORTRABAJAR;
      XAUTORIZADO = 0;
    End
  End

  Update Asistencia
    Set MinutosTrabajados = :XW, MinutosPorTrabajar = :XPORTRABAJAR, TiempoExtra = :XEXTRA,
        TiempoExtraAutorizado = :XAUTORIZADO
    Where NumAsistencia = :ANUMASISTENCIA;
  MINUTOSTRABAJADOS = XW;
  Suspend;
End
^

-- The lateness period that contains a date: week (Monday to Sunday),
-- fortnight or month, as the company counts it.
Create Or Alter Procedure P_CALCULA_PERIODOS (
  AHORACHECADA TimeStamp)
Returns (
  FECHAINIPERIODO Date,
  FECHAFINPERIODO Date,
  MAXRETARDOS Integer,
  PERIODORETARDOS Integer)
As
Declare Variable XD Date;
Declare Variable XPRIMERO Date;
Begin
  XD = Cast(AHORACHECADA As Date);
  PERIODORETARDOS = 7;
  MAXRETARDOS = 0;
  Select PeriodoRetardos, Retardos From Empresa Where ClaveEmpresa = 1 Into :PERIODORETARDOS, :MAXRETARDOS;
  PERIODORETARDOS = Coalesce(PERIODORETARDOS, 7);
  MAXRETARDOS = Coalesce(MAXRETARDOS, 0);
  XPRIMERO = DateAdd(1 - Extract(Day From XD) Day To XD);

  If (PERIODORETARDOS = 15) Then
  Begin
    If (Extract(Day From XD) <= 15) Then
    Begin
      FECHAINIPERIODO = XPRIMERO;
      FECHAFINPERIODO = DateAdd(14 Day To XPRIMERO);
    End
    Else
    Begin
      FECHAINIPERIODO = DateAdd(15 Day To XPRIMERO);
      FECHAFINPERIODO = DateAdd(-1 Day To DateAdd(1 Month To XPRIMERO));
    End
  End
  Else If (PERIODORETARDOS = 30) Then
  Begin
    FECHAINIPERIODO = XPRIMERO;
    FECHAFINPERIODO = DateAdd(-1 Day To DateAdd(1 Month To XPRIMERO));
  End
  Else
  Begin
    -- Sunday (weekday 0) closes the week that began the Monday before.
    FECHAINIPERIODO = DateAdd(-Mod(Extract(WeekDay From XD) + 6, 7) Day To XD);
    FECHAFINPERIODO = DateAdd(6 Day To FECHAINIPERIODO);
  End
  Suspend;
End
^

-- Counts the late entries of the period from scratch, numbers them and
-- records an automatic absence each time the count reaches the maximum.
Create Or Alter Procedure P_CALCULA_RETARDOS (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  MENSAJE Integer,
  RETARDOS Integer)
As
Declare Variable XCONTROL Integer;
Declare Variable XFXR Integer;
Declare Variable XINI Date;
Declare Variable XFIN Date;
Declare Variable XDESDE TimeStamp;
Declare Variable XHASTA TimeStamp;
Declare Variable XMAX Integer;
Declare Variable XPERIODO Integer;
Declare Variable XNUMCHECADA Integer;
Declare Variable XFECHA TimeStamp;
Declare Variable XORIGEN Integer;
Declare Variable XESTACION Integer;
Declare Variable XNUM Integer;
Declare Variable XENTRADA TimeStamp;
Declare Variable XRETARDO Integer;
Declare Variable XTOLERANCIA Integer;
Declare Variable XINC1 Integer;
Declare Variable XINC2 Integer;
Declare Variable XDISCULPA Integer;
Declare Variable XCUENTA Integer;
Declare Variable XFALTAHOY Integer;
Declare Variable XHOY Date;
Declare Variable XMENSAJE Integer;
Declare Variable XORDINAL Integer;
Declare Variable XNUEVOORDINAL Integer;
Begin
  MENSAJE = 0;
  RETARDOS = 0;
  XCONTROL = 0;
  Select ControlDeRetardos From Empresa Where ClaveEmpresa = 1 Into :XCONTROL;
  XCONTROL = Coalesce(XCONTROL, 0);

  XFXR = Null;
  Select Min(ClaveIncidencia) From CatalogoIncidencias Where DescripcionCorta = 'FXR' Into :XFXR;
  If (XFXR Is Null) Then
  Begin
    -- An empty catalogue starts at key 1.
    Select Coalesce(Max(ClaveIncidencia), 0) + 1 From CatalogoIncidencias Into :XFXR;
    Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, Fecha, Sancion,
                                     AfectarDia, EntrarTarde, SalirTemprano, ConGoceDeSueldo)
      Values (:XFXR, 'Falta automatica por acumulacion de retardos', 'FXR', Current_TimeStamp, 1, 1, 0, 0, 0);
  End

  Select FECHAINIPERIODO, FECHAFINPERIODO, MAXRETARDOS, PERIODORETARDOS
    From P_CALCULA_PERIODOS(:AHORACHECADA)
    Into :XINI, :XFIN, :XMAX, :XPERIODO;
  XDESDE = Cast(XINI As TimeStamp);
  XHASTA = DateAdd(1 Day To Cast(XFIN As TimeStamp));
  XHOY = Cast(AHORACHECADA As Date);

  -- An unclassified punch may become an entry now: classify the period again.
  If (Exists(Select 1 From Checadas
             Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoChecada = 0
               And Fecha >= :XDESDE And Fecha < :XHASTA
             Plan (Checadas Index (ID_Checadas)))) Then
  Begin
    For Select NumChecada, Fecha, Origen, Estacion
      From Checadas
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha >= :XDESDE And Fecha < :XHASTA
      Plan (Checadas Index (ID_Checadas))
      Order By Fecha
      Into :XNUMCHECADA, :XFECHA, :XORIGEN, :XESTACION
    Do
      Select First 1 MENSAJE
        From P_REGISTRA_ASISTENCIA(:ACLAVEEMPLEADO, :XFECHA, :XFECHA, :XFECHA, :XORIGEN, :XESTACION, :XNUMCHECADA)
        Into :XMENSAJE;
  End

  Delete From Incidencias
    Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :XFXR
      And FechaIncidencia >= :XINI And FechaIncidencia <= :XFIN
    Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
  Update Asistencia
    Set ClaveIncidencia = Iif(ClaveIncidencia = :XFXR, 0, ClaveIncidencia),
        ClaveIncidencia_2 = Iif(ClaveIncidencia_2 = :XFXR, 0, ClaveIncidencia_2)
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      And (ClaveIncidencia = :XFXR Or ClaveIncidencia_2 = :XFXR)
    Plan (Asistencia Index (ID_EmpleadoEntrada));

  -- Each row's ordinal is written only when it changes; rows no longer
  -- counted lose theirs.
  XCUENTA = 0;
  XFALTAHOY = 0;
  For Select NumAsistencia, Entrada, RetardoEntrada, EntradaTolerancia, ClaveIncidencia, ClaveIncidencia_2,
             NumRetardo
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada
    Into :XNUM, :XENTRADA, :XRETARDO, :XTOLERANCIA, :XINC1, :XINC2, :XORDINAL
  Do
  Begin
    XNUEVOORDINAL = 0;
    If (XRETARDO > XTOLERANCIA) Then
    Begin
      XDISCULPA = 0;
      If (Exists(Select 1 From CatalogoIncidencias
                 Where ClaveIncidencia = :XINC1 And Sancion = 0
                   And (AfectarDia = 1 Or (AfectarDia = 0 And EntrarTarde = 1)))) Then
        XDISCULPA = 1;
      Else If (Exists(Select 1 From CatalogoIncidencias
                      Where ClaveIncidencia = :XINC2 And Sancion = 0
                        And (AfectarDia = 1 Or (AfectarDia = 0 And EntrarTarde = 1)))) Then
      Begin
        XDISCULPA = 1;
        If (XINC1 = 0) Then
        Begin
          Update Asistencia Set ClaveIncidencia = :XINC2, ClaveIncidencia_2 = 0 Where NumAsistencia = :XNUM;
          Update Incidencias Set Num = 1
            Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :XINC2
              And FechaIncidencia = Cast(:XENTRADA As Date)
            Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
          XINC1 = XINC2;
          XINC2 = 0;
        End
      End

      If (XDISCULPA = 0) Then
      Begin
        XCUENTA = XCUENTA + 1;
        If (Cast(XENTRADA As Date) = XHOY) Then
          RETARDOS = XCUENTA;
        XNUEVOORDINAL = XCUENTA;

        -- A day whose two slots hold manual incidents keeps them: the
        -- absence waits for the next late entry with a free slot.
        If (XCUENTA >= XMAX And XMAX > 0 And XCONTROL = 1 And (XINC1 = 0 Or XINC2 = 0)) Then
        Begin
          If (XINC1 = 0) Then
          Begin
            Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, LoginAplico, Folio,
                                     FechaAplico, Observaciones)
              Values (:XFXR, :ACLAVEEMPLEADO, Cast(:XENTRADA As Date), 1, Substring(Current_User From 1 For 20),
                      '0', Current_TimeStamp, '');
            Update Asistencia Set ClaveIncidencia = :XFXR Where NumAsistencia = :XNUM;
          End
          Else
          Begin
            Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, LoginAplico, Folio,
                                     FechaAplico, Observaciones)
              Values (:XFXR, :ACLAVEEMPLEADO, Cast(:XENTRADA As Date), 2, Substring(Current_User From 1 For 20),
                      '0', Current_TimeStamp, '');
            Update Asistencia Set ClaveIncidencia_2 = :XFXR Where NumAsistencia = :XNUM;
          End
          If (Cast(XENTRADA As Date) = XHOY) Then
          Begin
            XFALTAHOY = 1;
            MENSAJE = 24;
          End
          XCUENTA = 0;
        End
      End
    End
    If (XNUEVOORDINAL <> Coalesce(XORDINAL, 0)) Then
      Update Asistencia Set NumRetardo = :XNUEVOORDINAL Where NumAsistencia = :XNUM;
  End

  If (RETARDOS > 0 And XFALTAHOY = 0) Then
  Begin
    If (XPERIODO = 7) Then
      MENSAJE = 30;
    Else If (XPERIODO = 15) Then
      MENSAJE = 31;
    Else If (XPERIODO = 30) Then
      MENSAJE = 32;
  End
  Suspend;
End
^
