-- Reprocessing of one employee's range of dates: punches, overtime and
-- lateness computed again under today's master data. Only the dates of the
-- range count, both inclusive; the times passed with them are ignored.
-- (File format: see the head of Registro.sql.)

-- Rebuilds the range as if its punches arrived again: the rows are made
-- anew (or reset), the registered incidents put back on them and every
-- stored punch of the range registered again, in time order.
Create Or Alter Procedure P_REPROCESA_CHECADAS (
  ACLAVEEMPLEADO Integer,
  AFECHAINICIAL TimeStamp,
  AFECHAFINAL TimeStamp,
  AGENERACALENDARIOS Integer,
  ANUMDIA Integer,
  ASEMANA Integer)
Returns (
  REGISTROS Integer,
  DIASGENERADOS Integer)
As
Declare Variable XD1 Date;
Declare Variable XD2 Date;
Declare Variable XDESDE TimeStamp;
Declare Variable XHASTA TimeStamp;
Declare Variable XABIERTO Integer;
Declare Variable XCONTROL Integer;
Declare Variable XCALENDARIO Integer;
Declare Variable XPUNTERO TimeStamp;
Declare Variable XPNUMDIA Integer;
Declare Variable XPSEMANA Integer;
Declare Variable XNUEVO TimeStamp;
Declare Variable XULTIMA TimeStamp;
Declare Variable XUNUMDIA Integer;
Declare Variable XUSEMANA Integer;
Declare Variable XSEMANAS Integer;
Declare Variable XDIAS Integer;
Declare Variable XREGISTROS Integer;
Declare Variable XAVISO VarChar(100);
Declare Variable XFXR Integer;
Declare Variable XINCIDENCIA Integer;
Declare Variable XFECHA Date;
Declare Variable XDIA TimeStamp;
Declare Variable XVACIO TimeStamp;
Declare Variable XHORA TimeStamp;
Declare Variable XORIGEN Integer;
Declare Variable XESTACION Integer;
Declare Variable XNUMCHECADA Integer;
Declare Variable XMENSAJE Integer;
Declare Variable XAPARTE Integer;
Declare Variable XMARCA Integer;
-- The permit minutes of the rows set aside go to the new rows of the same
-- date that have none.
Declare Procedure DEVUELVE_PERMISOS (
  AEMPLEADO Integer,
  AAPARTE Integer,
  ADESDE TimeStamp,
  AHASTA TimeStamp)
As
Declare Variable XDIA TimeStamp;
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Begin
  For Select Entrada, MinutosEntrarTarde, MinutosSalirTemprano
    From Asistencia
    Where ClaveEmpleado = :AAPARTE And Entrada >= :ADESDE And Entrada < :AHASTA
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada
    Into :XDIA, :XTARDE, :XTEMPRANO
  Do
  Begin
    XDIA = Cast(Cast(XDIA As Date) As TimeStamp);
    Update Asistencia Set MinutosEntrarTarde = :XTARDE, MinutosSalirTemprano = :XTEMPRANO
      Where ClaveEmpleado = :AEMPLEADO And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
        And MinutosEntrarTarde = 0 And MinutosSalirTemprano = 0
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End
End
Begin
  REGISTROS = 0;
  DIASGENERADOS = 0;
  If (Coalesce(ACLAVEEMPLEADO, 0) = 0) Then
  Begin
    Suspend;
    Exit;
  End

  XABIERTO = Null;
  Select HorarioAbierto, ControlDeAsistencia, ClaveCalendario
    From Empleados
    Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XABIERTO, :XCONTROL, :XCALENDARIO;
  If (XABIERTO Is Null) Then
  Begin
    Suspend;
    Exit;
  End

  XD1 = Cast(AFECHAINICIAL As Date);
  XD2 = Cast(AFECHAFINAL As Date);
  XDESDE = Cast(XD1 As TimeStamp);
  XHASTA = DateAdd(1 Day To Cast(XD2 As TimeStamp));
  XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);
  -- Rows that are taken out of the way are kept under the negated employee
  -- key while the range is rebuilt, so their permit minutes can be carried
  -- over to the new rows of the same date (the register of incidents keeps
  -- the incident, not its minutes).
  XAPARTE = -ACLAVEEMPLEADO;

  If (XABIERTO > 0 Or AGENERACALENDARIOS = 1) Then
  Begin
    Update Asistencia Set ClaveEmpleado = :XAPARTE
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And (MinutosEntrarTarde <> 0 Or MinutosSalirTemprano <> 0)
      Plan (Asistencia Index (ID_EmpleadoEntrada));
    Delete From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End

  If (XABIERTO = 0 And AGENERACALENDARIOS = 1) Then
  Begin
    Select FechaCalendario, NumDia, Semana From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
      Into :XPUNTERO, :XPNUMDIA, :XPSEMANA;
    Update Empleados Set FechaCalendario = :XDESDE, NumDia = :ANUMDIA, Semana = :ASEMANA
      Where ClaveEmpleado = :ACLAVEEMPLEADO;
    XDIAS = 0;
    Select DIASAGREGADOS, AVISO From P_INIT_DIA(:ACLAVEEMPLEADO, DateDiff(Day From :XD1 To :XD2) + 1)
      Into :XDIAS, :XAVISO;
    DIASGENERADOS = Coalesce(XDIAS, 0);

    -- Regenerating a past range never moves the generation backwards; a
    -- refused generation leaves the pointer where it was.
    XNUEVO = Null;
    Select FechaCalendario From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO Into :XNUEVO;
    If (DIASGENERADOS = 0 Or XPUNTERO > XNUEVO) Then
      Update Empleados Set FechaCalendario = :XPUNTERO, NumDia = :XPNUMDIA, Semana = :XPSEMANA
        Where ClaveEmpleado = :ACLAVEEMPLEADO;

    -- A generated row on or after the pointer would be made twice by the
    -- next generation: the pointer goes to the day after the latest one.
    If (DIASGENERADOS > 0) Then
    Begin
      Select FechaCalendario, ClaveCalendario From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
        Into :XNUEVO, :XCALENDARIO;
      XULTIMA = Null;
      Select First 1 Entrada, NumDia, Semana
        From Asistencia
        Where ClaveEmpleado = :ACLAVEEMPLEADO And Semana > 0
        Plan (Asistencia Index (ID_EmpleadoEntrada))
        Order By Entrada Desc
        Into :XULTIMA, :XUNUMDIA, :XUSEMANA;
      If (XULTIMA Is Not Null And Cast(XULTIMA As Date) >= Cast(XNUEVO As Date)) Then
      Begin
        XUNUMDIA = XUNUMDIA + 1;
        If (XUNUMDIA > 7) Then
        Begin
          XUNUMDIA = 1;
          XUSEMANA = XUSEMANA + 1;
          XSEMANAS = Null;
          Select Max(Semana) From CalendarioDetalle Where ClaveCalendario = :XCALENDARIO Into :XSEMANAS;
          If (XUSEMANA > Coalesce(XSEMANAS, 1)) Then
            XUSEMANA = 1;
        End
        Update Empleados
          Set FechaCalendario = DateAdd(1 Day To Cast(Cast(:XULTIMA As Date) As TimeStamp)),
              NumDia = :XUNUMDIA, Semana = :XUSEMANA
          Where ClaveEmpleado = :ACLAVEEMPLEADO;
      End
    End
  End

  If (XABIERTO = 0 And AGENERACALENDARIOS <> 1) Then
  Begin
    -- Rows made by punches alone are made again by those punches.
    Delete From Asistencia
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
        And TipoDia = 100
      Plan (Asistencia Index (ID_EmpleadoEntrada));
    -- What the punches gave is taken back: a row whose punches are gone is
    -- neither late nor attended any more.
    Update Asistencia
      Set StatusEntrada = 'N', StatusSalida = 'N', StatusEntradaComida = 'N', StatusSalidaComida = 'N',
          MinutosTrabajados = 0, MinutosDeComida = 0, TiempoExtra = 0, TiempoExtraAutorizado = 0,
          RetardoEntrada = 0, NumRetardo = 0,
          StatusAsistencia = Iif(TipoDia = 1, 1, StatusAsistencia)
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
      Plan (Asistencia Index (ID_EmpleadoEntrada));
  End

  If (Exists(Select 1 From Incidencias Where FechaIncidencia Between :XD1 And :XD2
             Plan (Incidencias Index (ID_IncidenciasFechaIncidencia)))) Then
  Begin
    XFXR = Null;
    Select Min(ClaveIncidencia) From CatalogoIncidencias Where DescripcionCorta = 'FXR' Into :XFXR;
    If (XFXR Is Not Null And (XABIERTO > 0 Or XCONTROL > 0)) Then
    Begin
      Update Asistencia Set ClaveIncidencia = 0
        Where ClaveEmpleado = :ACLAVEEMPLEADO And Entrada >= :XDESDE And Entrada < :XHASTA
          And ClaveIncidencia = :XFXR
        Plan (Asistencia Index (ID_EmpleadoEntrada));
      Delete From Incidencias
        Where ClaveEmpleado = :ACLAVEEMPLEADO And ClaveIncidencia = :XFXR
          And FechaIncidencia Between :XD1 And :XD2
        Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha));
    End

    For Select ClaveIncidencia, FechaIncidencia
      From Incidencias
      Where ClaveEmpleado = :ACLAVEEMPLEADO And FechaIncidencia Between :XD1 And :XD2
      Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha))
      Order By FechaIncidencia, Num
      Into :XINCIDENCIA, :XFECHA
    Do
    Begin
      XDIA = Cast(XFECHA As TimeStamp);
      If (Not Exists(Select 1 From Asistencia
                     Where ClaveEmpleado = :ACLAVEEMPLEADO
                       And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                     Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
      Begin
        If (XABIERTO = 1 And Not Exists(Select 1 From Checadas
                                        Where ClaveEmpleado = :ACLAVEEMPLEADO
                                          And Fecha >= :XDIA And Fecha < DateAdd(1 Day To :XDIA)
                                        Plan (Checadas Index (ID_Checadas)))) Then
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
            NumRetardo, ClaveCalendario, HorarioAbierto, ControlDeAsistencia, HorarioEntradaAbierto)
          Values (
            Gen_Id(NumAsistencia, 1), :ACLAVEEMPLEADO, Extract(WeekDay From DateAdd(-1 Day To :XFECHA)) + 1, 0, 1, 0,
            :XDIA, :XVACIO, :XVACIO, :XVACIO,
            :XVACIO, :XVACIO, :XVACIO, :XVACIO,
            'N', 'N', 'N', 'N',
            1, 0, 0, 0,
            0, 0, 0, 0,
            0, 0, 0, 0,
            0, 0, 0, 0,
            0, 0, 0, 0,
            :XINCIDENCIA, 0, 0, 0,
            0, 0, 1, 0, 0);
        -- The date alone is made again. The nested call is marked, so it
        -- never comes back here, while a caller's own one-day request still
        -- gets its incidents back.
        Else If (rdb$get_context('USER_TRANSACTION', 'CHELVO_REPROCESO_ANIDADO') Is Null) Then
        Begin
          XREGISTROS = 0;
          XDIAS = 0;
          XMARCA = rdb$set_context('USER_TRANSACTION', 'CHELVO_REPROCESO_ANIDADO', '1');
          Select REGISTROS, DIASGENERADOS
            From P_REPROCESA_CHECADAS(:ACLAVEEMPLEADO, :XDIA, :XDIA, 1,
                                      Extract(WeekDay From DateAdd(-1 Day To :XFECHA)) + 1, 1)
            Into :XREGISTROS, :XDIAS;
          XMARCA = rdb$set_context('USER_TRANSACTION', 'CHELVO_REPROCESO_ANIDADO', Null);
          DIASGENERADOS = DIASGENERADOS + Coalesce(XDIAS, 0);
        End
      End

      If (Exists(Select 1 From Asistencia
                 Where ClaveEmpleado = :ACLAVEEMPLEADO
                   And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                 Plan (Asistencia Index (ID_EmpleadoEntrada)))
          And Not Exists(Select 1 From Asistencia
                         Where ClaveEmpleado = :ACLAVEEMPLEADO
                           And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
                           And (ClaveIncidencia = :XINCIDENCIA Or ClaveIncidencia_2 = :XINCIDENCIA)
                         Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
      Begin
        If (Exists(Select 1 From Asistencia
                   Where ClaveEmpleado = :ACLAVEEMPLEADO
                     And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA) And ClaveIncidencia = 0
                   Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
          Update Asistencia Set ClaveIncidencia = :XINCIDENCIA
            Where ClaveEmpleado = :ACLAVEEMPLEADO
              And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA) And ClaveIncidencia = 0
            Plan (Asistencia Index (ID_EmpleadoEntrada));
        Else
          Update Asistencia Set ClaveIncidencia_2 = :XINCIDENCIA
            Where ClaveEmpleado = :ACLAVEEMPLEADO
              And Entrada >= :XDIA And Entrada < DateAdd(1 Day To :XDIA)
            Plan (Asistencia Index (ID_EmpleadoEntrada));
      End
    End
  End

  -- Permits go back before the punches: they move the day's entry and exit.
  Execute Procedure DEVUELVE_PERMISOS :ACLAVEEMPLEADO, :XAPARTE, :XDESDE, :XHASTA;

  For Select NumChecada, Fecha, Origen, Estacion
    From Checadas
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha >= :XDESDE And Fecha < :XHASTA
    Plan (Checadas Index (ID_Checadas))
    Order By Fecha, NumChecada
    Into :XNUMCHECADA, :XHORA, :XORIGEN, :XESTACION
  Do
  Begin
    Select First 1 MENSAJE
      From P_REGISTRA_ASISTENCIA(:ACLAVEEMPLEADO, :XHORA, :XHORA, :XHORA, :XORIGEN, :XESTACION, :XNUMCHECADA)
      Into :XMENSAJE;
    REGISTROS = REGISTROS + 1;
  End

  -- Rows that only the punches could make (open schedules) get theirs now.
  Execute Procedure DEVUELVE_PERMISOS :ACLAVEEMPLEADO, :XAPARTE, :XDESDE, :XHASTA;
  Delete From Asistencia Where ClaveEmpleado = :XAPARTE And Entrada >= :XDESDE And Entrada < :XHASTA
    Plan (Asistencia Index (ID_EmpleadoEntrada));

  Suspend;
End
^

-- Worked minutes and overtime of every row of the range, computed again.
Create Or Alter Procedure P_REPROCESA_TIEMPO_EXTRA (
  ACLAVEEMPLEADO Integer,
  AFECHAINICIAL TimeStamp,
  AFECHAFINAL TimeStamp)
Returns (
  REGISTROS Integer)
As
Declare Variable XNUM Integer;
Declare Variable XMINUTOS Integer;
Begin
  REGISTROS = 0;
  If (Coalesce(ACLAVEEMPLEADO, 0) = 0) Then
  Begin
    Suspend;
    Exit;
  End

  For Select NumAsistencia
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= Cast(Cast(:AFECHAINICIAL As Date) As TimeStamp)
      And Entrada < DateAdd(1 Day To Cast(Cast(:AFECHAFINAL As Date) As TimeStamp))
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada
    Into :XNUM
  Do
  Begin
    Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:XNUM) Into :XMINUTOS;
    REGISTROS = REGISTROS + 1;
  End
  Suspend;
End
^

-- The lateness count of every period the range touches, taken again.
Create Or Alter Procedure P_REPROCESA_RETARDOS (
  ACLAVEEMPLEADO Integer,
  AFECHAINICIAL TimeStamp,
  AFECHAFINAL TimeStamp)
Returns (
  REGISTROS Integer)
As
Declare Variable XCONTROL Integer;
Declare Variable XENTRADA TimeStamp;
Declare Variable XMENSAJE Integer;
Declare Variable XRETARDOS Integer;
Begin
  REGISTROS = 0;
  If (Coalesce(ACLAVEEMPLEADO, 0) = 0) Then
  Begin
    Suspend;
    Exit;
  End
  XCONTROL = 0;
  Select ControlDeRetardos From Empresa Where ClaveEmpresa = 1 Into :XCONTROL;
  If (Coalesce(XCONTROL, 0) = 0) Then
  Begin
    Suspend;
    Exit;
  End

  For Select Entrada
    From Asistencia
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And Entrada >= Cast(Cast(:AFECHAINICIAL As Date) As TimeStamp)
      And Entrada < DateAdd(1 Day To Cast(Cast(:AFECHAFINAL As Date) As TimeStamp))
    Plan (Asistencia Index (ID_EmpleadoEntrada))
    Order By Entrada
    Into :XENTRADA
  Do
  Begin
    Select MENSAJE, RETARDOS From P_CALCULA_RETARDOS(:ACLAVEEMPLEADO, :XENTRADA) Into :XMENSAJE, :XRETARDOS;
    REGISTROS = REGISTROS + 1;
  End
  Suspend;
End
^
