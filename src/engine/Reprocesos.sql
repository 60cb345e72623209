-- Reprocessing of one employee's range of dates: punches, overtime and
-- lateness computed again under today's master data.
-- (File format: see the head of Registro.sql.)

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
Begin
  Suspend;
End
^

Create Or Alter Procedure P_REPROCESA_TIEMPO_EXTRA (
  ACLAVEEMPLEADO Integer,
  AFECHAINICIAL TimeStamp,
  AFECHAFINAL TimeStamp)
Returns (
  REGISTROS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_REPROCESA_RETARDOS (
  ACLAVEEMPLEADO Integer,
  AFECHAINICIAL TimeStamp,
  AFECHAFINAL TimeStamp)
Returns (
  REGISTROS Integer)
As
Begin
  Suspend;
End
^
