-- Day generation from the attendance calendars, and schedule changes.
-- (File format: see the head of Registro.sql.)

Create Or Alter Procedure P_INIT_DIA (
  ACLAVEEMPLEADO Integer,
  ANUMDIAS Integer)
Returns (
  DIASAGREGADOS Integer,
  AVISO VarChar(100))
As
Begin
  Suspend;
End
^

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
Begin
  Suspend;
End
^

Create Or Alter Procedure P_CAMBIO_DE_HORARIO (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_TRAE_TIPO_DIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPODIA Integer)
As
Begin
  Suspend;
End
^
