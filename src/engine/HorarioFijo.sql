-- Fixed-schedule punch classification: the windows of a generated day, the
-- slots they fill, the flexible lunch, the daily break and work on days off.
-- (File format: see the head of Registro.sql.)

-- Offers the punch to the employee's rows of its date and the date before,
-- earliest first, until one of them takes it or answers it.
Create Or Alter Procedure P_HORARIO_NORMAL (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  ARECESO Integer,
  ACLAVECALENDARIO Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer,
  RETARDOS Integer)
As
Declare Variable XNUM Integer;
Declare Variable XDIA TimeStamp;
Declare Variable XVENTANA Integer;
Declare Variable XCONTROL Integer;
Declare Variable XGENERAL Integer;
Declare Variable XTIPODIA Integer;
Declare Variable XTIPO Integer;
Declare Variable XMENSAJE Integer;
Declare Variable XESTANCIA Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;
  RETARDOS = 0;
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);

  For Select NumAsistencia
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= DateAdd(-1 Day To :XDIA) And Entrada < DateAdd(1 Day To :XDIA)
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada
    Into :XNUM
  Do
  Begin
    Select TIPOHORARIO, CONTROLDERETARDOS, HORARIOGENERALCOMIDA, TIPODIA
      From P_VALIDA_CHECADA(:XNUM, :AHORACHECADA)
      Into :XVENTANA, :XCONTROL, :XGENERAL, :XTIPODIA;

    If (XTIPODIA = 1) Then
    Begin
      If (XGENERAL <> 0 And XVENTANA In (11, 12, 13, 2, 3)) Then
      Begin
        Select TIPOCHECADA, MENSAJE, ESTANCIA
          From P_HORARIO_GENERAL_COMIDA(:XNUM, :ACLAVEEMPLEADO, :AHORACHECADA, :AORIGEN)
          Into :XTIPO, :XMENSAJE, :XESTANCIA;
        If (XMENSAJE <> 0) Then
        Begin
          TIPOCHECADA = XTIPO;
          MENSAJE = XMENSAJE;
          ESTANCIA = XESTANCIA;
          Leave;
        End
      End

      If (XVENTANA Between 1 And 4) Then
      Begin
        Select TIPOCHECADA, MENSAJE, ESTANCIA, RETARDOS
          From P_REGISTRO_VALIDADO(:XNUM, :AHORACHECADA, :AORIGEN, :XVENTANA, :XCONTROL, :XGENERAL)
          Into :TIPOCHECADA, :MENSAJE, :ESTANCIA, :RETARDOS;
        -- An exit already punched on an earlier row may belong to a later
        -- shift of the same date: let that row try.
        If (MENSAJE <> 15) Then
          Leave;
        If (Not Exists(Select 1 From Asistencia
                       Where ClaveEmpleado = :ACLAVEEMPLEADO
                         And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                         And StatusSalida = 'S'
                       Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
          Leave;
      End
      Else
      Begin
        If (ARECESO > 0 And XVENTANA In (11, 12, 13)) Then
        Begin
          Select TIPOCHECADA, MENSAJE, ESTANCIA
            From P_RECESO(:XNUM, :ACLAVEEMPLEADO, :AHORACHECADA)
            Into :XTIPO, :XMENSAJE, :XESTANCIA;
          If (XMENSAJE <> 0) Then
          Begin
            TIPOCHECADA = XTIPO;
            MENSAJE = XMENSAJE;
            ESTANCIA = XESTANCIA;
            Leave;
          End
        End
        If (XVENTANA = 10) Then
          MENSAJE = 16;
        Else If (XVENTANA = 11) Then
          MENSAJE = 17;
        Else If (XVENTANA = 12) Then
          MENSAJE = 18;
        Else If (XVENTANA = 13) Then
          MENSAJE = 19;
        Else If (XVENTANA = 14) Then
          MENSAJE = 6;
        If (XVENTANA Between 10 And 13) Then
          Leave;
      End
    End
    Else If (XTIPODIA In (2, 3, 4) And XVENTANA In (1, 4)) Then
    Begin
      Select TIPOCHECADA, MENSAJE, ESTANCIA
        From P_DESCANSO_TRABAJADO(:XNUM, :ACLAVEEMPLEADO, :AHORACHECADA, :AORIGEN)
        Into :TIPOCHECADA, :MENSAJE, :ESTANCIA;
      Leave;
    End
  End

  Suspend;
End
^

-- The window a punch falls in on one row, from the row's scheduled instants
-- and the tolerances of the row, the company and the employee.
Create Or Alter Procedure P_VALIDA_CHECADA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPOHORARIO Integer,
  CONTROLDERETARDOS Integer,
  HORARIOGENERALCOMIDA Integer,
  TIPODIA Integer)
As
Declare Variable XEMPLEADO Integer;
Declare Variable XE TimeStamp;
Declare Variable XS TimeStamp;
Declare Variable XLS TimeStamp;
Declare Variable XLE TimeStamp;
Declare Variable XSTATUSENTRADA Char(1);
Declare Variable XSTATUSSALIDA Char(1);
Declare Variable XREGENTRADA TimeStamp;
Declare Variable XREGSALIDA TimeStamp;
Declare Variable XMINUTOSCOMIDA Integer;
Declare Variable XMINUTOSTRABAJAR Integer;
Declare Variable XTOLE Integer;
Declare Variable XTOLS Integer;
Declare Variable XTOLLS Integer;
Declare Variable XTOLLE Integer;
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Declare Variable XINC1 Integer;
Declare Variable XINC2 Integer;
Declare Variable XINC3 Integer;
Declare Variable XINC4 Integer;
Declare Variable XBE Integer;
Declare Variable XAX Integer;
Declare Variable XAL Integer;
Declare Variable XBR Integer;
Declare Variable XLIM Integer;
Declare Variable XABIERTO Integer;
Declare Variable XAE Integer;
Declare Variable XSIGUIENTE TimeStamp;
Declare Variable XHASTA Integer;
Declare Variable XDIA TimeStamp;
Begin
  TIPOHORARIO = 0;
  CONTROLDERETARDOS = 0;
  HORARIOGENERALCOMIDA = 0;
  TIPODIA = 0;

  Select ClaveEmpleado, TipoDia, Entrada, Salida, EntradaComida, SalidaComida, StatusEntrada, StatusSalida,
         RegistroEntrada, RegistroSalida, MinutosParaComida, MinutosPorTrabajar, EntradaTolerancia,
         SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, MinutosEntrarTarde,
         MinutosSalirTemprano, ClaveIncidencia, ClaveIncidencia_2, ClaveIncidencia_3, ClaveIncidencia_4
    From Asistencia
    Where NumAsistencia = :ANUMASISTENCIA
    Into :XEMPLEADO, :TIPODIA, :XE, :XS, :XLS, :XLE, :XSTATUSENTRADA, :XSTATUSSALIDA,
         :XREGENTRADA, :XREGSALIDA, :XMINUTOSCOMIDA, :XMINUTOSTRABAJAR, :XTOLE,
         :XTOLS, :XTOLLS, :XTOLLE, :XTARDE,
         :XTEMPRANO, :XINC1, :XINC2, :XINC3, :XINC4;
  If (XEMPLEADO Is Null) Then
  Begin
    TIPODIA = 0;
    Suspend;
    Exit;
  End
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);

  If (TIPODIA <> 1) Then
  Begin
    -- A day off takes an entry and then an exit; the very punch that filled
    -- a slot is offered to that slot again so re-registering changes nothing.
    If (TIPODIA In (2, 3, 4) And Cast(XE As Date) = Cast(AHORACHECADA As Date)) Then
    Begin
      If (XSTATUSENTRADA <> 'S' Or XREGENTRADA = AHORACHECADA) Then
        TIPOHORARIO = 1;
      Else If (XSTATUSSALIDA <> 'S' Or XREGSALIDA = AHORACHECADA) Then
        TIPOHORARIO = 4;
    End
    Suspend;
    Exit;
  End

  Select ToleranciaEntrada, ToleranciaSalida, ToleranciaEntradaComida, ToleranciaSalidaComida, ControlDeRetardos
    From Empresa
    Where ClaveEmpresa = 1
    Into :XBE, :XAX, :XAL, :XBR, :CONTROLDERETARDOS;
  Select LimiteParaChecar + 1, HorarioGeneralComida, HorarioEntradaAbierto
    From Empleados
    Where ClaveEmpleado = :XEMPLEADO
    Into :XLIM, :HORARIOGENERALCOMIDA, :XABIERTO;
  XBE = Coalesce(XBE, 0);
  XAX = Coalesce(XAX, 0);
  XAL = Coalesce(XAL, 0);
  XBR = Coalesce(XBR, 0);
  CONTROLDERETARDOS = Coalesce(CONTROLDERETARDOS, 0);
  XLIM = Coalesce(XLIM, 61);
  HORARIOGENERALCOMIDA = Coalesce(HORARIOGENERALCOMIDA, 0);
  XABIERTO = Coalesce(XABIERTO, 0);

  -- Open entry: the first punch near the entry fixes the day's schedule.
  If (XABIERTO > 0 And Cast(XE As Date) = Cast(AHORACHECADA As Date) And XSTATUSENTRADA <> 'S'
      And AHORACHECADA > DateAdd(-XBE Minute To XE) And AHORACHECADA < XLS) Then
  Begin
    XE = AHORACHECADA;
    XS = DateAdd(XMINUTOSTRABAJAR Minute To AHORACHECADA);
    Update Asistencia Set Entrada = :XE, Salida = :XS Where NumAsistencia = :ANUMASISTENCIA;
  End

  -- The exit window must end before the next shift's entry window opens.
  XSIGUIENTE = Null;
  Select Min(Entrada) From Asistencia
    Where ClaveEmpleado = :XEMPLEADO And TipoDia = 1
      And Entrada >= :XDIA And Entrada < DateAdd(2 Day To :XDIA) And Entrada > :XS
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Into :XSIGUIENTE;
  If (XSIGUIENTE Is Not Null) Then
  Begin
    XHASTA = DateDiff(Minute, XS, DateAdd(-XBE Minute To XSIGUIENTE));
    -- Never negative: a split shift with a short gap still has an exit window.
    If (XAX > XHASTA) Then
      XAX = MaxValue(XHASTA - 120, 0);
  End

  If ((XINC1 > 0 Or XINC2 > 0 Or XINC3 > 0 Or XINC4 > 0) And (XTARDE > 0 Or XTEMPRANO > 0)) Then
  Begin
    If (XINC4 > 0) Then
      Select ENTRADA, SALIDA From P_CAMBIOS_POR_INCIDENCIA(:XINC4, :XE, :XS, :XTARDE, :XTEMPRANO) Into :XE, :XS;
    If (XINC3 > 0) Then
      Select ENTRADA, SALIDA From P_CAMBIOS_POR_INCIDENCIA(:XINC3, :XE, :XS, :XTARDE, :XTEMPRANO) Into :XE, :XS;
    If (XINC2 > 0) Then
      Select ENTRADA, SALIDA From P_CAMBIOS_POR_INCIDENCIA(:XINC2, :XE, :XS, :XTARDE, :XTEMPRANO) Into :XE, :XS;
    If (XINC1 > 0) Then
      Select ENTRADA, SALIDA From P_CAMBIOS_POR_INCIDENCIA(:XINC1, :XE, :XS, :XTARDE, :XTEMPRANO) Into :XE, :XS;
  End

  If (XTOLE < XLIM) Then
    XAE = XLIM;
  Else
    XAE = XTOLE;

  -- Later tests override earlier ones where windows touch.
  If (AHORACHECADA < DateAdd(-XBE Minute To XE)) Then
    TIPOHORARIO = 10;
  If (AHORACHECADA >= DateAdd(-XBE Minute To XE)
      And AHORACHECADA <= DateAdd(1 Millisecond To DateAdd(XAE Minute To XE))) Then
    TIPOHORARIO = 1;
  If (XMINUTOSCOMIDA > 0) Then
  Begin
    If (AHORACHECADA > DateAdd(XAE Minute To XE) And AHORACHECADA < DateAdd(-XTOLLS Minute To XLS)) Then
      TIPOHORARIO = 11;
    If (AHORACHECADA >= DateAdd(-XTOLLS Minute To XLS) And AHORACHECADA <= DateAdd(XAL Minute To XLS)) Then
      TIPOHORARIO = 2;
    If (AHORACHECADA > DateAdd(XAL Minute To XLS) And AHORACHECADA < DateAdd(-XBR Minute To XLE)) Then
      TIPOHORARIO = 12;
    If (AHORACHECADA >= DateAdd(-XBR Minute To XLE) And AHORACHECADA <= DateAdd(XTOLLE + 1 Minute To XLE)) Then
      TIPOHORARIO = 3;
    If (AHORACHECADA > DateAdd(XTOLLE + 1 Minute To XLE) And AHORACHECADA <= DateAdd(-XTOLS Minute To XS)) Then
      TIPOHORARIO = 13;
  End
  Else
  Begin
    If (AHORACHECADA >= DateAdd(XAE Minute To XE) And AHORACHECADA <= DateAdd(-XTOLS Minute To XS)) Then
      TIPOHORARIO = 13;
  End
  If (AHORACHECADA > DateAdd(-1 Millisecond To DateAdd(-XTOLS Minute To XS))
      And AHORACHECADA <= DateAdd(XAX Minute To XS)) Then
    TIPOHORARIO = 4;
  If (AHORACHECADA > DateAdd(XAX Minute To XS) And AHORACHECADA < DateAdd(XAX + 60 Minute To XS)) Then
    TIPOHORARIO = 14;

  Suspend;
End
^

-- Fills the slot of the window, or answers that it is already filled.
Create Or Alter Procedure P_REGISTRO_VALIDADO (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  AHORARIOVALIDADO Integer,
  ACONTROLDERETARDOS Integer,
  AHORARIOGENERALCOMIDA Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer,
  RETARDOS Integer)
As
Declare Variable XEMPLEADO Integer;
Declare Variable XSE Char(1);
Declare Variable XSS Char(1);
Declare Variable XSLS Char(1);
Declare Variable XSLE Char(1);
Declare Variable XRE TimeStamp;
Declare Variable XRS TimeStamp;
Declare Variable XRLS TimeStamp;
Declare Variable XRLE TimeStamp;
Declare Variable XRETARDO Integer;
Declare Variable XTOLERANCIA Integer;
Declare Variable XMENSAJE Integer;
Declare Variable XRETARDOS Integer;
Declare Variable XMINUTOS Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;
  RETARDOS = 0;

  Select ClaveEmpleado, StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida,
         RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida
    From Asistencia
    Where NumAsistencia = :ANUMASISTENCIA
    Into :XEMPLEADO, :XSE, :XSS, :XSLS, :XSLE, :XRE, :XRS, :XRLS, :XRLE;

  If (AHORARIOVALIDADO = 1) Then
  Begin
    If (XSE <> 'S') Then
    Begin
      Select RETARDOENTRADA, ENTRADATOLERANCIA
        From P_GUARDA_ENTRADA(:ANUMASISTENCIA, :AHORACHECADA, :AORIGEN)
        Into :XRETARDO, :XTOLERANCIA;
      MENSAJE = 7;
      If (XRETARDO > XTOLERANCIA) Then
      Begin
        If (ACONTROLDERETARDOS > 0) Then
        Begin
          XMENSAJE = 0;
          XRETARDOS = 0;
          Select MENSAJE, RETARDOS From P_CALCULA_RETARDOS(:XEMPLEADO, :AHORACHECADA)
            Into :XMENSAJE, :XRETARDOS;
          RETARDOS = Coalesce(XRETARDOS, 0);
          -- An excused or uncounted late entry is still a plain entry.
          MENSAJE = Coalesce(XMENSAJE, 0);
          If (MENSAJE = 0) Then
            MENSAJE = 7;
        End
        Else
          MENSAJE = 8;
      End
      TIPOCHECADA = 1;
    End
    Else
    Begin
      If (XRE = AHORACHECADA) Then
        TIPOCHECADA = 1;
      MENSAJE = 9;
    End
    Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:ANUMASISTENCIA) Into :XMINUTOS;
  End
  Else If (AHORARIOVALIDADO = 2) Then
  Begin
    If (XSLS <> 'S') Then
    Begin
      Execute Procedure P_GUARDA_ENTRADA_COMIDA :ANUMASISTENCIA, :AHORACHECADA, :AORIGEN, :AHORARIOGENERALCOMIDA;
      Execute Procedure P_CALCULA_COMIDA :ANUMASISTENCIA;
      TIPOCHECADA = 2;
      MENSAJE = 10;
    End
    Else
    Begin
      If (XRLS = AHORACHECADA) Then
        TIPOCHECADA = 2;
      MENSAJE = 11;
    End
  End
  Else If (AHORARIOVALIDADO = 3) Then
  Begin
    If (XSLE <> 'S') Then
    Begin
      -- Storing the lunch end already measures the lunch.
      Execute Procedure P_GUARDA_SALIDA_COMIDA :ANUMASISTENCIA, :AHORACHECADA, :AORIGEN;
      TIPOCHECADA = 4;
      MENSAJE = 12;
    End
    Else
    Begin
      If (XRLE = AHORACHECADA) Then
        TIPOCHECADA = 4;
      MENSAJE = 13;
    End
  End
  Else If (AHORARIOVALIDADO = 4) Then
  Begin
    If (XSS <> 'S') Then
    Begin
      Execute Procedure P_GUARDA_SALIDA :ANUMASISTENCIA, :AHORACHECADA, :AORIGEN;
      Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:ANUMASISTENCIA) Into :XMINUTOS;
      TIPOCHECADA = 3;
      MENSAJE = 14;
    End
    Else
    Begin
      If (XRS = AHORACHECADA) Then
        TIPOCHECADA = 3;
      MENSAJE = 15;
    End
  End

  Suspend;
End
^

-- Records the entry punch and its lateness in minutes.
Create Or Alter Procedure P_GUARDA_ENTRADA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  RETARDOENTRADA Integer,
  ENTRADATOLERANCIA Integer)
As
Declare Variable XEMPLEADO Integer;
Declare Variable XAUTOMATICA Integer;
Declare Variable XMINUTOS Integer;
Begin
  Update Asistencia
    Set RegistroEntrada = :AHORACHECADA, StatusEntrada = 'S', OrigenEntrada = :AORIGEN,
        RetardoEntrada = DateDiff(Minute, Entrada, :AHORACHECADA)
    Where NumAsistencia = :ANUMASISTENCIA
    Returning RetardoEntrada, EntradaTolerancia, ClaveEmpleado
    Into :RETARDOENTRADA, :ENTRADATOLERANCIA, :XEMPLEADO;

  XAUTOMATICA = 0;
  Select SalidaAutomaticaNormal From Empleados Where ClaveEmpleado = :XEMPLEADO Into :XAUTOMATICA;
  If (Coalesce(XAUTOMATICA, 0) > 0) Then
  Begin
    -- The status stays open: only a real exit punch closes the day.
    Update Asistencia
      Set Salida = DateAdd(MinutosPorTrabajar Minute To Entrada),
          RegistroSalida = DateAdd(MinutosPorTrabajar Minute To Entrada),
          OrigenSalida = :AORIGEN, StatusSalida = 'S'
      Where NumAsistencia = :ANUMASISTENCIA;
    Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:ANUMASISTENCIA) Into :XMINUTOS;
  End

  Suspend;
End
^

-- Records the lunch start; a flexible lunch starts now and ends a lunch
-- length later, so the lunch-end window follows it.
Create Or Alter Procedure P_GUARDA_ENTRADA_COMIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  AHORARIOGENERALCOMIDA Integer)
As
Begin
  If (AHORARIOGENERALCOMIDA <> 0) Then
    Update Asistencia
      Set RegistroEntradaComida = :AHORACHECADA, OrigenEntradaComida = :AORIGEN, StatusEntradaComida = 'S',
          EntradaComida = :AHORACHECADA,
          SalidaComida = DateAdd(MinutosParaComida Minute To Cast(:AHORACHECADA As TimeStamp))
      Where NumAsistencia = :ANUMASISTENCIA;
  Else
    Update Asistencia
      Set RegistroEntradaComida = :AHORACHECADA, OrigenEntradaComida = :AORIGEN, StatusEntradaComida = 'S'
      Where NumAsistencia = :ANUMASISTENCIA;
End
^

Create Or Alter Procedure P_GUARDA_SALIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
As
Begin
  Update Asistencia
    Set StatusAsistencia = 0, RegistroSalida = :AHORACHECADA, OrigenSalida = :AORIGEN, StatusSalida = 'S'
    Where NumAsistencia = :ANUMASISTENCIA;
End
^

Create Or Alter Procedure P_GUARDA_SALIDA_COMIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
As
Begin
  Update Asistencia
    Set RegistroSalidaComida = :AHORACHECADA, StatusSalidaComida = 'S', OrigenSalidaComida = :AORIGEN,
        MinutosDeComida = Case When StatusEntradaComida = 'S'
                               Then DateDiff(Minute, RegistroEntradaComida, :AHORACHECADA) Else 0 End
    Where NumAsistencia = :ANUMASISTENCIA;
End
^

Create Or Alter Procedure P_CALCULA_COMIDA (
  ANUMASISTENCIA Integer)
As
Begin
  Update Asistencia
    Set MinutosDeComida = DateDiff(Minute, RegistroEntradaComida, RegistroSalidaComida)
    Where NumAsistencia = :ANUMASISTENCIA And StatusEntradaComida = 'S' And StatusSalidaComida = 'S';
End
^

-- Flexible lunch: lunch may start at any time once the employee's minutes
-- since the entry have passed.
Create Or Alter Procedure P_HORARIO_GENERAL_COMIDA (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Declare Variable XMINUTOSCOMIDA Integer;
Declare Variable XSTATUS Char(1);
Declare Variable XENTRADA TimeStamp;
Declare Variable XGENERAL Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;

  Select MinutosParaComida, StatusEntradaComida, Entrada
    From Asistencia
    Where NumAsistencia = :ANUMASISTENCIA
    Into :XMINUTOSCOMIDA, :XSTATUS, :XENTRADA;
  If (Coalesce(XMINUTOSCOMIDA, 0) = 0 Or XSTATUS = 'S') Then
  Begin
    Suspend;
    Exit;
  End

  XGENERAL = 0;
  Select MinutosGeneralComida From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO Into :XGENERAL;
  If (AHORACHECADA < DateAdd(Coalesce(XGENERAL, 0) Minute To XENTRADA)) Then
    MENSAJE = 17;
  Else
  Begin
    Execute Procedure P_GUARDA_ENTRADA_COMIDA :ANUMASISTENCIA, :AHORACHECADA, :AORIGEN, 1;
    TIPOCHECADA = 2;
    MENSAJE = 10;
  End
  Suspend;
End
^

-- The daily break: the first punch near the break time starts it, later
-- ones end it.
Create Or Alter Procedure P_RECESO (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Declare Variable XHORA TimeStamp;
Declare Variable XDURACION Integer;
Declare Variable XB TimeStamp;
Declare Variable XDIA TimeStamp;
Declare Variable XSALIDA TimeStamp;
Declare Variable XINI TimeStamp;
Declare Variable XFIN TimeStamp;
Declare Variable XSTATUSFIN VarChar(1);
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;

  Select RecesoHora, RecesoDuracion From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XHORA, :XDURACION;
  Select Salida From Asistencia Where NumAsistencia = :ANUMASISTENCIA Into :XSALIDA;
  XDURACION = Coalesce(XDURACION, 15);
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);
  XB = DateAdd(Extract(Hour From XHORA) * 60 + Extract(Minute From XHORA) Minute To XDIA);

  If (XB < DateAdd(-1 Second To DateAdd(-(XDURACION + 10) Minute To XSALIDA))
      And AHORACHECADA > DateAdd(-1 Second To DateAdd(-5 Minute To XB))
      And AHORACHECADA < DateAdd(1 Second To DateAdd(XDURACION + 5 Minute To XB))) Then
  Begin
    XINI = Null;
    Select First 1 FechaINI, FechaFIN, StatusFIN
      From Recesos
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha >= :XDIA And Fecha < DateAdd(1 Day To :XDIA)
      Plan (Recesos Index (ID_Recesos))
      Into :XINI, :XFIN, :XSTATUSFIN;
    If (XINI Is Null) Then
    Begin
      Insert Into Recesos (ClaveEmpleado, Fecha, FechaINI, FechaFIN, StatusINI, StatusFIN, MinutosReceso)
        Values (:ACLAVEEMPLEADO, :XB, :AHORACHECADA, :AHORACHECADA, 'S', 'N', 0);
      TIPOCHECADA = 100;
      MENSAJE = 100;
    End
    Else If (XINI = AHORACHECADA) Then
    Begin
      -- The punch that started the break, registered again.
      TIPOCHECADA = 100;
      MENSAJE = 100;
    End
    Else
    Begin
      -- Minutes run from the start to the latest punch, counted once.
      If (XSTATUSFIN <> 'S' Or XFIN < AHORACHECADA) Then
        XFIN = AHORACHECADA;
      Update Recesos
        Set FechaFIN = :XFIN, StatusFIN = 'S', MinutosReceso = DateDiff(Minute, FechaINI, :XFIN)
        Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha >= :XDIA And Fecha < DateAdd(1 Day To :XDIA)
        Plan (Recesos Index (ID_Recesos));
      ESTANCIA = DateDiff(Minute, XINI, XFIN);
      TIPOCHECADA = 101;
      MENSAJE = 101;
    End
  End
  Suspend;
End
^

-- Work on a rest, vacation or holiday day: the first punch is the entry,
-- the next the exit, and every minute between is overtime.
Create Or Alter Procedure P_DESCANSO_TRABAJADO (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Declare Variable XPERMITE Integer;
Declare Variable XAUTOMATICO Integer;
Declare Variable XNUM Integer;
Declare Variable XANTERIOR Integer;
Declare Variable XDIA TimeStamp;
Declare Variable XSE Char(1);
Declare Variable XSS Char(1);
Declare Variable XRE TimeStamp;
Declare Variable XRS TimeStamp;
Declare Variable XENTRADA TimeStamp;
Declare Variable XTRABAJADOS Integer;
Declare Variable XW Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;

  Select TiempoExtraEnCualquierDia, TiempoExtraAutomatico From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XPERMITE, :XAUTOMATICO;
  If (Coalesce(XPERMITE, 0) = 0) Then
  Begin
    MENSAJE = 23;
    Suspend;
    Exit;
  End

  -- Work that began on the day off before continues there; also when this
  -- punch is the one that already closed it.
  XNUM = ANUMASISTENCIA;
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);
  XANTERIOR = Null;
  Select Max(NumAsistencia) From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia In (2, 3, 4)
      And Entrada >= DateAdd(-1 Day To :XDIA) And Entrada < :XDIA And StatusEntrada = 'S'
      And (StatusSalida <> 'S' Or RegistroSalida = :AHORACHECADA)
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Into :XANTERIOR;
  If (XANTERIOR Is Not Null) Then
    XNUM = XANTERIOR;

  Select StatusEntrada, StatusSalida, RegistroEntrada, RegistroSalida, Entrada, MinutosTrabajados
    From Asistencia
    Where NumAsistencia = :XNUM
    Into :XSE, :XSS, :XRE, :XRS, :XENTRADA, :XTRABAJADOS;

  -- The very punch that filled a slot, registered again, changes nothing.
  If (XSE = 'S' And XRE = AHORACHECADA) Then
  Begin
    TIPOCHECADA = 1;
    MENSAJE = 20;
  End
  Else If (XSS = 'S' And XRS = AHORACHECADA) Then
  Begin
    TIPOCHECADA = 3;
    MENSAJE = 22;
    ESTANCIA = XTRABAJADOS;
  End
  Else If (XSE = 'S' And XSS = 'S') Then
    MENSAJE = 15;
  Else If (XSE <> 'S') Then
  Begin
    Update Asistencia Set Entrada = :AHORACHECADA, RegistroEntrada = :AHORACHECADA, StatusEntrada = 'S'
      Where NumAsistencia = :XNUM;
    TIPOCHECADA = 1;
    MENSAJE = 20;
  End
  Else
  Begin
    XW = DateDiff(Minute, XENTRADA, AHORACHECADA);
    Update Asistencia
      Set Salida = :AHORACHECADA, RegistroSalida = :AHORACHECADA, StatusSalida = 'S',
          MinutosTrabajados = :XW, MinutosPorTrabajar = :XW, TiempoExtra = :XW,
          TiempoExtraAutorizado = Case When :XAUTOMATICO = 1 Then :XW Else 0 End
      Where NumAsistencia = :XNUM;
    TIPOCHECADA = 3;
    MENSAJE = 22;
    ESTANCIA = XW;
  End
  Suspend;
End
^
