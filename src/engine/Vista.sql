-- The general attendance view, the read model of attendance for the card and
-- the reports, and the ticket procedure of the terminal service.
-- (File format: see the head of Registro.sql; the view is one more statement
-- ended by a caret line, installed on its own.)
--
-- Choices made in the view:
-- * Hour texts ("h :m ", each part a two-character text, a one-digit number
--   followed by a blank) are VarChar(13) instead of two Char(2) parts, so
--   100 hours or more (or a negative amount) widen the text instead of
--   failing the whole query with a truncation error.
-- * Empty instants are Null: REGISTROENTRADA, REGISTROSALIDA,
--   REGISTROENTRADACOMIDA, REGISTROSALIDACOMIDA, ENTRADACOMIDA,
--   SALIDACOMIDA, INICIORECESO and FINRECESO are TimeStamp, Null when empty.
-- * FECHADEFINDELABORES is a Date, Null for an active employee.
-- * Empty texts (ORIGEN... of an unpunched slot, TIPONOMINAENLETRA of an
--   unknown payroll type) are '' in VarChar columns. Texts chosen by a
--   Case are trimmed (STATUSASISTENCIA at its end only): a Case of literals
--   is a Char padded to its longest branch.
-- * Derived minutes are cast back to Integer (dialect 3 makes integer
--   differences BigInt).
-- * Name parts missing in the employee row count as empty, so a missing
--   maternal surname does not blank the whole name.

Create View V_GENERAL_DE_ASISTENCIA (
  CLAVEEMPLEADO,
  NOMBRE,
  STATUSASISTENCIA,
  ENTRADA,
  MINUTOSDESCONTANDORETARDOS,
  MINUTOSSINDESCONTARRETARDOS,
  HORASDECOMIDA,
  HORASEXTRA,
  REGISTROENTRADA,
  REGISTROSALIDA,
  REGISTROENTRADACOMIDA,
  REGISTROSALIDACOMIDA,
  RETARDOENTRADA,
  DESCRIPCIONTIPODIA,
  CLAVEINCIDENCIA,
  DESCRIPCIONINCIDENCIA,
  AFECTARDIA,
  ENTRARTARDE,
  SALIRTEMPRANO,
  DESCRIPCIONCORTA,
  CLAVEINCIDENCIA_2,
  DESCRIPCIONINCIDENCIA_2,
  AFECTARDIA_2,
  ENTRARTARDE_2,
  SALIRTEMPRANO_2,
  DESCRIPCIONCORTA_2,
  SALIDA,
  MINUTOSTRABAJADOS,
  ENTRADACOMIDA,
  SALIDACOMIDA,
  HORARIOABIERTO,
  MINUTOSDECOMIDA,
  MINUTOSPORTRABAJAR,
  MINUTOSPARACOMIDA,
  MINUTOSTRABAJADOSSINCOMIDA,
  MINUTOSDERECESO,
  INICIORECESO,
  FINRECESO,
  REFERENCIA,
  CLAVEPUESTO,
  DESCRIPCIONPUESTO,
  CLAVEDEPARTAMENTO,
  DESCRIPCIONDEPARTAMENTOCORTA,
  DESCRIPCIONDEPARTAMENTO,
  CLAVECALENDARIO,
  DESCRIPCIONCALENDARIO,
  CLAVESUCURSAL,
  DESCRIPCIONSUCURSAL,
  CLAVECENTRODECOSTO,
  DESCRIPCIONCENTRODECOSTO,
  ORIGENENTRADA,
  ORIGENSALIDA,
  ORIGENENTRADACOMIDA,
  ORIGENSALIDACOMIDA,
  STATUSENTRADA,
  STATUSSALIDA,
  STATUSENTRADACOMIDA,
  STATUSSALIDACOMIDA,
  ENTRADATOLERANCIA,
  SALIDATOLERANCIA,
  ENTRADACOMIDATOLERANCIA,
  SALIDACOMIDATOLERANCIA,
  NUMASISTENCIA,
  TIEMPOEXTRAANTES,
  TIEMPOEXTRADESPUES,
  TIEMPOEXTRAAUTORIZADO,
  MINUTOSEXTRA,
  TIEMPOEXTRAAUTOMATICO,
  TIPODIA,
  NUMDIA,
  TIPONOMINA,
  CLAVEPROYECTO,
  DESCRIPCIONPROYECTO,
  ESSUPERVISOR,
  CLAVESUPERVISOR,
  NOMBRESUPERVISOR,
  MINUTOSENTRECHECADAS,
  STATUS,
  STATUSVALUE,
  FECHADECONTRATACION,
  FECHADEINICIODELABORES,
  FECHADEFINDELABORES,
  SALARIO,
  LOGINAPLICO,
  FOLIO,
  TIPONOMINAENLETRA,
  DESCONTARCOMIDA,
  NUMRETARDO,
  LIMITEPARACHECAR,
  HORARIOGENERALCOMIDA,
  MINUTOSENTRARTARDE,
  MINUTOSSALIRTEMPRANO,
  CONTROLDEASISTENCIA,
  CONGOCEDESUELDO,
  SANCION,
  CONGOCEDESUELDO_2,
  SANCION_2,
  OBSERVACIONES,
  RFC,
  CURP,
  SEGUROSOCIAL,
  FOTOEMPLEADO)
As
Select
  A.ClaveEmpleado,
  Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, ''),
  Trim(Trailing From Case
    When Cast(A.Entrada As Date) > Current_Date Then
      Case When A.TipoDia <> 1 Then TD.DescripcionTipoDia Else 'Próximo' End
    When Cast(A.Entrada As Date) = Current_Date Then
      Case
        When A.TipoDia = 1 And A.Entrada < Current_Timestamp
             And A.StatusEntrada <> 'S' And A.StatusSalida <> 'S' Then TD.DescripcionTipoDia
        When A.TipoDia = 1 And A.StatusEntrada = 'S' And A.StatusSalida <> 'S' Then 'Laborando'
        When A.TipoDia = 1 And A.Entrada < Current_Timestamp And A.StatusEntrada <> 'S' Then 'Aun no ha checado'
        When A.TipoDia = 1 And A.StatusEntrada = 'S' And A.StatusSalida = 'S'
             And A.RetardoEntrada > A.EntradaTolerancia Then 'Asistencia con Retrardo'
        When A.TipoDia = 1 And A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Asistencia'
        When A.TipoDia <> 1 Then TD.DescripcionTipoDia
        Else '?'
      End
    When A.TipoDia <> 1 Then
      Case
        When A.StatusEntrada <> 'S' And A.StatusSalida <> 'S' Then TD.DescripcionTipoDia
        When A.TipoDia = 2 And A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Descanso trabajado'
        When A.TipoDia = 3 And A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Vacaciones trabajadas'
        When A.TipoDia = 4 And A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Festivo trabajado'
        When A.TipoDia = 100 And A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Tiempo extra discontinuo'
        When A.StatusEntrada = 'S' Then 'Sin salida'
        Else '?'
      End
    Else
      Case
        When CI.DescripcionCorta = 'FXR' Then 'Falta por Retardos'
        When CI.Sancion = 1 Or CI2.Sancion = 1 Then 'Sanción'
        When A.StatusEntrada = 'S' And A.StatusSalida = 'S'
             And A.RetardoEntrada > A.EntradaTolerancia Then 'Asistencia con Retardo'
        When A.StatusEntrada = 'S' And A.StatusSalida = 'S' Then 'Asistencia'
        When A.StatusEntrada <> 'S' And A.StatusSalida <> 'S' Then
          Case
            When CI.AfectarDia = 1 Or CI2.AfectarDia = 1
                 Or (CI.EntrarTarde = 1 And CI.SalirTemprano = 1)
                 Or (CI2.EntrarTarde = 1 And CI2.SalirTemprano = 1) Then 'Falta Justificada'
            Else 'Falta'
          End
        When A.StatusEntrada = 'S' And A.StatusSalida <> 'S' Then
          Case
            When CI.AfectarDia = 1 Or CI2.AfectarDia = 1
                 Or CI.SalirTemprano = 1 Or CI2.SalirTemprano = 1 Then 'Salida Justificada'
            Else 'Sin Salida'
          End
        When A.StatusEntrada <> 'S' And A.StatusSalida = 'S' Then
          Case
            When CI.AfectarDia = 1 Or CI2.AfectarDia = 1
                 Or CI.EntrarTarde = 1 Or CI2.EntrarTarde = 1 Then 'Entrada Justificada'
            Else 'Sin Entrada'
          End
        Else '?'
      End
  End),
  A.Entrada,
  -- Worked minutes less lunch, overtime, break and lateness.
  Cast(A.MinutosTrabajados
       - (Case When E.DescontarComida = 1 Then
            Case When A.StatusEntradaComida = 'S' And A.StatusSalidaComida = 'S'
                 Then A.MinutosDeComida Else A.MinutosParaComida End
          Else 0 End
          + A.TiempoExtra
          + Coalesce(RC.MinutosReceso, 0)
          + Case When A.RetardoEntrada > 0 Then A.RetardoEntrada Else 0 End) As Integer),
  Cast(A.MinutosTrabajados
       - (Case When E.DescontarComida = 1 Then
            Case When A.StatusEntradaComida = 'S' And A.StatusSalidaComida = 'S'
                 Then A.MinutosDeComida Else A.MinutosParaComida End
          Else 0 End
          + A.TiempoExtra
          + Coalesce(RC.MinutosReceso, 0)) As Integer),
  -- Hour texts. Every branch is a VarChar: a Case of bare literals would be
  -- a Char padded to its longest branch.
  Cast(Case When A.MinutosDeComida / 60 Between 0 And 9
            Then Cast(A.MinutosDeComida / 60 As VarChar(11)) || ' '
            Else Cast(A.MinutosDeComida / 60 As VarChar(11)) End
       || ':'
       || Case When Mod(A.MinutosDeComida, 60) Between 0 And 9
               Then Cast(Mod(A.MinutosDeComida, 60) As VarChar(11)) || ' '
               Else Cast(Mod(A.MinutosDeComida, 60) As VarChar(11)) End As VarChar(13)),
  Cast(Case
         When A.TiempoExtraAutorizado > 0 Then
           Case When A.TiempoExtraAutorizado / 60 Between 0 And 9
                Then Cast(A.TiempoExtraAutorizado / 60 As VarChar(11)) || ' '
                Else Cast(A.TiempoExtraAutorizado / 60 As VarChar(11)) End
           || ':'
           || Case When Mod(A.TiempoExtraAutorizado, 60) Between 0 And 9
                   Then Cast(Mod(A.TiempoExtraAutorizado, 60) As VarChar(11)) || ' '
                   Else Cast(Mod(A.TiempoExtraAutorizado, 60) As VarChar(11)) End
         Else '00:00'
       End As VarChar(13)),
  Case When A.StatusEntrada = 'S' Then A.RegistroEntrada End,
  Case When A.StatusSalida = 'S' Then A.RegistroSalida End,
  Case When A.StatusEntradaComida = 'S' Then A.RegistroEntradaComida End,
  Case When A.StatusSalidaComida = 'S' Then A.RegistroSalidaComida End,
  Case When A.RetardoEntrada > 0 Then A.RetardoEntrada Else 0 End,
  TD.DescripcionTipoDia,
  A.ClaveIncidencia,
  CI.DescripcionIncidencia,
  CI.AfectarDia,
  CI.EntrarTarde,
  CI.SalirTemprano,
  CI.DescripcionCorta,
  A.ClaveIncidencia_2,
  CI2.DescripcionIncidencia,
  CI2.AfectarDia,
  CI2.EntrarTarde,
  CI2.SalirTemprano,
  CI2.DescripcionCorta,
  A.Salida,
  A.MinutosTrabajados,
  -- Rows without a scheduled lunch hold the 1899-12-30 instant there.
  Case When A.EntradaComida > Current_Timestamp - 3000 Then A.EntradaComida End,
  Case When A.SalidaComida > Current_Timestamp - 3000 Then A.SalidaComida End,
  Trim(Case When E.HorarioAbierto = 1 Then 'Si' Else 'No' End),
  A.MinutosDeComida,
  Cast(A.MinutosPorTrabajar - A.MinutosParaComida As Integer),
  A.MinutosParaComida,
  Cast(MaxValue(A.MinutosTrabajados - A.TiempoExtra - A.MinutosDeComida
                - Coalesce(RC.MinutosReceso, 0), 0) As Integer),
  Coalesce(RC.MinutosReceso, 0),
  Case When RC.StatusINI = 'S' Then RC.FechaINI End,
  Case When RC.StatusFIN = 'S' Then RC.FechaFIN End,
  E.Referencia,
  E.ClavePuesto,
  P.DescripcionPuesto,
  E.ClaveDepartamento,
  D.DescripcionDepartamentoCorta,
  D.DescripcionDepartamento,
  E.ClaveCalendario,
  CM.DescripcionCalendario,
  E.ClaveSucursal,
  S.DescripcionSucursal,
  E.ClaveCentroDeCosto,
  CC.DescripcionCentroDeCosto,
  Trim(Case When A.StatusEntrada = 'N' Then ''
            When A.OrigenEntrada = 0 Then 'Reloj'
            When A.OrigenEntrada = 1 Then 'Manual'
            Else 'Por archivo' End),
  Trim(Case When A.StatusSalida = 'N' Then ''
            When A.OrigenSalida = 0 Then 'Reloj'
            When A.OrigenSalida = 1 Then 'Manual'
            Else 'Por archivo' End),
  Trim(Case When A.StatusEntradaComida = 'N' Then ''
            When A.OrigenEntradaComida = 0 Then 'Reloj'
            When A.OrigenEntradaComida = 1 Then 'Manual'
            Else 'Por archivo' End),
  Trim(Case When A.StatusSalidaComida = 'N' Then ''
            When A.OrigenSalidaComida = 0 Then 'Reloj'
            When A.OrigenSalidaComida = 1 Then 'Manual'
            Else 'Por archivo' End),
  A.StatusEntrada,
  A.StatusSalida,
  A.StatusEntradaComida,
  A.StatusSalidaComida,
  A.EntradaTolerancia,
  A.SalidaTolerancia,
  A.EntradaComidaTolerancia,
  A.SalidaComidaTolerancia,
  A.NumAsistencia,
  E.TiempoExtraAntes,
  E.TiempoExtraDespues,
  A.TiempoExtraAutorizado,
  A.TiempoExtra,
  E.TiempoExtraAutomatico,
  A.TipoDia,
  A.NumDia,
  E.TipoNomina,
  E.ClaveProyecto,
  PR.DescripcionProyecto,
  Trim(Case When E.Supervisor = 0 Then 'No' Else 'Si' End),
  E.ClaveEmpleadoSupervisor,
  SUP.Nombre,
  Cast(Case When A.StatusEntrada = 'S' And A.StatusSalida = 'S'
            Then DateDiff(Minute, A.RegistroEntrada, A.RegistroSalida) Else 0 End As Integer),
  Trim(Case E.Status
         When 0 Then 'Alta'
         When 1 Then 'Baja Temporal'
         When 2 Then 'Baja'
         Else 'No definido' End),
  E.Status,
  E.FechaDeContratacion,
  E.FechaDeInicioDeLabores,
  Case When E.Status = 0 Then Null Else Cast(E.FechaDeFinDeLabores As Date) End,
  E.Salario,
  I.LoginAplico,
  I.Folio,
  Trim(Case E.TipoNomina
         When 0 Then 'Semanal'
         When 1 Then 'Quincenal'
         When 2 Then 'Mensual'
         When 3 Then 'Catorcenal'
         When 4 Then 'Especial'
         Else '' End),
  E.DescontarComida,
  A.NumRetardo,
  E.LimiteParaChecar,
  E.HorarioGeneralComida,
  A.MinutosEntrarTarde,
  A.MinutosSalirTemprano,
  E.ControlDeAsistencia,
  CI.ConGoceDeSueldo,
  CI.Sancion,
  CI2.ConGoceDeSueldo,
  CI2.Sancion,
  I.Observaciones,
  E.RFC,
  E.CURP,
  E.SeguroSocial,
  E.FotoEmpleado
From Asistencia A
  -- "+ 0" leaves the (employee, date) index alone to find the incident: the
  -- incident-key index would add every incident of that kind in the company.
  Left Join Incidencias I
    On I.ClaveEmpleado = A.ClaveEmpleado
   And I.FechaIncidencia = Cast(A.Entrada As Date)
   And I.ClaveIncidencia + 0 = A.ClaveIncidencia
  Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = A.ClaveIncidencia
  Left Join CatalogoIncidencias CI2 On CI2.ClaveIncidencia = A.ClaveIncidencia_2
  Left Join TipoDia TD On TD.TipoDia = A.TipoDia
  -- A range on the break instant, so the (employee, instant) index serves.
  Left Join Recesos RC
    On RC.ClaveEmpleado = A.ClaveEmpleado
   And RC.Fecha >= Cast(A.Entrada As Date)
   And RC.Fecha < Cast(A.Entrada As Date) + 1
  Left Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado
  Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento
  Left Join CalendarioMaestro CM On CM.ClaveCalendario = E.ClaveCalendario
  Left Join Puestos P On P.ClavePuesto = E.ClavePuesto
  Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal
  Left Join Proyectos PR On PR.ClaveProyecto = E.ClaveProyecto
  Left Join Supervisores SUP On SUP.ClaveSupervisor = E.ClaveEmpleadoSupervisor
  Left Join CentrosDeCosto CC On CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto
^

Create Or Alter Procedure PROCTICKETS (
  ACLAVEEMPLEADO Integer,
  ACLAVETIPOTICKET Integer,
  AAUTORIZO Integer,
  ACHECAR Integer)
Returns (
  NUMTICKET Integer,
  CLAVEEMPLEADO Integer,
  REFERENCIA VarChar(20),
  NOMBRE VarChar(30),
  APELLIDOPATERNO VarChar(30),
  APELLIDOMATERNO VarChar(30),
  CLAVEDEPARTAMENTO Integer,
  DESCRIPCIONDEPARTAMENTO VarChar(100),
  CLAVEPUESTO Integer,
  DESCRIPCIONPUESTO VarChar(100),
  CLAVETIPOTICKET Integer,
  DESCRIPCIONTIPOTICKET VarChar(100),
  FECHAYHORA TimeStamp)
As
Declare Variable XMAXIMO Integer;
Declare Variable XNUM BigInt;
Begin
  FECHAYHORA = Current_TimeStamp;
  If (ACHECAR = 1 And Exists(Select 1 From Tickets
                             Where ClaveEmpleado = :ACLAVEEMPLEADO
                               And FechaEmisionTicket >= Cast(Current_Date As TimeStamp)
                               And FechaEmisionTicket < DateAdd(1 Day To Cast(Current_Date As TimeStamp)))) Then
  Begin
    NUMTICKET = 0;
    CLAVEEMPLEADO = 0;
    REFERENCIA = '';
    NOMBRE = '';
    APELLIDOPATERNO = '';
    APELLIDOMATERNO = '';
    CLAVEDEPARTAMENTO = 0;
    DESCRIPCIONDEPARTAMENTO = '';
    CLAVEPUESTO = 0;
    DESCRIPCIONPUESTO = '';
    CLAVETIPOTICKET = 0;
    DESCRIPCIONTIPOTICKET = '';
    Suspend;
    Exit;
  End

  -- The next number after the highest issued. Two terminals asking at the
  -- same moment cannot see each other's uncommitted ticket, so the number
  -- comes from the generator, pushed past the table whenever it lags behind.
  Select Coalesce(Max(NumTicket), 0) From Tickets Into :XMAXIMO;
  XNUM = Gen_Id(NumTicket, 1);
  If (XNUM <= XMAXIMO) Then
    XNUM = Gen_Id(NumTicket, XMAXIMO + 1 - XNUM);
  Insert Into Tickets (NumTicket, Status, ClaveTipoTicket, Autorizo, ClaveEmpleado, FechaEmisionTicket)
    Values (:XNUM, 0, :ACLAVETIPOTICKET, :AAUTORIZO, :ACLAVEEMPLEADO, :FECHAYHORA);

  -- One row, even if the type table should hold a key twice.
  CLAVETIPOTICKET = ACLAVETIPOTICKET;
  DESCRIPCIONTIPOTICKET = Null;
  Select First 1 DescripcionTipoTicket From TipoTicket Where ClaveTipoTicket = :ACLAVETIPOTICKET
    Into :DESCRIPCIONTIPOTICKET;
  For Select E.ClaveEmpleado, E.Referencia, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno,
             E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto
    From Empleados E
      Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento
      Left Join Puestos P On P.ClavePuesto = E.ClavePuesto
    Where E.ClaveEmpleado = :ACLAVEEMPLEADO
    Into :CLAVEEMPLEADO, :REFERENCIA, :NOMBRE, :APELLIDOPATERNO, :APELLIDOMATERNO,
         :CLAVEDEPARTAMENTO, :DESCRIPCIONDEPARTAMENTO, :CLAVEPUESTO, :DESCRIPCIONPUESTO
  Do
  Begin
    NUMTICKET = XNUM;
    Suspend;
  End
End
^
