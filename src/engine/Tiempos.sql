-- Worked time and overtime of a day; lateness periods and the count of late
-- entries with its automatic absence.
-- (File format: see the head of Registro.sql.)

Create Or Alter Procedure P_CALCULA_DIA (
  ANUMASISTENCIA Integer)
Returns (
  MINUTOSTRABAJADOS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_CALCULA_PERIODOS (
  AHORACHECADA TimeStamp)
Returns (
  FECHAINIPERIODO Date,
  FECHAFINPERIODO Date,
  MAXRETARDOS Integer,
  PERIODORETARDOS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_CALCULA_RETARDOS (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  MENSAJE Integer,
  RETARDOS Integer)
As
Begin
  Suspend;
End
^
