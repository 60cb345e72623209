-- Day generation from the attendance calendars, and schedule changes.
-- (File format: see the head of Registro.sql.)

-- Walks the employee's calendar from his generation pointer, making the
-- rows of each date, and leaves the pointer on the next date to make.
Create Or Alter Procedure P_INIT_DIA (
  ACLAVEEMPLEADO Integer,
  ANUMDIAS Integer)
Returns (
  DIASAGREGADOS Integer,
  AVISO VarChar(100))
As
Declare Variable XFECHA TimeStamp;
Declare Variable XINICIO TimeStamp;
Declare Variable XNUMDIA Integer;
Declare Variable XSEMANA Integer;
Declare Variable XCALENDARIO Integer;
Declare Variable XVACACIONES Integer;
Declare Variable XHORARIOABIERTO Integer;
Declare Variable XCONTROL Integer;
Declare Variable XENTRADAABIERTO Integer;
Declare Variable XSEMANAS Integer;
Declare Variable XREGISTROS Integer;
Declare Variable XCAMBIO TimeStamp;
Declare Variable CCALENDARIO Integer;
Declare Variable CHORARIOABIERTO Integer;
Declare Variable CCONTROL Integer;
Declare Variable CENTRADAABIERTO Integer;
Declare Variable CNUMDIA Integer;
Declare Variable CSEMANA Integer;
Declare Variable XINCIDENCIA Integer;
Declare Variable XFECHAINCIDENCIA Date;
Declare Variable XNUM Integer;
Begin
  DIASAGREGADOS = 0;
  AVISO = '';

  -- Refusals write nothing, not even the pointer.
  If (Not Exists(Select 1 From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO)) Then
  Begin
    AVISO = 'El empleado ' || ACLAVEEMPLEADO || ' no existe';
    Suspend;
    Exit;
  End

  Select FechaCalendario, NumDia, Semana, ClaveCalendario, ClaveVacaciones, HorarioAbierto,
         ControlDeAsistencia, HorarioEntradaAbierto
    From Empleados
    Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XFECHA, :XNUMDIA, :XSEMANA, :XCALENDARIO, :XVACACIONES, :XHORARIOABIERTO,
         :XCONTROL, :XENTRADAABIERTO;

  If (XCALENDARIO = 0) Then
  Begin
    AVISO = 'El empleado ' || ACLAVEEMPLEADO || ' no tiene asignado un calendario';
    Suspend;
    Exit;
  End

  XSEMANAS = Null;
  Select Max(Semana) From CalendarioDetalle Where ClaveCalendario = :XCALENDARIO Into :XSEMANAS;
  If (XSEMANAS Is Null) Then
  Begin
    AVISO = 'El calendario ' || XCALENDARIO || ' no esta definido';
    Suspend;
    Exit;
  End

  -- The pointer is a date: a time of day left on it would ride along every
  -- generated date.
  XFECHA = Cast(Cast(XFECHA As Date) As TimeStamp);
  If (Extract(Year From XFECHA) < 2000) Then
  Begin
    XFECHA = Cast(Current_Date As TimeStamp);
    XNUMDIA = Extract(WeekDay From DateAdd(-1 Day To XFECHA)) + 1;
    XSEMANA = 1;
  End
  XINICIO = XFECHA;

  While (DIASAGREGADOS < ANUMDIAS) Do
  Begin
    Select REGISTROS
      From P_AGREGA_DIA(:ACLAVEEMPLEADO, :XCALENDARIO, :XVACACIONES, :XNUMDIA, :XSEMANA, :XFECHA,
                        :XHORARIOABIERTO, :XCONTROL, :XENTRADAABIERTO)
      Into :XREGISTROS;
    DIASAGREGADOS = DIASAGREGADOS + 1;

    XFECHA = DateAdd(1 Day To XFECHA);
    XNUMDIA = XNUMDIA + 1;
    If (XNUMDIA > 7) Then
    Begin
      XNUMDIA = 1;
      XSEMANA = XSEMANA + 1;
      If (XSEMANA > XSEMANAS) Then
        XSEMANA = 1;
    End

    XCAMBIO = Null;
    Select First 1 Fecha, ClaveCalendario, HorarioAbierto, ControlDeAsistencia, HorarioEntradaAbierto,
           NumDia, Semana
      From CambiosDeHorario
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha >= :XFECHA And Fecha < DateAdd(1 Day To :XFECHA)
      Plan (CambiosDeHorario Index (ID_CambiosDeHorario))
      Into :XCAMBIO, :CCALENDARIO, :CHORARIOABIERTO, :CCONTROL, :CENTRADAABIERTO, :CNUMDIA, :CSEMANA;
    If (XCAMBIO Is Not Null) Then
    Begin
      -- Open-schedule days are made by the punches themselves.
      If (CHORARIOABIERTO > 0) Then
      Begin
        AVISO = 'Cambio a Horario Abierto';
        Leave;
      End
      If (CCALENDARIO = 0) Then
      Begin
        AVISO = 'Error en el cambio de horario, la clave de calendario no puede ser cero';
        XCALENDARIO = 0;
        Leave;
      End
      XSEMANAS = Null;
      Select Max(Semana) From CalendarioDetalle Where ClaveCalendario = :CCALENDARIO Into :XSEMANAS;
      If (XSEMANAS Is Null) Then
      Begin
        AVISO = 'El calendario ' || CCALENDARIO || ' no esta definido';
        Leave;
      End
      Update CambiosDeHorario Set ClaveCalendario_Anterior = :XCALENDARIO
        Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha = :XCAMBIO
        Plan (CambiosDeHorario Index (ID_CambiosDeHorario));
      XCALENDARIO = CCALENDARIO;
      XHORARIOABIERTO = CHORARIOABIERTO;
      XCONTROL = CCONTROL;
      XENTRADAABIERTO = CENTRADAABIERTO;
      XNUMDIA = CNUMDIA;
      XSEMANA = CSEMANA;
    End
  End

  -- Incidents recorded ahead of time find their rows now.
  For Select ClaveIncidencia, FechaIncidencia, Num
    From Incidencias
    Where ClaveEmpleado = :ACLAVEEMPLEADO
      And FechaIncidencia Between Cast(:XINICIO As Date) And Cast(:XFECHA As Date)
    Plan (Incidencias Index (ID_IncidenciasEmpleadoFecha))
    Into :XINCIDENCIA, :XFECHAINCIDENCIA, :XNUM
  Do
  Begin
    If (XNUM = 1) Then
      Update Asistencia Set ClaveIncidencia = :XINCIDENCIA
        Where ClaveEmpleado = :ACLAVEEMPLEADO
          And Entrada >= :XFECHAINCIDENCIA And Entrada < DateAdd(1 Day To :XFECHAINCIDENCIA)
        Plan (Asistencia Index (ID_EmpleadoEntrada));
    Else
      Update Asistencia Set ClaveIncidencia_2 = :XINCIDENCIA
        Where ClaveEmpleado = :ACLAVEEMPLEADO
          And Entrada >= :XFECHAINCIDENCIA And Entrada < DateAdd(1 Day To :XFECHAINCIDENCIA)
        Plan (Asistencia Index (ID_EmpleadoEntrada));
  End

  Update Empleados
    Set FechaCalendario = :XFECHA, NumDia = :XNUMDIA, Semana = :XSEMANA, ClaveCalendario = :XCALENDARIO,
        HorarioAbierto = :XHORARIOABIERTO, ControlDeAsistencia = :XCONTROL,
        HorarioEntradaAbierto = :XENTRADAABIERTO
    Where ClaveEmpleado = :ACLAVEEMPLEADO;

  Suspend;
End
^

-- The attendance rows of one date: one per calendar detail row of that day
-- number and week, normally exactly one.
Create Or Alter Procedure P_AGREGA_DIA (
  ACLAVEEMPLEADO Integer,
  XCLAVECALENDARIO Integer,
  XCLAVEVACACIONES Integer,
  XNUMDIA Integer,
  XSEMANA Integer,
  XINITDIA TimeStamp,
  XHORARIOABIERTO Integer,
  XCONTROLDEASISTENCIA Integer,
  XHORARIOENTRADAABIERTO Integer)
Returns (
  REGISTROS Integer)
As
Declare Variable XDIA TimeStamp;
Declare Variable XVACIO TimeStamp;
Declare Variable XVACACION Integer;
Declare Variable XFESTIVO Integer;
Declare Variable XTIPO Integer;
Declare Variable XHENTRADA Time;
Declare Variable XHENTRADACOMIDA Time;
Declare Variable XHSALIDACOMIDA Time;
Declare Variable XMINENTRADA Integer;
Declare Variable XMINENTRADACOMIDA Integer;
Declare Variable XMINSALIDACOMIDA Integer;
Declare Variable XMINUTOSPORTRABAJAR Integer;
Declare Variable XMINUTOSPARACOMIDA Integer;
Declare Variable XTOLENTRADA Integer;
Declare Variable XTOLSALIDA Integer;
Declare Variable XTOLENTRADACOMIDA Integer;
Declare Variable XTOLSALIDACOMIDA Integer;
Declare Variable XCALENDARIO Integer;
Declare Variable XTIPODIA Integer;
Declare Variable XSTATUS Integer;
Declare Variable XENTRADA TimeStamp;
Declare Variable XSALIDA TimeStamp;
Declare Variable XENTRADACOMIDA TimeStamp;
Declare Variable XSALIDACOMIDA TimeStamp;
Begin
  REGISTROS = 0;
  XDIA = Cast(Cast(XINITDIA As Date) As TimeStamp);
  XVACIO = Cast('1899-12-30 00:00:00' As TimeStamp);

  XVACACION = 0;
  If (Exists(Select 1 From VacacionesDetalle
             Where ClaveVacaciones = :XCLAVEVACACIONES And Fecha = Cast(:XDIA As Date))) Then
    XVACACION = 1;
  XFESTIVO = 0;
  If (Exists(Select 1 From Festivos Where Fecha = Cast(:XDIA As Date))) Then
    XFESTIVO = 1;

  For Select Tipo, Entrada, EntradaComida, SalidaComida, MinutosPorTrabajar, MinutosParaComida,
             EntradaTolerancia, SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia,
             ClaveCalendario
    From CalendarioDetalle
    Where ClaveCalendario = :XCLAVECALENDARIO And NumDia = :XNUMDIA And Semana = :XSEMANA
    Order By DifDias
    Into :XTIPO, :XHENTRADA, :XHENTRADACOMIDA, :XHSALIDACOMIDA, :XMINUTOSPORTRABAJAR, :XMINUTOSPARACOMIDA,
         :XTOLENTRADA, :XTOLSALIDA, :XTOLENTRADACOMIDA, :XTOLSALIDACOMIDA, :XCALENDARIO
  Do
  Begin
    If (XVACACION = 1) Then
    Begin
      XTIPODIA = 3;
      XSTATUS = 0;
    End
    Else If (XFESTIVO = 1) Then
    Begin
      XTIPODIA = 4;
      XSTATUS = 0;
    End
    Else If (XTIPO = 1) Then
    Begin
      XTIPODIA = 2;
      XSTATUS = 0;
    End
    Else
    Begin
      XTIPODIA = 1;
      XSTATUS = 1;
    End

    If (XFESTIVO = 1) Then
    Begin
      XENTRADA = XDIA;
      XSALIDA = XDIA;
      XENTRADACOMIDA = XDIA;
      XSALIDACOMIDA = XDIA;
      XMINUTOSPORTRABAJAR = 0;
      XMINUTOSPARACOMIDA = 0;
    End
    Else
    Begin
      -- Hours and minutes only: seconds in a calendar time are cut.
      XMINENTRADA = Extract(Hour From XHENTRADA) * 60 + Extract(Minute From XHENTRADA);
      XMINENTRADACOMIDA = Extract(Hour From XHENTRADACOMIDA) * 60 + Extract(Minute From XHENTRADACOMIDA);
      XMINSALIDACOMIDA = Extract(Hour From XHSALIDACOMIDA) * 60 + Extract(Minute From XHSALIDACOMIDA);
      XENTRADA = DateAdd(XMINENTRADA Minute To XDIA);
      XSALIDA = DateAdd(XMINUTOSPORTRABAJAR Minute To XENTRADA);
      XENTRADACOMIDA = DateAdd(XMINENTRADACOMIDA Minute To XDIA);
      XSALIDACOMIDA = DateAdd(XMINSALIDACOMIDA Minute To XDIA);
      -- A night shift's lunch falls after midnight, on the next date.
      If (XTIPO = 0 And XMINENTRADACOMIDA < XMINENTRADA) Then
        XENTRADACOMIDA = DateAdd(1 Day To XENTRADACOMIDA);
      If (XTIPO = 0 And XMINSALIDACOMIDA < XMINENTRADA) Then
        XSALIDACOMIDA = DateAdd(1 Day To XSALIDACOMIDA);
    End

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
      Gen_Id(NumAsistencia, 1), :ACLAVEEMPLEADO, :XNUMDIA, :XSEMANA, :XTIPODIA, :XSTATUS,
      :XENTRADA, :XSALIDA, :XENTRADACOMIDA, :XSALIDACOMIDA,
      :XVACIO, :XVACIO, :XVACIO, :XVACIO,
      'N', 'N', 'N', 'N',
      0, 0, 0, 0,
      0, 0, 0, 0,
      :XTOLENTRADA, :XTOLSALIDA, :XTOLENTRADACOMIDA, :XTOLSALIDACOMIDA,
      :XMINUTOSPORTRABAJAR, 0, :XMINUTOSPARACOMIDA, 0,
      0, 0, 0, 0,
      0, 0, 0, 0,
      0, 0, :XCALENDARIO, :XHORARIOABIERTO, :XCONTROLDEASISTENCIA, :XHORARIOENTRADAABIERTO);
    REGISTROS = REGISTROS + 1;
  End

  Suspend;
End
^

-- Puts the employee on the schedule of his latest change that has come due.
-- Due as of the later of the punch date and today: re-registering an old
-- punch must not bring back a schedule that was replaced since.
Create Or Alter Procedure P_CAMBIO_DE_HORARIO (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp)
As
Declare Variable XHASTA TimeStamp;
Declare Variable XCAMBIO TimeStamp;
Declare Variable CCALENDARIO Integer;
Declare Variable CHORARIOABIERTO Integer;
Declare Variable CCONTROL Integer;
Declare Variable CENTRADAABIERTO Integer;
Begin
  XHASTA = DateAdd(1 Day To Cast(MaxValue(Cast(AFECHA As Date), Current_Date) As TimeStamp));
  XCAMBIO = Null;
  Select First 1 Fecha, ClaveCalendario, HorarioAbierto, ControlDeAsistencia, HorarioEntradaAbierto
    From CambiosDeHorario
    Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha < :XHASTA
    Plan (CambiosDeHorario Index (ID_CambiosDeHorario))
    Order By Fecha Desc
    Into :XCAMBIO, :CCALENDARIO, :CHORARIOABIERTO, :CCONTROL, :CENTRADAABIERTO;
  If (XCAMBIO Is Null) Then
    Exit;
  Update Empleados
    Set ClaveCalendario = :CCALENDARIO, HorarioAbierto = :CHORARIOABIERTO,
        ControlDeAsistencia = :CCONTROL, HorarioEntradaAbierto = :CENTRADAABIERTO
    Where ClaveEmpleado = :ACLAVEEMPLEADO;
End
^

-- Installed with the others for outside callers; the day type itself is
-- read from the generated rows.
Create Or Alter Procedure P_TRAE_TIPO_DIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPODIA Integer)
As
Begin
  TIPODIA = 0;
  Suspend;
End
^
