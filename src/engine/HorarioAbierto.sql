-- Open schedules (with and without attendance control) and discontinuous
-- overtime: here the punches themselves give the times of the day.
-- (File format: see the head of Registro.sql.)
--
-- Re-registering a stored punch (reprocessing, the lateness recount) must
-- change nothing, so each procedure first recognises the punch that already
-- fills a row's entry or exit and answers as it did then.

-- Open schedule without a calendar: each entry makes its own row, the first
-- later punch that reaches the minimum stay closes it.
Create Or Alter Procedure P_HORARIO_ABIERTO (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Declare Variable XDIA TimeStamp;
Declare Variable XVACIO TimeStamp;
Declare Variable XMINIMO Integer;
Declare Variable XAUTOMATICA Integer;
Declare Variable XMINUTOSAUTOMATICA Integer;
Declare Variable XNUM Integer;
Declare Variable XTIPODIA Integer;
Declare Variable XTRABAJADOS Integer;
Declare Variable XPENDIENTES Integer;
Declare Variable XENTRADA TimeStamp;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);
  XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);

  XMINIMO = Null;
  Select MinutosHorarioAbierto From Empresa Where ClaveEmpresa = 1 Into :XMINIMO;
  XMINIMO = Coalesce(XMINIMO, 60);
  Select SalidaAutomatica, MinutosSalidaAutomatica From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XAUTOMATICA, :XMINUTOSAUTOMATICA;
  XAUTOMATICA = Coalesce(XAUTOMATICA, 0);
  XMINUTOSAUTOMATICA = Coalesce(XMINUTOSAUTOMATICA, 0);

  -- The punch that is already a row's entry.
  XNUM = Null;
  Select First 1 NumAsistencia, TipoDia From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusEntrada = 'S' And RegistroEntrada = :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XTIPODIA;
  If (XNUM Is Not Null) Then
  Begin
    TIPOCHECADA = IIf(XTIPODIA = 100, 200, 1);
    MENSAJE = IIf(XTIPODIA = 100, 41, 2);
    Suspend;
    Exit;
  End

  -- The punch that is already a row's exit; an automatic exit was never a
  -- punch, so a punch at that very instant stays what it was.
  XNUM = Null;
  Select First 1 NumAsistencia, TipoDia, MinutosTrabajados From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusSalida = 'S' And RegistroSalida = :AHORACHECADA
      And Not (:XAUTOMATICA > 0 And TipoDia <> 100
               And RegistroSalida = DateAdd(:XMINUTOSAUTOMATICA Minute To RegistroEntrada))
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XTIPODIA, :XTRABAJADOS;
  If (XNUM Is Not Null) Then
  Begin
    If (XTIPODIA = 100) Then
    Begin
      TIPOCHECADA = 201;
      MENSAJE = 42;
    End
    Else
    Begin
      TIPOCHECADA = 3;
      MENSAJE = 3;
      ESTANCIA = XTRABAJADOS;
    End
    Suspend;
    Exit;
  End

  Select Count(*) From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
      And StatusEntrada = 'S' And StatusSalida <> 'S' And Entrada < :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Into :XPENDIENTES;

  -- Inside a stay already closed: nothing to do.
  If (Exists(Select 1 From Asistencia
             Where ClaveEmpleado = :ACLAVEEMPLEADO
               And ((Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA))
                    Or (Salida >= :XDIA And Salida < DateAdd(1 Day To :XDIA)))
               And StatusEntrada = 'S' And StatusSalida = 'S'
               And Entrada <= :AHORACHECADA And Salida >= :AHORACHECADA
             Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    Suspend;
    Exit;
  End

  If (XPENDIENTES = 0) Then
  Begin
    XNUM = Gen_Id(NumAsistencia, 1);
    Insert Into Asistencia (
      NumAsistencia, ClaveEmpleado, NumDia, ClaveIncidencia, TipoDia,
      Entrada, Salida, EntradaComida, SalidaComida,
      RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida,
      RetardoEntrada, RetardoSalida, RetardoEntradaComida, RetardoSalidaComida,
      MinutosPorTrabajar, MinutosTrabajados, MinutosParaComida, MinutosDeComida,
      EntradaTolerancia, SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia,
      StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida,
      OrigenEntrada, OrigenSalida, OrigenEntradaComida, OrigenSalidaComida)
    Values (
      :XNUM, :ACLAVEEMPLEADO, Extract(WeekDay From DateAdd(-1 Day To :XDIA)) + 1, 0, 1,
      :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
      :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
      0, 0, 0, 0,
      0, 0, 0, 0,
      0, 0, 0, 0,
      'S', 'N', 'N', 'N',
      :AORIGEN, 0, 0, 0);
    If (XAUTOMATICA > 0) Then
      Update Asistencia
        Set Salida = DateAdd(:XMINUTOSAUTOMATICA Minute To Entrada),
            RegistroSalida = DateAdd(:XMINUTOSAUTOMATICA Minute To Entrada),
            OrigenSalida = :AORIGEN, StatusSalida = 'S',
            MinutosPorTrabajar = :XMINUTOSAUTOMATICA, MinutosTrabajados = :XMINUTOSAUTOMATICA
        Where NumAsistencia = :XNUM;
    TIPOCHECADA = 1;
    MENSAJE = 2;
    Suspend;
    Exit;
  End

  Select First 1 NumAsistencia, Entrada From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
      And StatusEntrada = 'S' And StatusSalida <> 'S' And Entrada < :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XENTRADA;
  If (XENTRADA >= AHORACHECADA) Then
  Begin
    Suspend;
    Exit;
  End

  ESTANCIA = DateDiff(Minute, XENTRADA, AHORACHECADA);
  If (ESTANCIA < XMINIMO) Then
  Begin
    ESTANCIA = XMINIMO;
    MENSAJE = 4;
  End
  Else
  Begin
    Update Asistencia
      Set Salida = :AHORACHECADA, RegistroSalida = :AHORACHECADA, OrigenSalida = :AORIGEN, StatusSalida = 'S',
          MinutosPorTrabajar = :ESTANCIA, MinutosTrabajados = :ESTANCIA
      Where NumAsistencia = :XNUM;
    TIPOCHECADA = 3;
    MENSAJE = 3;
  End
  Suspend;
End
^

-- Open schedule with attendance control: the calendar makes the days, the
-- punches fill their times. With first-and-last only the day's earliest
-- and latest punches count; otherwise pairs of punches make stays, the
-- first one filling the generated row.
Create Or Alter Procedure P_HORARIO_ABIERTO_CA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Declare Variable XDIA TimeStamp;
Declare Variable XVACIO TimeStamp;
Declare Variable XMINIMO Integer;
Declare Variable XAUTOMATICA Integer;
Declare Variable XMINUTOSAUTOMATICA Integer;
Declare Variable XPRIMERAULTIMA Integer;
Declare Variable XNUM Integer;
Declare Variable XTIPODIA Integer;
Declare Variable XTRABAJADOS Integer;
Declare Variable XPENDIENTES Integer;
Declare Variable XENTRADA TimeStamp;
Declare Variable XSE Char(1);
Declare Variable XSS Char(1);
Declare Variable XRE TimeStamp;
Declare Variable XRS TimeStamp;
Declare Variable XULTIMA TimeStamp;
Declare Variable XGUARDADA Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  ESTANCIA = 0;
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);
  XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);

  XMINIMO = Null;
  Select MinutosHorarioAbierto From Empresa Where ClaveEmpresa = 1 Into :XMINIMO;
  XMINIMO = Coalesce(XMINIMO, 60);
  Select SalidaAutomatica, MinutosSalidaAutomatica, PrimeraUltima From Empleados
    Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XAUTOMATICA, :XMINUTOSAUTOMATICA, :XPRIMERAULTIMA;
  XAUTOMATICA = Coalesce(XAUTOMATICA, 0);
  XMINUTOSAUTOMATICA = Coalesce(XMINUTOSAUTOMATICA, 0);
  XPRIMERAULTIMA = Coalesce(XPRIMERAULTIMA, 0);

  If (XPRIMERAULTIMA = 1) Then
  Begin
    -- The day's row; discontinuous-overtime rows are no surplus of the day.
    XNUM = Null;
    Select First 1 NumAsistencia, StatusEntrada, StatusSalida, RegistroEntrada, RegistroSalida, MinutosTrabajados
      From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO
        And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA) And TipoDia <> 100
      Plan (Asistencia Index (ID_EmpleadoEntrada))
      Order By NumAsistencia
      Into :XNUM, :XSE, :XSS, :XRE, :XRS, :XTRABAJADOS;

    -- A stored punch registered again: its entry or exit, or a punch in
    -- between that keeps the type it was given (a former last punch stays
    -- an exit, a displaced entry stays not valid).
    If (XNUM Is Not Null) Then
    Begin
      If (XSE = 'S' And XRE = AHORACHECADA) Then
      Begin
        TIPOCHECADA = 1;
        MENSAJE = 2;
        Suspend;
        Exit;
      End
      If (XSS = 'S' And XRS = AHORACHECADA) Then
      Begin
        TIPOCHECADA = 3;
        MENSAJE = 3;
        ESTANCIA = XTRABAJADOS;
        Suspend;
        Exit;
      End
      If (XSE = 'S' And XSS = 'S' And AHORACHECADA > XRE And AHORACHECADA < XRS) Then
      Begin
        XGUARDADA = Null;
        Select First 1 TipoChecada From Checadas
          Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha = :AHORACHECADA
          Plan (Checadas Index (ID_Checadas))
          Into :XGUARDADA;
        If (XGUARDADA Is Not Null) Then
        Begin
          TIPOCHECADA = XGUARDADA;
          Suspend;
          Exit;
        End
      End
    End

    -- One surplus row of the date goes at each punch; the day's row is the
    -- lowest, so it stays.
    If ((Select Count(*) From Asistencia
         Where ClaveEmpleado = :ACLAVEEMPLEADO
           And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA) And TipoDia <> 100
         Plan (Asistencia Index (ID_EmpleadoEntrada))) > 1) Then
      Delete From Asistencia
        Where NumAsistencia = (Select Max(NumAsistencia) From Asistencia
                               Where ClaveEmpleado = :ACLAVEEMPLEADO
                                 And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                                 And TipoDia <> 100
                               Plan (Asistencia Index (ID_EmpleadoEntrada)));

    If (XNUM Is Null) Then
    Begin
      Suspend;
      Exit;
    End

    If (XSE <> 'S' Or AHORACHECADA < XRE) Then
    Begin
      Update Asistencia
        Set Entrada = :AHORACHECADA, RegistroEntrada = :AHORACHECADA, StatusEntrada = 'S', OrigenEntrada = :AORIGEN
        Where NumAsistencia = :XNUM;
      If (XSE = 'S' And XSS = 'S') Then
      Begin
        Update Asistencia
          Set MinutosPorTrabajar = DateDiff(Minute, :AHORACHECADA, RegistroSalida),
              MinutosTrabajados = DateDiff(Minute, :AHORACHECADA, RegistroSalida)
          Where NumAsistencia = :XNUM;
        Update Checadas Set TipoChecada = 0
          Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoChecada = 1
            And Fecha >= :XDIA And Fecha < DateAdd(1 Day To :XDIA) And Fecha <> :AHORACHECADA
          Plan (Checadas Index (ID_Checadas));
      End
      TIPOCHECADA = 1;
      MENSAJE = 2;
      Suspend;
      Exit;
    End

    If (XSS <> 'S' Or AHORACHECADA > XRS) Then
    Begin
      ESTANCIA = DateDiff(Minute, XRE, AHORACHECADA);
      If (ESTANCIA < XMINIMO) Then
      Begin
        ESTANCIA = XMINIMO;
        MENSAJE = 4;
      End
      Else
      Begin
        -- A punched exit ends the absence, as on a fixed schedule.
        Update Asistencia
          Set StatusAsistencia = 0, Salida = :AHORACHECADA, RegistroSalida = :AHORACHECADA,
              OrigenSalida = :AORIGEN, StatusSalida = 'S',
              MinutosPorTrabajar = :ESTANCIA, MinutosTrabajados = :ESTANCIA
          Where NumAsistencia = :XNUM;
        TIPOCHECADA = 3;
        MENSAJE = 3;
      End
    End
    Suspend;
    Exit;
  End

  -- Every punch counts: a stored one is recognised by the slot it fills.
  XNUM = Null;
  Select First 1 NumAsistencia, TipoDia From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusEntrada = 'S' And RegistroEntrada = :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XTIPODIA;
  If (XNUM Is Not Null) Then
  Begin
    TIPOCHECADA = IIf(XTIPODIA = 100, 200, 1);
    MENSAJE = IIf(XTIPODIA = 100, 41, 2);
    Suspend;
    Exit;
  End
  XNUM = Null;
  Select First 1 NumAsistencia, TipoDia, MinutosTrabajados From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusSalida = 'S' And RegistroSalida = :AHORACHECADA
      And Not (:XAUTOMATICA > 0 And TipoDia <> 100
               And RegistroSalida = DateAdd(:XMINUTOSAUTOMATICA Minute To RegistroEntrada))
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XTIPODIA, :XTRABAJADOS;
  If (XNUM Is Not Null) Then
  Begin
    If (XTIPODIA = 100) Then
    Begin
      TIPOCHECADA = 201;
      MENSAJE = 42;
    End
    Else
    Begin
      TIPOCHECADA = 3;
      MENSAJE = 3;
      ESTANCIA = XTRABAJADOS;
    End
    Suspend;
    Exit;
  End

  Select Count(*) From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
      And StatusEntrada = 'S' And StatusSalida <> 'S' And Entrada < :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Into :XPENDIENTES;

  If (XPENDIENTES = 0) Then
  Begin
    If (Exists(Select 1 From Asistencia
               Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusSalida = 'S'
                 And RegistroSalida >= :AHORACHECADA And RegistroSalida < DateAdd(1 Day To :XDIA)
               Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
    Begin
      Suspend;
      Exit;
    End

    -- A new entry needs at least 11 minutes after the day's last exit.
    XULTIMA = Null;
    Select Max(RegistroSalida) From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO And StatusSalida = 'S'
        And RegistroSalida >= :XDIA And RegistroSalida < DateAdd(1 Day To :XDIA)
      Plan (Asistencia Index (ID_EmpleadoEntrada))
      Into :XULTIMA;
    If (XULTIMA Is Not Null And DateDiff(Minute, XULTIMA, AHORACHECADA) < 11) Then
    Begin
      Suspend;
      Exit;
    End

    TIPOCHECADA = 1;
    MENSAJE = 2;

    -- The first entry fills the generated row of the day; later ones add rows.
    XNUM = Null;
    Select First 1 NumAsistencia From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO
        And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
        And StatusEntrada <> 'S' And StatusSalida <> 'S'
      Plan (Asistencia Index (ID_EmpleadoEntrada))
      Order By NumAsistencia
      Into :XNUM;
    If (XNUM Is Null) Then
    Begin
      XNUM = Gen_Id(NumAsistencia, 1);
      Insert Into Asistencia (
        NumAsistencia, ClaveEmpleado, NumDia, ClaveIncidencia, TipoDia,
        Entrada, Salida, EntradaComida, SalidaComida,
        RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida,
        RetardoEntrada, RetardoSalida, RetardoEntradaComida, RetardoSalidaComida,
        MinutosPorTrabajar, MinutosTrabajados, MinutosParaComida, MinutosDeComida,
        EntradaTolerancia, SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia,
        StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida,
        OrigenEntrada, OrigenSalida, OrigenEntradaComida, OrigenSalidaComida)
      Values (
        :XNUM, :ACLAVEEMPLEADO, Extract(WeekDay From DateAdd(-1 Day To :XDIA)) + 1, 0, 1,
        :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
        :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        'S', 'N', 'N', 'N',
        :AORIGEN, 0, 0, 0);
    End
    Else
      Update Asistencia
        Set Entrada = :AHORACHECADA, RegistroEntrada = :AHORACHECADA, StatusEntrada = 'S', OrigenEntrada = :AORIGEN
        Where NumAsistencia = :XNUM;

    -- The automatic exit is no punch: the absence flag stays as it is.
    If (XAUTOMATICA > 0) Then
      Update Asistencia
        Set Salida = DateAdd(:XMINUTOSAUTOMATICA Minute To Entrada),
            RegistroSalida = DateAdd(:XMINUTOSAUTOMATICA Minute To Entrada),
            OrigenSalida = :AORIGEN, StatusSalida = 'S',
            MinutosPorTrabajar = :XMINUTOSAUTOMATICA, MinutosTrabajados = :XMINUTOSAUTOMATICA
        Where NumAsistencia = :XNUM;
    Suspend;
    Exit;
  End

  Select First 1 NumAsistencia, Entrada From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
      And StatusEntrada = 'S' And StatusSalida <> 'S' And Entrada < :AHORACHECADA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM, :XENTRADA;
  If (XENTRADA >= AHORACHECADA) Then
  Begin
    Suspend;
    Exit;
  End

  ESTANCIA = DateDiff(Minute, XENTRADA, AHORACHECADA);
  If (ESTANCIA < XMINIMO) Then
  Begin
    ESTANCIA = XMINIMO;
    MENSAJE = 4;
  End
  Else
  Begin
    -- A punched exit ends the absence, as on a fixed schedule.
    Update Asistencia
      Set StatusAsistencia = 0, Salida = :AHORACHECADA, RegistroSalida = :AHORACHECADA,
          OrigenSalida = :AORIGEN, StatusSalida = 'S',
          MinutosPorTrabajar = :ESTANCIA, MinutosTrabajados = :ESTANCIA
      Where NumAsistencia = :XNUM;
    TIPOCHECADA = 3;
    MENSAJE = 3;
  End
  Suspend;
End
^

-- Discontinuous overtime: after the working day's exit the employee may come
-- back; that stint is a row of its own (day type 100) whose minutes are
-- overtime. A type of 0 hands the punch on to the employee's own rules.
Create Or Alter Procedure P_TIEMPO_EXTRA_DISCONTINUO (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer)
As
Declare Variable XDIA TimeStamp;
Declare Variable XVACIO TimeStamp;
Declare Variable XAUTOMATICO Integer;
Declare Variable XNUM Integer;
Begin
  TIPOCHECADA = 0;
  MENSAJE = 0;
  XDIA = Cast(Cast(AHORACHECADA As Date) As TimeStamp);
  XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);

  -- A stored punch registered again: the entry or exit of an overtime row.
  If (Exists(Select 1 From Asistencia
             Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
               And StatusEntrada = 'S' And RegistroEntrada = :AHORACHECADA
             Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    TIPOCHECADA = 200;
    MENSAJE = 41;
    Suspend;
    Exit;
  End
  If (Exists(Select 1 From Asistencia
             Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
               And StatusSalida = 'S' And RegistroSalida = :AHORACHECADA
             Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    TIPOCHECADA = 201;
    MENSAJE = 42;
    Suspend;
    Exit;
  End

  -- The day's overtime is already done.
  If (Exists(Select 1 From Asistencia
             Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
               And StatusEntrada = 'S' And StatusSalida = 'S'
               And RegistroSalida >= :XDIA And RegistroSalida < DateAdd(1 Day To :XDIA)
             Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    MENSAJE = 15;
    Suspend;
    Exit;
  End

  If (Exists(Select 1 From Asistencia
             Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 1
               And StatusEntrada = 'S' And StatusSalida = 'S'
               And RegistroSalida >= :XDIA And RegistroSalida < :AHORACHECADA
             Plan (Asistencia Index (ID_EmpleadoEntrada)))
      And Not Exists(Select 1 From Asistencia
                     Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
                       And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                       And StatusEntrada = 'S' And StatusSalida <> 'S'
                     Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
  Begin
    Insert Into Asistencia (
      NumAsistencia, ClaveEmpleado, NumDia, ClaveIncidencia, TipoDia,
      Entrada, Salida, EntradaComida, SalidaComida,
      RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida,
      RetardoEntrada, RetardoSalida, RetardoEntradaComida, RetardoSalidaComida,
      MinutosPorTrabajar, MinutosTrabajados, MinutosParaComida, MinutosDeComida,
      EntradaTolerancia, SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia,
      StatusEntrada, StatusSalida, StatusEntradaComida, StatusSalidaComida,
      OrigenEntrada, OrigenSalida, OrigenEntradaComida, OrigenSalidaComida)
    Values (
      Gen_Id(NumAsistencia, 1), :ACLAVEEMPLEADO, Extract(WeekDay From DateAdd(-1 Day To :XDIA)) + 1, 0, 100,
      :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
      :AHORACHECADA, :XVACIO, :XVACIO, :XVACIO,
      0, 0, 0, 0,
      0, 0, 0, 0,
      0, 0, 0, 0,
      'S', 'N', 'N', 'N',
      :AORIGEN, 0, 0, 0);
    TIPOCHECADA = 200;
    MENSAJE = 41;
    Suspend;
    Exit;
  End

  -- Overtime begun the evening before ends now when today's work has not
  -- begun yet (or today is a day off).
  XNUM = Null;
  Select First 1 NumAsistencia From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
      And StatusEntrada = 'S' And StatusSalida <> 'S'
      And RegistroEntrada >= DateAdd(-1 Day To :XDIA) And RegistroEntrada < :XDIA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By NumAsistencia
    Into :XNUM;
  If (XNUM Is Not Null
      And Not Exists(Select 1 From Asistencia
                     Where ClaveEmpleado = :ACLAVEEMPLEADO
                       And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                       And (Entrada > :AHORACHECADA Or TipoDia In (2, 3, 4))
                     Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
    XNUM = Null;

  -- Overtime of today ends at a later punch; an earlier punch registered
  -- again must not close it backwards.
  If (XNUM Is Null) Then
    Select First 1 NumAsistencia From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO And TipoDia = 100
        And StatusEntrada = 'S' And StatusSalida <> 'S'
        And RegistroEntrada >= :XDIA And RegistroEntrada < :AHORACHECADA
      Plan (Asistencia Index (ID_EmpleadoEntrada))
      Order By NumAsistencia
      Into :XNUM;

  If (XNUM Is Not Null) Then
  Begin
    XAUTOMATICO = 0;
    Select TiempoExtraAutomatico From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO Into :XAUTOMATICO;
    Update Asistencia
      Set StatusAsistencia = 0, Salida = :AHORACHECADA, RegistroSalida = :AHORACHECADA,
          OrigenSalida = :AORIGEN, StatusSalida = 'S',
          TiempoExtra = DateDiff(Minute, RegistroEntrada, :AHORACHECADA),
          TiempoExtraAutorizado = Case When :XAUTOMATICO = 1
                                       Then DateDiff(Minute, RegistroEntrada, :AHORACHECADA) Else 0 End
      Where NumAsistencia = :XNUM;
    TIPOCHECADA = 201;
    MENSAJE = 42;
  End

  Suspend;
End
^
