-- Punch registration: every punch, from a clock, typed by hand or read from
-- a file, enters the engine here.
--
-- Format of the engine files: each procedure is one complete
-- "Create Or Alter Procedure NAME (...) Returns (...)" statement whose
-- header ends with a line holding "As" alone; the body follows and a line
-- holding only a caret ends the statement. The installer takes the header
-- to create every procedure with an empty body first, then alters each one
-- to the body written here. The caret appears nowhere else, not even in a
-- comment: the upgrade splits the procedure script at every caret.

-- The one entry of every punch: identifies the employee, generates his days
-- ahead, hands the punch to the rules of his schedule kind and stores it
-- with the type they decided.
Create Or Alter Procedure P_REGISTRA_ASISTENCIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AFECHAULTIMOEVENTO TimeStamp,
  AFECHAMONITOR TimeStamp,
  AORIGEN Integer,
  AESTACION Integer,
  ANUMCHECADA Integer)
Returns (
  HORA TimeStamp,
  NOMBRE VarChar(100),
  MENSAJE Integer,
  CAMBIOSAEMPLEADOS Integer,
  NUEVOSMONITORES Integer,
  RETARDOS Integer,
  MINUTOS Integer,
  AVISO VarChar(100))
As
Declare Variable XHORA TimeStamp;
Declare Variable XORIGEN Integer;
Declare Variable XTIPO Integer;
Declare Variable XMENSAJE Integer;
Declare Variable XESTANCIA Integer;
Declare Variable XRETARDOS Integer;
Declare Variable XNOMBRE VarChar(30);
Declare Variable XPATERNO VarChar(20);
Declare Variable XMATERNO VarChar(20);
Declare Variable XCALENDARIO Integer;
Declare Variable XHORARIOABIERTO Integer;
Declare Variable XCONTROL Integer;
Declare Variable XSTATUS Integer;
Declare Variable XRECESO Integer;
Declare Variable XDISCONTINUO Integer;
Declare Variable XGENERA Integer;
Declare Variable XDIAS Integer;
Declare Variable XAVISO VarChar(100);
Begin
  HORA = Current_TimeStamp;
  AVISO = '';
  NOMBRE = '';
  MENSAJE = 0;
  RETARDOS = 0;
  MINUTOS = 0;
  XTIPO = 0;

  -- A live clock punch takes the server's clock, whatever time it carries.
  XHORA = AHORACHECADA;
  If (AORIGEN = 0 And ANUMCHECADA = 0) Then
    XHORA = HORA;
  XORIGEN = AORIGEN;
  If (AORIGEN = 2) Then
    XORIGEN = 0;

  -- What changed since the terminal last synchronised. A stored punch
  -- registered again by its number (reprocessing, the lateness recount) has
  -- no terminal waiting for the answer, and counting the whole staff at
  -- every such punch made reprocessing grow with the size of the company.
  CAMBIOSAEMPLEADOS = 0;
  NUEVOSMONITORES = 0;
  If (ANUMCHECADA = 0) Then
  Begin
    Select Count(*) From Empleados Where FechaUltimaModificacion > :AFECHAULTIMOEVENTO
      Plan (Empleados Index (ID_FechaUltimaModificacion))
      Into :CAMBIOSAEMPLEADOS;
    Select Count(*) From Monitores Where FechaActivacion > :AFECHAMONITOR
      Into :NUEVOSMONITORES;
  End

  If (Not Exists(Select 1 From Empresa Where ClaveEmpresa = 1)) Then
  Begin
    AVISO = 'Error: La tabla Empresa ha sido modificada, consulte al administrador';
    Suspend;
    Exit;
  End

  If (Not Exists(Select 1 From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO)) Then
  Begin
    NOMBRE = 'Desconocido';
    AVISO = 'El empleado ' || ACLAVEEMPLEADO || ' no ha sido registrado';
    Suspend;
    Exit;
  End

  -- One punch of an employee at a time: everything below reads what the
  -- other terminals' punches of the same employee committed.
  Execute Procedure P_TURNO_DEL_EMPLEADO :ACLAVEEMPLEADO;

  Select AVISO From P_AVISO(:ACLAVEEMPLEADO, :XHORA) Into :AVISO;
  AVISO = Coalesce(AVISO, '');

  Execute Procedure P_CAMBIO_DE_HORARIO :ACLAVEEMPLEADO, :XHORA;

  Select Nombre, ApellidoPaterno, ApellidoMaterno, ClaveCalendario, HorarioAbierto, ControlDeAsistencia,
         Status, Receso, TiempoExtraDiscontinuo
    From Empleados
    Where ClaveEmpleado = :ACLAVEEMPLEADO
    Into :XNOMBRE, :XPATERNO, :XMATERNO, :XCALENDARIO, :XHORARIOABIERTO, :XCONTROL,
         :XSTATUS, :XRECESO, :XDISCONTINUO;
  -- A missing part of the name leaves no gap and no null.
  NOMBRE = Trim(Coalesce(XNOMBRE, ''));
  If (Trim(Coalesce(XPATERNO, '')) <> '') Then
    NOMBRE = Trim(NOMBRE || ' ' || Trim(XPATERNO));
  If (Trim(Coalesce(XMATERNO, '')) <> '') Then
    NOMBRE = Trim(NOMBRE || ' ' || Trim(XMATERNO));

  If (XSTATUS > 0) Then
  Begin
    MENSAJE = 1;
    Execute Procedure P_GUARDA_CHECADA :ACLAVEEMPLEADO, :XHORA, 0, :XORIGEN, :AESTACION, :ANUMCHECADA;
    Suspend;
    Exit;
  End

  If (XDISCONTINUO > 0) Then
  Begin
    XTIPO = Null;
    XMENSAJE = Null;
    Select TIPOCHECADA, MENSAJE From P_TIEMPO_EXTRA_DISCONTINUO(:ACLAVEEMPLEADO, :XHORA, :XORIGEN)
      Into :XTIPO, :XMENSAJE;
    XTIPO = Coalesce(XTIPO, 0);
    MENSAJE = Coalesce(XMENSAJE, 0);
    If (XTIPO <> 0) Then
    Begin
      Execute Procedure P_GUARDA_CHECADA :ACLAVEEMPLEADO, :XHORA, :XTIPO, :XORIGEN, :AESTACION, :ANUMCHECADA;
      Suspend;
      Exit;
    End
  End

  XGENERA = 0;
  If (XCALENDARIO > 0 And XHORARIOABIERTO = 0 And XCONTROL = 0) Then
    XGENERA = 1;
  If (XCALENDARIO > 0 And XHORARIOABIERTO = 0 And XCONTROL > 0) Then
    XGENERA = 1;
  If (XGENERA = 1) Then
  Begin
    -- Any row on or after the look-ahead date will do: a calendar without
    -- a row for that weekday must not generate again at every punch.
    If (Not Exists(Select 1 From Asistencia
                   Where ClaveEmpleado = :ACLAVEEMPLEADO
                     And Entrada >= DateAdd(15 Day To Cast(Cast(:XHORA As Date) As TimeStamp))
                   Plan (Asistencia Index (ID_EmpleadoEntrada)))) Then
    Begin
      XDIAS = 0;
      XAVISO = '';
      Select DIASAGREGADOS, AVISO From P_INIT_DIA(:ACLAVEEMPLEADO, 30) Into :XDIAS, :XAVISO;
      If (Coalesce(XAVISO, '') <> '') Then
        AVISO = XAVISO;
      If (Coalesce(XDIAS, 0) = 0) Then
      Begin
        Suspend;
        Exit;
      End
    End
  End

  XTIPO = Null;
  XMENSAJE = Null;
  XESTANCIA = Null;
  XRETARDOS = Null;
  If (XCALENDARIO > 0 And XHORARIOABIERTO = 0 And XCONTROL = 0) Then
    Select TIPOCHECADA, MENSAJE, ESTANCIA, RETARDOS
      From P_HORARIO_NORMAL(:ACLAVEEMPLEADO, :XHORA, :XORIGEN, :XRECESO, :XCALENDARIO)
      Into :XTIPO, :XMENSAJE, :XESTANCIA, :XRETARDOS;
  Else If (XCALENDARIO = 0 And XHORARIOABIERTO > 0 And XCONTROL = 0) Then
    Select TIPOCHECADA, MENSAJE, ESTANCIA From P_HORARIO_ABIERTO(:ACLAVEEMPLEADO, :XHORA, :XORIGEN)
      Into :XTIPO, :XMENSAJE, :XESTANCIA;
  Else If (XCALENDARIO > 0 And XHORARIOABIERTO = 0 And XCONTROL > 0) Then
    Select TIPOCHECADA, MENSAJE, ESTANCIA From P_HORARIO_ABIERTO_CA(:ACLAVEEMPLEADO, :XHORA, :XORIGEN)
      Into :XTIPO, :XMENSAJE, :XESTANCIA;
  Else
    AVISO = 'Error en la definicion del horario';
  XTIPO = Coalesce(XTIPO, 0);
  MENSAJE = Coalesce(XMENSAJE, 0);
  MINUTOS = Coalesce(XESTANCIA, 0);
  RETARDOS = Coalesce(XRETARDOS, 0);

  Execute Procedure P_GUARDA_CHECADA :ACLAVEEMPLEADO, :XHORA, :XTIPO, :XORIGEN, :AESTACION, :ANUMCHECADA;
  Suspend;
End
^

-- Takes the employee's turn: locks his row for the rest of the caller's
-- transaction. A terminal that finds it taken waits for the other punch to
-- commit and tries again, a bounded number of times, before giving up with
-- the server's own conflict error.
Create Or Alter Procedure P_TURNO_DEL_EMPLEADO (
  ACLAVEEMPLEADO Integer)
As
Declare Variable XINTENTOS Integer;
Declare Variable XCLAVE Integer;
Begin
  XINTENTOS = 0;
  While (XINTENTOS >= 0) Do
  Begin
    Begin
      Select ClaveEmpleado From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO
        For Update With Lock
        Into :XCLAVE;
      XINTENTOS = -1;
      When GdsCode lock_conflict, GdsCode update_conflict, GdsCode deadlock, GdsCode lock_timeout Do
      Begin
        XINTENTOS = XINTENTOS + 1;
        If (XINTENTOS > 50) Then
          Exception;
      End
    End
  End
End
^

-- The terminal service's entry: registers a punch once and files a copy
-- with the terminal's data and the engine's answer.
Create Or Alter Procedure P_R_ASISTENCIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  ATIPOCHECADA Integer,
  AVERIFICACION Integer,
  AWORKCODE Integer,
  ASERIAL VarChar(100),
  AMODELO VarChar(100),
  AIP VarChar(100),
  AESTACION Integer,
  AID_PROGRAMA Integer,
  AID_PROGRAMADIA Integer,
  AID_PROCESO Integer)
As
Declare Variable XMENSAJE Integer;
Declare Variable XMINUTOS Integer;
Declare Variable XRETARDOS Integer;
Begin
  -- The check below must see another terminal's copy of the same punch.
  Execute Procedure P_TURNO_DEL_EMPLEADO :ACLAVEEMPLEADO;
  If (Exists(Select 1 From Checadas Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha = :AHORACHECADA
             Plan (Checadas Index (ID_Checadas)))) Then
    Exit;

  XMENSAJE = Null;
  XMINUTOS = Null;
  XRETARDOS = Null;
  Select First 1 MENSAJE, MINUTOS, RETARDOS
    From P_REGISTRA_ASISTENCIA(:ACLAVEEMPLEADO, :AHORACHECADA, :AHORACHECADA, :AHORACHECADA, 1, :AESTACION, 0)
    Into :XMENSAJE, :XMINUTOS, :XRETARDOS;

  If (Not Exists(Select 1 From ASChecadas Where ID = :ACLAVEEMPLEADO And Fecha = :AHORACHECADA)) Then
    -- Serial and model are cut to their columns: a long one must not lose the punch.
    Insert Into ASChecadas (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, Modelo, IP,
                            Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso, Mensaje, Minutos, Retardos)
    Values (Gen_Id(NumASChecada, 1), :ACLAVEEMPLEADO, :AHORACHECADA, :ATIPOCHECADA, :AVERIFICACION, :AWORKCODE,
            Substring(:ASERIAL From 1 For 60), Substring(:AMODELO From 1 For 80), :AIP, :AESTACION,
            :AID_PROGRAMA, :AID_PROGRAMADIA, :AID_PROCESO,
            Coalesce(:XMENSAJE, 0), Coalesce(:XMINUTOS, 0), Coalesce(:XRETARDOS, 0));
End
^

-- Stores a punch with its type. Employee and exact instant identify it, so
-- registering it again only changes its type.
Create Or Alter Procedure P_GUARDA_CHECADA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  ATIPOCHECADA Integer,
  AORIGEN Integer,
  AESTACION Integer,
  ANUMCHECADA Integer)
As
Begin
  -- A type that stays the same is not written again: reprocessing registers
  -- every stored punch anew and most keep theirs.
  If (ANUMCHECADA > 0) Then
  Begin
    Update Checadas Set TipoChecada = :ATIPOCHECADA
      Where NumChecada = :ANUMCHECADA And TipoChecada Is Distinct From :ATIPOCHECADA;
    Exit;
  End

  If (Exists(Select 1 From Checadas Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha = :AHORACHECADA
             Plan (Checadas Index (ID_Checadas)))) Then
    Update Checadas Set TipoChecada = :ATIPOCHECADA
      Where ClaveEmpleado = :ACLAVEEMPLEADO And Fecha = :AHORACHECADA
        And TipoChecada Is Distinct From :ATIPOCHECADA
      Plan (Checadas Index (ID_Checadas));
  Else
    Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion)
      Values (Gen_Id(NumChecada, 1), :ACLAVEEMPLEADO, :AHORACHECADA, :ATIPOCHECADA, :AORIGEN, :AESTACION);
End
^

-- The notices in force on the punch date for the employee, his department
-- and everybody, in that order, each after one blank.
Create Or Alter Procedure P_AVISO (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  AVISO VarChar(100))
As
Declare Variable XDEPARTAMENTO Integer;
Declare Variable XFECHA Date;
Declare Variable XTEXTO VarChar(100);
Declare Variable XTODO VarChar(300);
Begin
  AVISO = '';
  XDEPARTAMENTO = Null;
  Select ClaveDepartamento From Empleados Where ClaveEmpleado = :ACLAVEEMPLEADO Into :XDEPARTAMENTO;
  If (XDEPARTAMENTO Is Null) Then
  Begin
    Suspend;
    Exit;
  End

  XFECHA = Cast(AHORACHECADA As Date);
  XTODO = '';
  For Select TextoMensaje
    From Mensajes
    Where FechaINI <= :XFECHA And FechaFIN >= :XFECHA
      And (Ambito = 2
           Or (Ambito = 1 And ClaveDepartamento = :XDEPARTAMENTO)
           Or (Ambito = 0 And ClaveEmpleado = :ACLAVEEMPLEADO))
    Order By Ambito, NumMensaje
    Into :XTEXTO
  Do
  Begin
    -- Past the width of the result nothing more can show; the rest is cut.
    If (Char_Length(XTODO) <= 100) Then
      XTODO = XTODO || ' ' || Coalesce(XTEXTO, '');
  End
  AVISO = Substring(XTODO From 1 For 100);
  Suspend;
End
^
